/*
 * Qt Test cases for base windows. A text panel loads a file into a read-only view each time it is
 * shown, reports a missing file as an error dialog, and has manual and close buttons. A registry
 * form puts a save bar under its fields whose button calls Save and turns a thrown error into an
 * error dialog. Two smaller cases force the case of typed text and check that a combo signals as
 * it drops down. Files are written by bare name while a TempInstallation lives.
 */
#include "core/Errors.h"
#include "forms/CharCase.h"
#include "forms/DropDownComboBox.h"
#include "forms/FormCadastroPadrao.h"
#include "forms/FormPainelTexto.h"
#include "forms/HelpDocuments.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/ModalRecorder.h"
#include "tests/support/TempInstallation.h"
#include "widgets/ControlColors.h"
#include "widgets/FormsConfigure.h"
#include "widgets/HouseStyle.h"

#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

namespace {

// WriteOnly truncates the file, and it is flushed and closed when `file` leaves scope. A failed
// QVERIFY here returns only from this helper, not from the calling test.
void WriteFile(const QString& name, const QByteArray& bytes) {
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A registry window as the administration program builds them.
class TFormCadastroAmostra : public TFormCadastroPadrao {
public:
    TFormCadastroAmostra() {
        // Parented to FieldsPanel(), so the field sits in the area the save bar must stay below.
        edit = new QLineEdit(FieldsPanel());
        edit->setObjectName(QStringLiteral("EditNOME"));
    }
    void Save() override {
        // Counted before the possible throw, so a failing save is counted too.
        ++saves;
        if (fail)
            throw QuorvixError(QStringLiteral("Falha ao salvar"));
    }
    QLineEdit* edit = nullptr;
    int saves = 0;
    bool fail = false;
};

} // namespace

class TestBaseWindows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Clears the opener set by closeAndManualButtons, whose lambda captures a list local to that
    // test.
    void cleanup() { HelpDocuments::SetOpenerForTests({}); }

    void panelShowsTheFileLineByLine() {
        TempInstallation install;
        // UTF-8 with CR LF line ends, as the printouts are written.
        WriteFile(QStringLiteral("qxa"), QByteArray("APURAÇÃO DA QUORVIX VERSÃO: 1.3.35\r\n"
                                                    "ABSTENÇÃO: 6 - 60,00 %\r\n"
                                                    "\r\n"
                                                    "ASSINATURA DO RESPONSÁVEL\r\n"));
        TFormPainelTexto panel(nullptr, QStringLiteral("qxa"));
        QCOMPARE(panel.windowTitle(), QStringLiteral("Painel de Texto"));
        QCOMPARE(panel.font().pointSize(), 13);
        QCOMPARE(panel.font().family(), QStringLiteral("Calibri"));
        QCOMPARE(panel.size(), QSize(819, 603));
        QCOMPARE(TFormsConfigure::BorderStyleOf(&panel), TBorderStyle::Sizeable);

        QPlainTextEdit* memo = panel.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
        QVERIFY(memo);
        QVERIFY(memo->isReadOnly());
        QCOMPARE(memo->frameShape(), QFrame::NoFrame);
        QCOMPARE(ControlColors::Color(memo), HouseStyle::FromColorWord(14347226));
        // Nothing is read at construction: the view stays empty until show().
        QVERIFY(memo->toPlainText().isEmpty());

        panel.show();
        // CR LF endings become plain line breaks and the final one adds no empty line: four lines
        // in the file, four blocks in the view, the blank third line kept.
        QCOMPARE(memo->toPlainText(), QStringLiteral("APURAÇÃO DA QUORVIX VERSÃO: 1.3.35\n"
                                                     "ABSTENÇÃO: 6 - 60,00 %\n"
                                                     "\n"
                                                     "ASSINATURA DO RESPONSÁVEL"));
        QCOMPARE(memo->document()->blockCount(), 4);
        // Typing into the panel changes nothing.
        QTest::keyClicks(memo, QStringLiteral("xyz"));
        // The view is read-only, so the typed keys leave the text as it was.
        QVERIFY(!memo->toPlainText().contains(QStringLiteral("xyz")));

        QFrame* panel2 = panel.findChild<QFrame*>(QStringLiteral("Panel2"));
        QVERIFY(panel2);
        QCOMPARE(panel2->height(), 50);
        QCOMPARE(panel.findChild<QPushButton*>(QStringLiteral("BitBtnManual"))->text(),
                 QStringLiteral("Manual"));
        QCOMPARE(panel.findChild<QPushButton*>(QStringLiteral("BitBtnFechar"))->text(),
                 QStringLiteral("Fechar"));
    }

    void panelRereadsTheFileOnEveryShow() {
        TempInstallation install;
        WriteFile(QStringLiteral("license.txt"), QByteArray("primeira versão\n"));
        TFormPainelTexto panel;
        panel.SetFileName(QStringLiteral("license.txt"));
        panel.show();
        QPlainTextEdit* memo = panel.TextView();
        QCOMPARE(memo->toPlainText(), QStringLiteral("primeira versão"));
        panel.hide();
        WriteFile(QStringLiteral("license.txt"), QByteArray("segunda\nversão\n"));
        panel.show();
        // The same view shows the new contents after the second show, so the text is replaced, not
        // appended.
        QCOMPARE(memo->toPlainText(), QStringLiteral("segunda\nversão"));
    }

    void longTextScrollsVertically() {
        TempInstallation install;
        QByteArray text;
        for (int i = 0; i < 400; ++i)
            text += "Linha " + QByteArray::number(i) + " da licença\r\n";
        WriteFile(QStringLiteral("license.txt"), text);
        TFormPainelTexto panel(nullptr, QStringLiteral("license.txt"));
        panel.show();
        // Waiting for the window to be exposed lets layout give the scroll bar its range; 400
        // lines overflow the window, and a value of 0 means the view opens at the top.
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QVERIFY(panel.TextView()->verticalScrollBar()->maximum() > 0);
        QCOMPARE(panel.TextView()->verticalScrollBar()->value(), 0);
    }

    void missingFileIsShownAsAnErrorAndThePanelStaysEmpty() {
        TempInstallation install;
        DialogRecorder dialogs;
        TFormPainelTexto panel(nullptr, QStringLiteral("naoexiste.txt"));
        panel.show();
        // Exactly one error, naming the file in quotes.
        QCOMPARE(
            dialogs.Texts(DialogKind::Error),
            QStringList{QStringLiteral("Não foi possível abrir o arquivo \"naoexiste.txt\".")});
        QVERIFY(panel.TextView()->toPlainText().isEmpty());
        // The base's show handler still ran.
        QVERIFY(panel.LabelRodape()->text() != QStringLiteral("..."));
    }

    void closeAndManualButtons() {
        TempInstallation install;
        WriteFile(QStringLiteral("license.txt"), QByteArray("texto\n"));
        QStringList opened;
        HelpDocuments::SetOpenerForTests([&](const QString& address) { opened << address; });

        ModalRecorder modal;
        bool closedByButton = false;
        // The handler clicks both buttons while the panel is running inside Exibir.
        modal.OnWindow(QStringLiteral("TFormPainelTexto"), [&](QDialog* form) {
            QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("BitBtnManual")),
                              Qt::LeftButton);
            QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("BitBtnFechar")),
                              Qt::LeftButton);
            // Read inside the handler, right after the click, while the form still exists.
            closedByButton = !form->isVisible();
            return form->result();
        });
        TFormPainelTexto::New(nullptr, QStringLiteral("license.txt"))->Exibir();
        QVERIFY(closedByButton);
        // Exactly one address opened, the manual's, so "Fechar" opened nothing.
        QCOMPARE(opened, QStringList{HelpDocuments::Address(HelpDocuments::Document::Manual)});
        QVERIFY(opened.first().endsWith(QStringLiteral("/manual.pdf")));
    }

    void registryBaseBarAndSave() {
        DialogRecorder dialogs;
        TFormCadastroAmostra form;
        form.resize(435, 271);
        form.show();
        QFrame* panel2 = form.findChild<QFrame*>(QStringLiteral("Panel2"));
        QPushButton* salvar = form.findChild<QPushButton*>(QStringLiteral("BitBtnSalvar"));
        QVERIFY(panel2 && salvar);
        QCOMPARE(salvar->text(), QStringLiteral("Salvar"));
        QCOMPARE(panel2->height(), 50);
        QCOMPARE(ControlColors::Color(form.Panel1()), HouseStyle::PanelColor());
        QCOMPARE(ControlColors::Color(panel2), HouseStyle::PanelColor());
        // The bar sits under the fields; "Salvar" at its right end.
        QVERIFY(panel2->geometry().top() >= form.FieldsPanel()->geometry().bottom());
        // The button's right edge is within 20 pixels of the bar's right end, and its left edge is
        // past the bar's middle.
        QVERIFY(panel2->width() - salvar->geometry().right() < 20);
        QVERIFY(salvar->geometry().left() > panel2->width() / 2);

        QTest::mouseClick(salvar, Qt::LeftButton);
        QCOMPARE(form.saves, 1);
        form.fail = true;
        // With fail set, Save throws on this click; saves reaching 2 shows it ran, and the throw
        // surfaces as a single error dialog instead of escaping the click.
        QTest::mouseClick(salvar, Qt::LeftButton);
        QCOMPARE(form.saves, 2);
        QCOMPARE(dialogs.Texts(DialogKind::Error), QStringList{QStringLiteral("Falha ao salvar")});
    }

    void fieldsTurnTypedTextToTheirCase() {
        QLineEdit upper;
        QLineEdit lower;
        TDropDownComboBox combo;
        combo.setEditable(true);
        CharCase::SetUpper(&upper);
        CharCase::SetLower(&lower);
        CharCase::SetUpper(&combo);
        QTest::keyClicks(&upper, QStringLiteral("Jo"));
        // insert() adds text without key events, and the accented letters check that casing
        // reaches text put in that way and non-ASCII letters.
        upper.insert(QStringLiteral("ão"));
        QTest::keyClicks(&upper, QStringLiteral(" da Silva"));
        QTest::keyClicks(&lower, QStringLiteral("Escola@Exemplo.COM"));
        QTest::keyClicks(combo.lineEdit(), QStringLiteral("manh"));
        combo.lineEdit()->insert(QStringLiteral("ã"));
        QCOMPARE(upper.text(), QStringLiteral("JOÃO DA SILVA"));
        QCOMPARE(lower.text(), QStringLiteral("escola@exemplo.com"));
        QCOMPARE(combo.currentText(), QStringLiteral("MANHÃ"));
    }

    void comboTellsBeforeItDropsDown() {
        TDropDownComboBox combo;
        int itemsWhenTold = -1;
        // The context object is the combo itself, so the connection ends with it. itemsWhenTold
        // stays -1 unless DropDown fires.
        connect(&combo, &TDropDownComboBox::DropDown, &combo, [&] {
            combo.addItem(QStringLiteral("ANA"));
            itemsWhenTold = combo.count();
        });
        combo.show();
        combo.showPopup();
        // 1 shows the handler ran once during showPopup and the item it added was counted.
        QCOMPARE(itemsWhenTold, 1);
        combo.hidePopup();
    }
};

QTEST_MAIN(TestBaseWindows)
#include "tst_basewindows.moc"
