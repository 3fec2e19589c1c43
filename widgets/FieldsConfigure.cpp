/*
 * Checks required input fields and colours them while they have the focus. ValidateNotEmpty writes
 * each result into a file-wide flag that HasEmptyField reads, so the flag reflects the last field
 * checked by any instance. An empty field throws SilentAbort, which ends the chain at that field.
 * Masked line edits count as empty when they show only the mask's blank characters. Focus
 * colouring is an event-filter child named HighlightOnFocus, installed at most once per control.
 */
#include "widgets/FieldsConfigure.h"

#include "core/Errors.h"
#include "core/MessageDialog.h"
#include "widgets/ControlColors.h"
#include "widgets/SystemColors.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>

namespace {

// Shared by every instance: a form asks after its chain whether any field was empty.
bool emptyField = false;

const QString FocusHighlightName = QStringLiteral("HighlightOnFocus");

// What a masked field shows with nothing typed, blanks written as spaces.
QString BlankOfMask(const QString& mask) {
    // A throwaway line edit renders the mask with no input, giving the reference blank text.
    QLineEdit blank;
    blank.setInputMask(mask);
    return blank.displayText();
}

// The blank character is the one after the mask's last ';' (a space when none is given).
QChar BlankCharOf(const QString& mask) {
    const int separator = mask.lastIndexOf(QLatin1Char(';'));
    // Example: in the mask "000.000;_" the ';' sits at size-2, so '_' is the blank; a mask without
    // a trailing ";c" uses a space.
    if (separator >= 0 && separator == mask.size() - 2)
        return mask.back();
    return QLatin1Char(' ');
}

bool IsBlankMasked(const QLineEdit* edit) {
    const QString mask = edit->inputMask();
    QString shown = edit->displayText();
    // Both sides map the blank character to a space, so they compare equal when nothing was typed.
    shown.replace(BlankCharOf(mask), QLatin1Char(' '));
    QString blank = BlankOfMask(mask);
    blank.replace(BlankCharOf(mask), QLatin1Char(' '));
    return shown == blank;
}

class FocusHighlight final : public QObject {
public:
    explicit FocusHighlight(QWidget* control) : QObject(control) {
        setObjectName(FocusHighlightName);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only the control that owns the filter is coloured; events of any other watched object
        // pass through.
        if (watched != parent())
            return false;
        auto* control = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::FocusIn)
            ControlColors::SetColor(control, SystemColors::InfoBackground());
        else if (event->type() == QEvent::FocusOut)
            ControlColors::SetColor(control, SystemColors::Window());
        // Returns false so the control still handles its own focus events.
        return false;
    }
};

void InstallHighlight(QWidget* control) {
    // The named direct child marks a highlight that is already installed, so repeated calls add no
    // second filter.
    if (control->findChild<QObject*>(FocusHighlightName, Qt::FindDirectChildrenOnly))
        return;
    control->installEventFilter(new FocusHighlight(control));
}

} // namespace

std::shared_ptr<IFieldsConfigure> TFieldsConfigure::New() {
    return std::make_shared<TFieldsConfigure>();
}

bool TFieldsConfigure::IsInputField(const QWidget* control) {
    return qobject_cast<const QLineEdit*>(control) || qobject_cast<const QComboBox*>(control);
}

bool TFieldsConfigure::IsEmpty(const QWidget* control) {
    if (const auto* combo = qobject_cast<const QComboBox*>(control))
        return combo->currentText().isEmpty();
    const auto* edit = qobject_cast<const QLineEdit*>(control);
    if (!edit)
        return false;
    if (edit->inputMask().isEmpty())
        return edit->text().isEmpty();
    // With a mask, text() keeps the mask's literal characters and can be non-empty when nothing
    // was typed; comparing the display with the blank rendering catches that case.
    return edit->text().isEmpty() || IsBlankMasked(edit);
}

IFieldsConfigure& TFieldsConfigure::ValidateNotEmpty(QWidget* control) {
    if (!IsInputField(control))
        return *this;
    if (!IsEmpty(control)) {
        ControlColors::SetColor(control, SystemColors::Window());
        // A filled field resets the shared flag, so HasEmptyField reads false once a chain has
        // passed every field.
        emptyField = false;
        return *this;
    }
    emptyField = true;
    TMessageDialog::New()->ShowWarning(QStringLiteral("Campo não pode estar vazio"));
    ControlColors::SetColor(control, SystemColors::InfoBackground());
    // Focus moves to the empty field before the throw; the throw ends the calling handler, so no
    // later check in the chain runs.
    control->setFocus(Qt::OtherFocusReason);
    throw SilentAbort();
}

bool TFieldsConfigure::HasEmptyField() const {
    return emptyField;
}

IFieldsConfigure& TFieldsConfigure::HighlightOnFocus(QWidget* control, bool allChildren) {
    if (!control)
        return *this;
    if (!allChildren) {
        InstallHighlight(control);
        return *this;
    }
    // Only direct children are scanned, so fields inside nested panels get no highlight.
    const auto children = control->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        if (IsInputField(child))
            InstallHighlight(child);
    }
    return *this;
}
