/*
 * Opens a result printout in a modal text panel. Every kind gets "Imprimir", which opens the
 * printed preview. The tally alone also gets "Projetar", which reads the tally document again at
 * each click and shows the projection.
 */
#include "election/results/ResultPanel.h"

#include "election/reports/FormRelatorioResultado.h"
#include "election/results/FormProjecao.h"
#include "forms/FormPainelTexto.h"

#include <QFileInfo>

namespace ResultPanel {

void Show(QWidget* owner, TResultDocument::Kind kind) {
    const QString file = TResultDocument::FileNameOf(kind);
    if (!QFileInfo(file).isFile())
        return;
    TFormPainelTexto panel(owner, file);
    // The lambdas hold the panel by reference, which holds because they can only run while Exibir
    // keeps the modal panel alive in this frame.
    panel.AddButton(QStringLiteral("BitBtnImprimir"), QStringLiteral("Imprimir"),
                    [&panel, kind] { Print(&panel, kind); });
    if (kind == TResultDocument::Kind::Apuracao)
        panel.AddButton(QStringLiteral("BitBtnProjetar"), QStringLiteral("Projetar"),
                        [&panel] { Project(&panel); });
    panel.Exibir();
}

void Print(QWidget* owner, TResultDocument::Kind kind) {
    TFormRelatorioResultado::New(owner, kind)->Exibir();
}

void Project(QWidget* owner) {
    TFormProjecao::New(owner, TResultDocument::Read(TResultDocument::Kind::Apuracao))->Exibir();
}

} // namespace ResultPanel
