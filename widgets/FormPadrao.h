#pragma once

#include <QDialog>

class QFrame;
class QLabel;

// The base of every window of both programs: a pale green content panel (Panel1) framed by
// 5 px of the form's colour, with the credit line in a greyed footer (LabelRodape).
//
// Descendants put their controls into ContentPanel(), which has no layout of its own:
//     auto* layout = new QVBoxLayout(ContentPanel());
// give each control its designed name as objectName, configure the window in the constructor with
// TFormsConfigure, and override FormShow to colour their own panels before calling
// TFormPadrao::FormShow() at the end. Modal windows implement IFormExibir (FormExibir.h) with
//     int Exibir() override { return ShowModal(); }
class TFormPadrao : public QDialog {
    Q_OBJECT

public:
    explicit TFormPadrao(QWidget* owner = nullptr);

    QFrame* Panel1() const { return panel1_; }
    QLabel* LabelRodape() const { return labelRodape_; }
    // The part of Panel1 above the footer, for the descendant's controls.
    QWidget* ContentPanel() const { return content_; }

    // Modal showing through FormExibir::RunModal, which tests can stand in for.
    int ShowModal();

    // Runs, guarded, each time the window is shown.
    virtual void FormShow();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QFrame* panel1_ = nullptr;
    QWidget* content_ = nullptr;
    QLabel* labelRodape_ = nullptr;
};
