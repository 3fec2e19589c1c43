#pragma once

#include "rules/results/ResultDocument.h"
#include "widgets/FormExibir.h"

#include <QDialog>
#include <memory>

// The tally for a projector: the whole screen (the second one when there is one), dark, with the
// election's title, each slate's name and number in large letters with its votes and a bar, blank
// and null votes, and the winner or "HOUVE EMPATE". Esc closes it. A plain dialog rather than the
// house form: the credit footer and frame would only take room on the big screen.
//     TFormProjecao::New(this, document)->Exibir();
class TFormProjecao : public QDialog, public IFormExibir {
    Q_OBJECT

public:
    TFormProjecao(QWidget* owner, const TResultDocument& document);
    static std::shared_ptr<IFormExibir> New(QWidget* owner, const TResultDocument& document);

    // Full screen, modal; Esc closes.
    int Exibir() override;

    // The closing line: the winner, "HOUVE EMPATE" or that no slate got votes.
    QString Conclusao() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TResultDocument document_;
};
