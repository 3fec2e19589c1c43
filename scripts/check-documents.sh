#!/usr/bin/env bash
# Proves that the shipped PDFs can be searched and copied: their text layer keeps every letter,
# the pairs a font draws as one ligature glyph ("ti", "fi", "ff", "ft") included.
#
#     bash scripts/check-documents.sh FOLDER_OF_THE_PDFS
set -euo pipefail
folder="$1"

# Words of each document that hold such pairs.
declare -A words=(
    [leiame]="estudantil aplicativos configuração gráfica"
    [manual]="Instituição etiquetas finalizada fica"
    [tutoriais]="LibreOffice Microsoft significa motivo"
    [cartazes]="confira"
    [passoapasso]="confira"
    [painelimpressotolvek]="etiquetas fila"
)
failed=0
for document in "${!words[@]}"; do
    pdf="$folder/$document.pdf"
    if [[ ! -s "$pdf" ]]; then
        echo "documento ausente: $pdf" >&2
        failed=1
        continue
    fi
    text="$(pdftotext -enc UTF-8 "$pdf" -)"
    [[ -n "${text//[[:space:]]/}" ]] || { echo "documento sem texto: $document.pdf" >&2; failed=1; }
    for word in ${words[$document]}; do
        if ! grep -qiF -- "$word" <<<"$text"; then
            echo "$document.pdf: o texto não tem \"$word\" (letras perdidas numa ligadura?)" >&2
            failed=1
        fi
    done
done
[[ $failed -eq 0 ]] && echo "documentos conferidos: $folder"
exit $failed
