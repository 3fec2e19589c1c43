/*
 * Exercises the field and label helpers on real widgets, reading results back through
 * ControlColors, widget focus and a DialogRecorder that captures message boxes instead of showing
 * them. A sample registration window chains TFieldsConfigure::ValidateNotEmpty over three controls
 * and counts a save only when HasEmptyField reports none. The first empty control in a chain
 * warns, is painted with the info background, takes focus and raises SilentAbort, so later links
 * never run. The empty-field flag is seen by every fresh TFieldsConfigure::New() handle; a filled
 * line edit clears it, while skipped controls leave it alone. Further cases cover blank input
 * masks, focus highlighting of a container's children and the hover look of link labels.
 */
#include "core/Errors.h"
#include "core/LibMessages.h"
#include "tests/support/DialogRecorder.h"
#include "widgets/ControlColors.h"
#include "widgets/EventGuard.h"
#include "widgets/FieldsConfigure.h"
#include "widgets/FormPadrao.h"
#include "widgets/HouseStyle.h"
#include "widgets/LabelsConfigure.h"
#include "widgets/SystemColors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEnterEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Exact warning text every failed validation must show, so the tests compare dialogs against this
// one value.
const QString EmptyWarning = QStringLiteral("Campo não pode estar vazio");

// A registry-like window: three required fields checked in one chain before saving.
class TFormCadastro : public TFormPadrao {
    Q_OBJECT

public:
    // Controls are added to ContentPanel in the same order BitBtnSalvarClick validates them, so
    // the grid rows match the chain.
    TFormCadastro() {
        auto* layout = new QGridLayout(ContentPanel());
        EditNOME = new QLineEdit(ContentPanel());
        EditNOME->setObjectName(QStringLiteral("EditNOME"));
        ComboBoxUF = new QComboBox(ContentPanel());
        ComboBoxUF->setObjectName(QStringLiteral("ComboBoxUF"));
        ComboBoxUF->addItems({QStringLiteral("SP"), QStringLiteral("RJ")});
        // Index -1 leaves the combo with no selection, which the validator must treat as empty
        // even though it holds two items.
        ComboBoxUF->setCurrentIndex(-1);
        MaskEditTELEFONE = new QLineEdit(ContentPanel());
        MaskEditTELEFONE->setObjectName(QStringLiteral("MaskEditTELEFONE"));
        // The ";_" suffix makes '_' the blank character, so the untouched field shows only
        // literals and underscores.
        MaskEditTELEFONE->setInputMask(QStringLiteral("(00)00000-0000;_"));
        BitBtnSalvar = new QPushButton(QStringLiteral("Salvar"), ContentPanel());
        BitBtnSalvar->setObjectName(QStringLiteral("BitBtnSalvar"));
        layout->addWidget(EditNOME, 0, 0);
        layout->addWidget(ComboBoxUF, 1, 0);
        layout->addWidget(MaskEditTELEFONE, 2, 0);
        layout->addWidget(BitBtnSalvar, 3, 0);
        // The click only ends normally if this guarded connection absorbs the SilentAbort thrown
        // mid-chain; the test goes on clicking after each abort.
        EventGuard::Connect(BitBtnSalvar, &QPushButton::clicked, this,
                            [this](bool) { BitBtnSalvarClick(); });
    }

    // Each ValidateNotEmpty returns the same object so calls chain; an empty control throws out of
    // the chain, skipping both the later checks and the save count.
    void BitBtnSalvarClick() {
        auto fields = TFieldsConfigure::New();
        fields->ValidateNotEmpty(EditNOME)
            .ValidateNotEmpty(ComboBoxUF)
            .ValidateNotEmpty(MaskEditTELEFONE);
        if (!fields->HasEmptyField())
            ++saves;
    }

    QLineEdit* EditNOME;
    QComboBox* ComboBoxUF;
    QLineEdit* MaskEditTELEFONE;
    QPushButton* BitBtnSalvar;
    // Counts only clicks that got through every validation.
    int saves = 0;
};

// A colour no helper ever applies, so a field still showing it proves the chain never visited it.
const QColor Marker(Qt::magenta);

} // namespace

class TestFields : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void chainStopsAtFirstEmptyField() {
        DialogRecorder dialogs;
        TFormCadastro form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::keyClicks(form.EditNOME, QStringLiteral("ESCOLA ESTADUAL"));
        // The name is filled but marked, so seeing it reset to Window proves a passing check
        // repaints the control to its normal colour.
        ControlColors::SetColor(form.EditNOME, Marker);
        ControlColors::SetColor(form.MaskEditTELEFONE, Marker);

        QTest::mouseClick(form.BitBtnSalvar, Qt::LeftButton);

        QCOMPARE(form.saves, 0);
        // A brand-new handle still reports the empty field, so the flag is not held per instance.
        QVERIFY(TFieldsConfigure::New()->HasEmptyField());
        QCOMPARE(dialogs.Dialogs().size(), 1);
        QCOMPARE(dialogs.Dialogs().first().kind, DialogKind::Warning);
        QCOMPARE(dialogs.Dialogs().first().caption, LibMessages::ms_warning);
        QCOMPARE(dialogs.Dialogs().first().text, EmptyWarning);
        QCOMPARE(ControlColors::Color(form.EditNOME), SystemColors::Window());
        QCOMPARE(ControlColors::Color(form.ComboBoxUF), SystemColors::InfoBackground());
        QCOMPARE(form.focusWidget(), form.ComboBoxUF);
        // The third field, empty too, was never reached.
        QCOMPARE(ControlColors::Color(form.MaskEditTELEFONE), Marker);

        dialogs.Clear();
        // Choosing "RJ" fills the combo, making the phone the first empty link on the next click.
        form.ComboBoxUF->setCurrentIndex(1);
        QTest::mouseClick(form.BitBtnSalvar, Qt::LeftButton);
        QCOMPARE(dialogs.Texts(), QStringList{EmptyWarning});
        QCOMPARE(ControlColors::Color(form.ComboBoxUF), SystemColors::Window());
        QCOMPARE(ControlColors::Color(form.MaskEditTELEFONE), SystemColors::InfoBackground());
        QCOMPARE(form.focusWidget(), form.MaskEditTELEFONE);

        dialogs.Clear();
        // Eleven digits fill every digit slot of the mobile mask, so the whole chain passes and
        // the save counter moves to 1.
        QTest::keyClicks(form.MaskEditTELEFONE, QStringLiteral("11987654321"));
        QTest::mouseClick(form.BitBtnSalvar, Qt::LeftButton);
        QCOMPARE(form.saves, 1);
        QVERIFY(dialogs.Texts().isEmpty());
        QVERIFY(!TFieldsConfigure::New()->HasEmptyField());
        QCOMPARE(ControlColors::Color(form.MaskEditTELEFONE), SystemColors::Window());
    }

    // Masks without ";_" fall back to a space as the blank character, so each phone shape is tried
    // with both blank characters.
    void emptiness_data() {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("empty");
        QTest::newRow("edit, empty") << QString() << QString() << true;
        QTest::newRow("edit, spaces are text") << QString() << QStringLiteral(" ") << false;
        QTest::newRow("edit, filled") << QString() << QStringLiteral("ANA") << false;
        QTest::newRow("mobile blank, _") << QStringLiteral("(00)00000-0000;_") << QString() << true;
        QTest::newRow("mobile blank, space")
            << QStringLiteral("(00)00000-0000") << QString() << true;
        QTest::newRow("landline blank, _")
            << QStringLiteral("(00)0000-0000;_") << QString() << true;
        QTest::newRow("landline blank, space")
            << QStringLiteral("(00)0000-0000") << QString() << true;
        QTest::newRow("mobile filled")
            << QStringLiteral("(00)00000-0000;_") << QStringLiteral("11987654321") << false;
        QTest::newRow("landline filled")
            << QStringLiteral("(00)0000-0000;_") << QStringLiteral("1132654321") << false;
        // Two typed digits already make the field non-empty; only a mask with no digit entered
        // counts as blank.
        QTest::newRow("mobile partly typed")
            << QStringLiteral("(00)00000-0000;_") << QStringLiteral("11") << false;
    }

    void emptiness() {
        QFETCH(QString, mask);
        QFETCH(QString, typed);
        QFETCH(bool, empty);
        DialogRecorder dialogs;
        QLineEdit edit;
        edit.setInputMask(mask);
        QTest::keyClicks(&edit, typed);
        QCOMPARE(TFieldsConfigure::IsEmpty(&edit), empty);
        if (empty) {
            // An empty control raises SilentAbort after exactly one warning box, not a second
            // error dialog.
            QVERIFY_THROWS_EXCEPTION(SilentAbort, TFieldsConfigure::New()->ValidateNotEmpty(&edit));
            QCOMPARE(dialogs.Texts(DialogKind::Warning), QStringList{EmptyWarning});
        } else {
            TFieldsConfigure::New()->ValidateNotEmpty(&edit);
            QVERIFY(dialogs.Texts().isEmpty());
        }
        // The shared flag mirrors the last validated field, so it must match the row's expectation
        // after either branch.
        QCOMPARE(TFieldsConfigure::New()->HasEmptyField(), empty);
    }

    void storedBlankPhoneIsEmpty() {
        // A phone saved as the bare mask comes back from the database as its text.
        QLineEdit edit;
        edit.setInputMask(QStringLiteral("(00)00000-0000;_"));
        // Spaces are set where this mask displays '_', and IsEmpty must still see only the blank
        // mask.
        edit.setText(QStringLiteral("(  )     -    "));
        QVERIFY(TFieldsConfigure::IsEmpty(&edit));
    }

    // Check boxes and labels pass through ValidateNotEmpty with no warning and without clearing
    // the flag the empty edit set.
    void otherControlsAreSkipped() {
        DialogRecorder dialogs;
        QLineEdit empty;
        QVERIFY_THROWS_EXCEPTION(SilentAbort, TFieldsConfigure::New()->ValidateNotEmpty(&empty));
        QCheckBox check;
        QLabel label;
        TFieldsConfigure::New()->ValidateNotEmpty(&check).ValidateNotEmpty(&label);
        QVERIFY(TFieldsConfigure::New()->HasEmptyField());
        QCOMPARE(dialogs.Texts().size(), 1);
    }

    void highlightOnFocusOfDirectChildren() {
        QFrame container;
        auto* layout = new QGridLayout(&container);
        auto* edit = new QLineEdit(&container);
        auto* combo = new QComboBox(&container);
        combo->setEditable(true);
        auto* masked = new QLineEdit(&container);
        masked->setInputMask(QStringLiteral("(00)0000-0000;_"));
        auto* button = new QPushButton(QStringLiteral("OK"), &container);
        auto* inner = new QFrame(&container);
        auto* nested = new QLineEdit(inner);
        layout->addWidget(edit, 0, 0);
        layout->addWidget(combo, 1, 0);
        layout->addWidget(masked, 2, 0);
        layout->addWidget(button, 3, 0);
        layout->addWidget(inner, 4, 0);
        // With allChildren true, only widgets directly owned by the container are watched; the
        // edit inside the inner frame is not.
        TFieldsConfigure::New()->HighlightOnFocus(&container, true);
        container.show();
        QApplication::setActiveWindow(&container);
        QVERIFY(QTest::qWaitForWindowActive(&container));

        for (QWidget* field : {static_cast<QWidget*>(edit), static_cast<QWidget*>(combo),
                               static_cast<QWidget*>(masked)}) {
            field->setFocus();
            // QTRY_ waits because the colour change follows the focus event, which is delivered
            // asynchronously once the window is active.
            QTRY_COMPARE(ControlColors::Color(field), SystemColors::InfoBackground());
        }
        // Moving focus on restores the previous field to the Window colour, so only one field is
        // highlighted at a time.
        QCOMPARE(ControlColors::Color(edit), SystemColors::Window());
        QCOMPARE(ControlColors::Color(combo), SystemColors::Window());

        const QColor nestedBefore = ControlColors::Color(nested);
        nested->setFocus();
        QTRY_VERIFY(nested->hasFocus());
        // The nested edit keeps whatever colour it had, proving the container hook did not reach a
        // grandchild.
        QCOMPARE(ControlColors::Color(nested), nestedBefore);
        QCOMPARE(ControlColors::Color(masked), SystemColors::Window());

        // Without allChildren only the control itself is watched.
        TFieldsConfigure::New()->HighlightOnFocus(nested, false);
        // Focus is moved away first so the nested edit receives a fresh focus-in after being
        // hooked directly.
        edit->setFocus();
        nested->setFocus();
        QTRY_COMPARE(ControlColors::Color(nested), SystemColors::InfoBackground());
    }

    void linkLabelLook() {
        QLabel label(QStringLiteral("LEIA-ME !"));
        QLabel other(QStringLiteral("Manual"));
        // tst_forms expects this word to give Qt::blue, which is the hover colour checked below.
        const QColor blue = HouseStyle::FromColorWord(0xFF0000);
        TLabelsConfigure::New(&label, blue);
        TLabelsConfigure::New(&other, Qt::darkGreen);

        QCOMPARE(label.cursor().shape(), Qt::PointingHandCursor);
        // Before any hover the label is bold and italic, not underlined, and shows a pointing-hand
        // cursor.
        QVERIFY(label.font().bold() && label.font().italic() && !label.font().underline());

        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QApplication::sendEvent(&label, &enter);
        // Entering switches the font to the configured colour and adds underline.
        QCOMPARE(ControlColors::FontColor(&label), QColor(Qt::blue));
        QVERIFY(label.font().bold() && label.font().italic() && label.font().underline());

        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&label, &leave);
        // Leaving always returns the text to red, whatever colour was configured for hover.
        QCOMPARE(ControlColors::FontColor(&label), QColor(Qt::red));
        QVERIFY(label.font().bold() && label.font().italic() && !label.font().underline());

        // A label configured later with another colour keeps its own.
        QApplication::sendEvent(&other, &enter);
        // Each label keeps its own hover colour; configuring a second label does not change the
        // first one's.
        QCOMPARE(ControlColors::FontColor(&other), QColor(Qt::darkGreen));
        QApplication::sendEvent(&label, &enter);
        QCOMPARE(ControlColors::FontColor(&label), QColor(Qt::blue));
    }
};

QTEST_MAIN(TestFields)
#include "tst_fields.moc"
