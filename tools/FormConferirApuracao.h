#pragma once

#include "widgets/FormExibir.h"
#include "widgets/FormPadrao.h"

#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace Trelvane {

// "Conferir apuração": counts the election again from the database and tells whether the tally
// file "qxa" and the code printed on the page (typed in, optional) match it, and which line
// differs when they do not.
class TFormConferirApuracao : public TFormPadrao, public IFormExibir {
    Q_OBJECT

public:
    explicit TFormConferirApuracao(QWidget* owner = nullptr);
    static std::shared_ptr<IFormExibir> New(QWidget* owner);
    int Exibir() override { return ShowModal(); }

    void CheckTally();

private:
    QLabel* title_ = nullptr;
    QLineEdit* codeEdit_ = nullptr;
    QLineEdit* headEdit_ = nullptr;
    QPushButton* checkButton_ = nullptr;
    QLabel* verdictLabel_ = nullptr;
    QPlainTextEdit* reportText_ = nullptr;
};

} // namespace Trelvane
