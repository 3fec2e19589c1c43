#pragma once

#include "widgets/FormPadrao.h"

class QFrame;
class QHBoxLayout;
class QPushButton;
class QWidget;

// The base of the registry windows: their fields above a bottom bar ("Panel2", 50 px) with
// "Salvar" ("BitBtnSalvar") at its right end.
//
// Descendants put their fields into FieldsPanel(), which has no layout of its own, and override
// Save(), which the click on "Salvar" runs guarded. A descendant that overrides FormShow colours
// its own panels and then calls TFormCadastroPadrao::FormShow().
class TFormCadastroPadrao : public TFormPadrao {
    Q_OBJECT

public:
    explicit TFormCadastroPadrao(QWidget* owner = nullptr);

    QFrame* ButtonPanel() const { return buttonPanel_; }
    QPushButton* SaveButton() const { return saveButton_; }
    QWidget* FieldsPanel() const { return fields_; }
    // The bottom bar's row of buttons; a window adds its own buttons before "Salvar" with
    // ButtonBar()->insertWidget(ButtonBar()->count() - 1, button).
    QHBoxLayout* ButtonBar() const { return bar_; }

    void FormShow() override;
    virtual void Save() {}

private:
    QWidget* fields_ = nullptr;
    QFrame* buttonPanel_ = nullptr;
    QHBoxLayout* bar_ = nullptr;
    QPushButton* saveButton_ = nullptr;
};
