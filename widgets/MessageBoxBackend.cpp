/*
 * Maps the message dialog kinds onto QMessageBox boxes, parented to the active window and run
 * modally with exec.
 */
#include "widgets/MessageBoxBackend.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Question shares the warning icon; Plain, and any value no case matches, gets no icon.
QMessageBox::Icon IconOf(DialogKind kind) {
    switch (kind) {
    case DialogKind::Information:
        return QMessageBox::Information;
    case DialogKind::Error:
        return QMessageBox::Critical;
    case DialogKind::Warning:
    case DialogKind::Question:
        return QMessageBox::Warning;
    case DialogKind::Plain:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

int TMessageBoxBackend::Show(DialogKind kind, const QString& caption, const QString& text) {
    return ShowWithDetails(kind, caption, text, QString());
}

int TMessageBoxBackend::ShowWithDetails(DialogKind kind, const QString& caption,
                                        const QString& text, const QString& details) {
    // Questions go to Ask with No as default, so both Show methods can return Yes or No as well as
    // Ok.
    if (kind == DialogKind::Question)
        return Ask(caption, text, ModalResult::No);
    QMessageBox box(IconOf(kind), caption, text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    // An empty details string, as Show passes, leaves the box with no details section.
    box.setDetailedText(details);
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.exec();
    // Ok is returned however the box was dismissed.
    return ModalResult::Ok;
}

int TMessageBoxBackend::Ask(const QString& caption, const QString& text, int defaultAnswer) {
    QMessageBox box(IconOf(DialogKind::Question), caption, text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    QPushButton* yes = box.addButton(QStringLiteral("Sim"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("Não"), QMessageBox::NoRole);
    // Any default other than Yes makes "Não" the default button.
    box.setDefaultButton(defaultAnswer == ModalResult::Yes ? yes : no);
    box.setEscapeButton(no);
    box.exec();
    // Escape presses "Não"; anything but a click on "Sim" yields No.
    return box.clickedButton() == yes ? ModalResult::Yes : ModalResult::No;
}
