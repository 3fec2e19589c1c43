#pragma once

#include <memory>

class QWidget;

// Required-field checks and focus colouring of input fields (line edits, masked line edits and
// combo boxes). A form checks its required fields in one chain, in order, and saves only when
// HasEmptyField() is false:
//     TFieldsConfigure::New()->ValidateNotEmpty(EditNOME).ValidateNotEmpty(ComboBoxUF);
class IFieldsConfigure {
public:
    virtual ~IFieldsConfigure() = default;
    // An empty field gets the warning "Campo não pode estar vazio", the highlight colour and the
    // focus, and then SilentAbort ends the calling handler. A filled field gets the window
    // colour back. Controls of other kinds are skipped.
    virtual IFieldsConfigure& ValidateNotEmpty(QWidget* control) = 0;
    // Whether the last field checked, by any instance, was empty.
    virtual bool HasEmptyField() const = 0;
    // Highlight colour while the control has the focus; with allChildren, on every direct child
    // of `control` that is an input field instead.
    virtual IFieldsConfigure& HighlightOnFocus(QWidget* control, bool allChildren) = 0;
};

class TFieldsConfigure final : public IFieldsConfigure {
public:
    static std::shared_ptr<IFieldsConfigure> New();

    IFieldsConfigure& ValidateNotEmpty(QWidget* control) override;
    bool HasEmptyField() const override;
    IFieldsConfigure& HighlightOnFocus(QWidget* control, bool allChildren) override;

    // A field counts as empty with no text; a masked field when it shows only its mask's blanks.
    static bool IsEmpty(const QWidget* control);
    static bool IsInputField(const QWidget* control);
};
