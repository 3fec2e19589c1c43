#include "import/VoterFile.h"

#include "core/Errors.h"
#include "import/DelimitedText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString Unchanged = QStringLiteral(
    "\n\nCorrija o arquivo e tente novamente. A lista de eleitores não foi alterada.");

[[noreturn]] void Refuse(const QString& text) {
    throw QuorvixError(text + Unchanged);
}

[[noreturn]] void Unreadable(const QString& path, const QString& reason) {
    throw QuorvixError(QStringLiteral("Não foi possível ler o arquivo:\n") +
                       QDir::toNativeSeparators(path) + QStringLiteral("\n\n") + reason +
                       QStringLiteral("\n\nA lista de eleitores não foi alterada."));
}

} // namespace

TVoterFile TVoterFile::Load(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        Unreadable(path, QStringLiteral("O arquivo não foi encontrado."));
    if (!info.isFile())
        Unreadable(path, QStringLiteral("O nome escolhido não é um arquivo."));
    if (info.size() > MaximumBytes)
        Unreadable(path, QStringLiteral("O arquivo é grande demais para uma lista de eleitores."));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        Unreadable(path, file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        Unreadable(path, file.errorString());
    return Parse(bytes);
}

TVoterFile TVoterFile::Parse(const QByteArray& bytes) {
    TVoterFile file;
    const QString text = ImportTextDecoder::Decode(bytes, &file.encoding_);
    bool titleSeen = false;
    bool titleBlank = false;
    // Spreadsheets often leave empty lines (or lines of bare ";") at the end: a blank line is
    // refused only once a voter follows it.
    int firstBlankLine = 0;
    const int unclosedQuoteLine =
        DelimitedText::Split(text, QChar(u';'), 4, [&](const DelimitedText::Row& row) {
            if (!titleSeen) {
                titleSeen = true;
                titleBlank = row.IsBlank();
                return;
            }
            if (row.IsBlank()) {
                if (firstBlankLine == 0)
                    firstBlankLine = row.line;
                return;
            }
            if (firstBlankLine > 0)
                Refuse(QStringLiteral("A linha %1 do arquivo está em branco.").arg(firstBlankLine));
            firstBlankLine = 0;
            if (row.fieldCount < 4)
                Refuse(QStringLiteral("A linha %1 do arquivo tem menos de quatro campos "
                                      "separados por \";\" (SERIE;NOME;RA;DIGITO).")
                           .arg(row.line));
            if (file.voters_.size() >= MaximumVoters)
                Refuse(QStringLiteral("O arquivo tem mais de %1 eleitores, mais que a lista de "
                                      "qualquer escola.")
                           .arg(MaximumVoters));
            file.voters_.append(TVoterLine{row.line, row.fields.at(0), row.fields.at(1),
                                           row.fields.at(2), row.fields.at(3)});
        });
    if (unclosedQuoteLine > 0)
        Refuse(QStringLiteral("A linha %1 do arquivo abre aspas (\") que não são fechadas.")
                   .arg(unclosedQuoteLine));
    if (!titleSeen || (titleBlank && file.voters_.isEmpty()))
        Refuse(QStringLiteral("O arquivo está vazio: falta a linha de títulos das colunas "
                              "(SERIE;NOME;RA;DIGITO)."));
    return file;
}
