#pragma once

#include "widgets/FormExibir.h"
#include "widgets/FormPadrao.h"

#include <QString>
#include <functional>
#include <memory>

class QFrame;
class QPlainTextEdit;
class QPushButton;

// A read-only panel showing one text file (the licence, the printouts of the election), read
// afresh each time the panel is shown.
//     TFormPainelTexto panel(this, QStringLiteral("license.txt"));
//     panel.Exibir();
class TFormPainelTexto : public TFormPadrao, public IFormExibir {
    Q_OBJECT

public:
    explicit TFormPainelTexto(QWidget* owner = nullptr);
    TFormPainelTexto(QWidget* owner, const QString& fileName);

    // A panel for the file, deleted when the last handle goes.
    static std::shared_ptr<IFormExibir> New(QWidget* owner, const QString& fileName);

    int Exibir() override { return ShowModal(); }

    void SetFileName(const QString& fileName) { fileName_ = fileName; }
    QString FileName() const { return fileName_; }

    QPlainTextEdit* TextView() const { return textView_; }

    // A further button in the bottom bar, before "Manual" (for a printout: "Imprimir").
    QPushButton* AddButton(const QString& objectName, const QString& caption,
                           std::function<void()> action);

    void FormCreate();
    // Loads the file into the text view, line by line; a file that cannot be read is an error and
    // leaves the panel empty.
    void FormShow() override;
    // "Fechar" and "Manual".
    void ClosePanel();
    void OpenManual();

private:
    void LoadFile();

    QString fileName_;
    QPlainTextEdit* textView_ = nullptr;
    QFrame* buttonPanel_ = nullptr;
    QPushButton* manualButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
};
