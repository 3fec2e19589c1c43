/*
 * Drives the shift registration window through its three modes, checking what it stores and which
 * dialogs it raises: opening a new shift, closing an open one, and showing a closed one. Each case
 * builds a temporary installation and database, mostly once per engine row, and builds the form
 * with an id and a flag. With id 0 and true the form opens a new shift; with a row's id and false
 * it loads that shift. init pins the clock to Shown before any form exists, and cleanup clears it.
 * Some cases move the clock to Clicked just before a click, so the stored time shows which moment
 * the form used. Controls are found by object name, and a DialogRecorder keeps every dialog's
 * text, kind and default answer and answers questions queued with ExpectQuestion.
 */
#include "core/Clock.h"
#include "election/FormCadastroTurno.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/ElectionSeed.h"
#include "tests/support/PageLayout.h"
#include "tests/support/TempInstallation.h"
#include "tests/support/TestDatabase.h"
#include "widgets/FormsConfigure.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace ElectionSeed;

namespace {

// Clock time while the form is built; the tests expect it in the opening picker and, seconds
// included (07:30:05), as the stored opening time.
const QDateTime Shown(QDate(2023, 3, 14), QTime(7, 30, 5));
// Time the clock is moved to just before a click (12:15:45), so a stored value shows whether it
// came from the click or from the picker.
const QDateTime Clicked(QDate(2023, 3, 14), QTime(12, 15, 45));
// Exact question text the close must ask for the shift seeded by AddShift; ExpectQuestion and the
// dialog text checks both compare against it.
const QString CloseQuestion = QStringLiteral("Fechar o turno MANHA?");

// Looks a control up by type and object name; qFatal ends the whole run rather than failing one
// row, so a renamed control is reported at once by name.
template <class T> T* Child(QWidget& form, const char* name) {
    T* child = form.findChild<T*>(QString::fromLatin1(name));
    if (!child)
        qFatal("control %s not found", name);
    return child;
}

// Types into the line edits of the three editable combos one key at a time, as a user would; a
// null QString types nothing and leaves that field blank.
void Fill(QWidget& form, const QString& presidente, const QString& mesario, const QString& turno) {
    QTest::keyClicks(Child<QComboBox>(form, "ComboBoxPRESIDENTE")->lineEdit(), presidente);
    QTest::keyClicks(Child<QComboBox>(form, "ComboBoxMESARIO")->lineEdit(), mesario);
    QTest::keyClicks(Child<QComboBox>(form, "ComboBoxTURNO")->lineEdit(), turno);
}

// Entries of a combo in their current order, for comparing with the sorted lists the form should
// load.
QStringList Items(const QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

} // namespace

// Each test gets a fresh installation and database; the _data slots add one row per database
// engine, or per engine and case.
class TestShiftWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        // Set before any form is built, because the form fills its opening picker from the clock
        // at construction.
        Clock::SetNowForTests([] { return Shown; });
    }
    // The empty function clears the clock pinned in init, so it does not carry over to the next
    // test.
    void cleanup() { Clock::SetNowForTests({}); }

    void newShiftIsOpenedAndStored_data() { TestEngines::AddEngineRows(); }
    // Lowercase input must come back uppercase in the table, in a single row whose STATUS is
    // ABERTO, and the form hides itself after the success notice.
    void newShiftIsOpenedAndStored() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        DialogRecorder dialogs;
        TFormCadastroTurno form(nullptr, 0, true);
        QCOMPARE(form.windowTitle(), QStringLiteral("Cadastro de Turno"));
        QCOMPARE(TFormsConfigure::BorderStyleOf(&form), TBorderStyle::ToolWindow);
        // isVisible reports false for every child until the window is shown, so the visibility
        // checks below only mean something after show.
        form.show();
        QVERIFY(!Child<QPushButton>(form, "BitBtnSalvar")->isVisible());
        QVERIFY(!Child<QPushButton>(form, "BitBtnFechar")->isVisible());
        QVERIFY(!Child<QDateTimeEdit>(form, "DateTimePickerFECHAMENTO")->isVisible());
        QVERIFY(!Child<QLabel>(form, "LabelFECHAMENTO")->isVisible());
        QVERIFY(Child<QPushButton>(form, "BitBtnAbrir")->isVisible());
        // The opening picker holds the pinned clock time, seconds included.
        QCOMPARE(Child<QDateTimeEdit>(form, "DateTimePickerABERTURA")->dateTime(), Shown);
        // The period list is fixed and ordered MANHA, TARDE, NOITE, not read from the database.
        QCOMPARE(Items(Child<QComboBox>(form, "ComboBoxTURNO")),
                 (QStringList{QStringLiteral("MANHA"), QStringLiteral("TARDE"),
                              QStringLiteral("NOITE")}));
        // Refreshing the controls must not change the new-shift layout.
        form.UpdateControls();
        QVERIFY(Child<QPushButton>(form, "BitBtnAbrir")->isVisible());

        Fill(form, QStringLiteral("ana lima"), QStringLiteral("bruno"), QStringLiteral("tarde"));
        // The clock moves on before the click, yet the stored opening time below must still be
        // Shown: the form saves the picker's value, not the time of the click.
        Clock::SetNowForTests([] { return Clicked; });
        QTest::mouseClick(Child<QPushButton>(form, "BitBtnAbrir"), Qt::LeftButton);

        // Exactly one dialog, the success notice; opening asks no question.
        QCOMPARE(dialogs.Texts(), QStringList{QStringLiteral("Turno está Aberto.")});
        QVERIFY(!form.isVisible());
        const DataSet rows = db.Select(QStringLiteral("select * from turno"));
        QCOMPARE(rows.RecordCount(), 1);
        QCOMPARE(rows.Value(0, QStringLiteral("PRESIDENTE")).toString(),
                 QStringLiteral("ANA LIMA"));
        QCOMPARE(rows.Value(0, QStringLiteral("MESARIO")).toString(), QStringLiteral("BRUNO"));
        QCOMPARE(rows.Value(0, QStringLiteral("TURNO")).toString(), QStringLiteral("TARDE"));
        QCOMPARE(rows.Value(0, QStringLiteral("STATUS")).toString(), QStringLiteral("ABERTO"));
        // The opening time shown, not the click's; the closing time holds it until the close.
        QCOMPARE(rows.Value(0, QStringLiteral("ABERTURA")).toString(),
                 QStringLiteral("2023-03-14 07:30:05"));
        QCOMPARE(rows.Value(0, QStringLiteral("FECHAMENTO")).toString(),
                 QStringLiteral("2023-03-14 07:30:05"));
    }

    // Nothing is set or announced before the fields are checked; nothing is stored.
    void emptyFieldStopsTheOpening_data() {
        // Columns: the engine, the three field values, and the object name of the combo that
        // should take the focus.
        QTest::addColumn<DbEngine>("engine");
        QTest::addColumn<QString>("presidente");
        QTest::addColumn<QString>("mesario");
        QTest::addColumn<QString>("turno");
        QTest::addColumn<QString>("focused");
        // Three rows per engine, each with exactly one field left as a null QString, which types
        // nothing.
        for (DbEngine engine : TestEngines::All()) {
            QTest::newRow(TestEngines::RowName(engine, QStringLiteral("presidente")))
                << engine << QString() << QStringLiteral("BRUNO") << QStringLiteral("MANHA")
                << QStringLiteral("ComboBoxPRESIDENTE");
            QTest::newRow(TestEngines::RowName(engine, QStringLiteral("mesario")))
                << engine << QStringLiteral("ANA") << QString() << QStringLiteral("MANHA")
                << QStringLiteral("ComboBoxMESARIO");
            QTest::newRow(TestEngines::RowName(engine, QStringLiteral("periodo")))
                << engine << QStringLiteral("ANA") << QStringLiteral("BRUNO") << QString()
                << QStringLiteral("ComboBoxTURNO");
        }
    }
    // Whichever field is blank, a single warning is shown, focus moves to that combo, and the form
    // stays open with Abrir still offered.
    void emptyFieldStopsTheOpening() {
        QFETCH(DbEngine, engine);
        QFETCH(QString, presidente);
        QFETCH(QString, mesario);
        QFETCH(QString, turno);
        QFETCH(QString, focused);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        DialogRecorder dialogs;
        TFormCadastroTurno form(nullptr, 0, true);
        form.show();
        // Waits until the window is active, because hasFocus is only true for a widget in the
        // active window.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        Fill(form, presidente, mesario, turno);
        QTest::mouseClick(Child<QPushButton>(form, "BitBtnAbrir"), Qt::LeftButton);
        QCOMPARE(dialogs.Texts(), QStringList{QStringLiteral("Campo não pode estar vazio")});
        QCOMPARE(dialogs.Dialogs().first().kind, DialogKind::Warning);
        QVERIFY(form.findChild<QComboBox*>(focused)->hasFocus());
        QCOMPARE(Child<QLineEdit>(form, "EditSTATUS")->text(), QString());
        form.UpdateControls();
        QVERIFY(Child<QPushButton>(form, "BitBtnAbrir")->isVisible());
        QVERIFY(form.isVisible());
        // Counted in the table itself, so a row written and then hidden by the form would still be
        // caught.
        QCOMPARE(db.Count(QStringLiteral("turno")), 0);
    }

    // A shift opened at another station meanwhile: this one is not stored and not announced.
    void secondOpenShiftIsRefused_data() { TestEngines::AddEngineRows(); }
    // The open shift is added after the form is shown, so the form could not have seen it while
    // being built; the check must happen at the click.
    void secondOpenShiftIsRefused() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        DialogRecorder dialogs;
        TFormCadastroTurno form(nullptr, 0, true);
        form.show();
        AddShift(db, QStringLiteral("ABERTO"));
        Fill(form, QStringLiteral("ANA"), QStringLiteral("BRUNO"), QStringLiteral("MANHA"));
        QTest::mouseClick(Child<QPushButton>(form, "BitBtnAbrir"), Qt::LeftButton);
        // The error is compared on its own, so an Information notice raised as well would not hide
        // inside this comparison.
        QCOMPARE(dialogs.Texts(DialogKind::Error),
                 QStringList{QStringLiteral("Já existe um turno aberto. Feche-o antes de abrir "
                                            "outro.")});
        QVERIFY(dialogs.Texts(DialogKind::Information).isEmpty());
        QCOMPARE(Child<QLineEdit>(form, "EditSTATUS")->text(), QString());
        QVERIFY(form.isVisible());
        // Only the shift added by AddShift remains.
        QCOMPARE(db.Count(QStringLiteral("turno")), 1);
    }

    void openShiftIsClosed_data() { TestEngines::AddEngineRows(); }
    // Two shifts are seeded, closed then open; the form loads id 2 with the flag false and closes
    // only that one.
    void openShiftIsClosed() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        AddShift(db, QStringLiteral("FECHADO"));
        AddShift(db, QStringLiteral("ABERTO"));
        DialogRecorder dialogs;
        TFormCadastroTurno form(nullptr, 2, false);
        form.show();
        QCOMPARE(Child<QLineEdit>(form, "EditID")->text(), QStringLiteral("2"));
        QCOMPARE(Child<QLineEdit>(form, "EditSTATUS")->text(), QStringLiteral("ABERTO"));
        QCOMPARE(Child<QComboBox>(form, "ComboBoxPRESIDENTE")->currentText(),
                 QStringLiteral("ANA"));
        // AddShift stores the opening at 07:30 with zero seconds, unlike the Shown clock, so the
        // value must come from the row.
        QCOMPARE(Child<QDateTimeEdit>(form, "DateTimePickerABERTURA")->dateTime(),
                 QDateTime(QDate(2023, 3, 14), QTime(7, 30)));
        form.UpdateControls();
        QVERIFY(!Child<QPushButton>(form, "BitBtnAbrir")->isVisible());
        QVERIFY(Child<QPushButton>(form, "BitBtnFechar")->isVisible());
        // In an open shift Abrir is hidden and Fechar shown, yet the MESARIO combo stays editable.
        QVERIFY(Child<QComboBox>(form, "ComboBoxMESARIO")->isEnabled());

        Clock::SetNowForTests([] { return Clicked; });
        // Queues a yes answer before the click; the closing time stored must then be Clicked, not
        // the time the form was built.
        dialogs.ExpectQuestion(CloseQuestion, true);
        QTest::mouseClick(Child<QPushButton>(form, "BitBtnFechar"), Qt::LeftButton);
        QCOMPARE(dialogs.Texts(),
                 QStringList({CloseQuestion, QStringLiteral("Turno está Fechado.")}));
        QVERIFY(!form.isVisible());
        // Ordered by ID: index 1 is the shift the form closed, index 0 the shift seeded as closed.
        const DataSet rows = db.Select(QStringLiteral("select * from turno order by ID"));
        QCOMPARE(rows.Value(1, QStringLiteral("STATUS")).toString(), QStringLiteral("FECHADO"));
        QCOMPARE(rows.Value(1, QStringLiteral("FECHAMENTO")).toString(),
                 QStringLiteral("2023-03-14 12:15:45"));
        // Closing does not rewrite the opening time.
        QCOMPARE(rows.Value(1, QStringLiteral("ABERTURA")).toString(),
                 QStringLiteral("2023-03-14 07:30:00"));
        // The other shift is untouched.
        QCOMPARE(rows.Value(0, QStringLiteral("STATUS")).toString(), QStringLiteral("FECHADO"));
        QCOMPARE(rows.Value(0, QStringLiteral("FECHAMENTO")).toString(),
                 QStringLiteral("2023-03-14 07:30:00"));
    }

    // After "Fechar" the file no longer keeps the order of the votes in its pages.
    void closeLeavesTheFileRebuilt() {
        // SQLite only: PageLayout reads the database file's pages by name.
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        AddShift(db, QStringLiteral("ABERTO"));
        // 100 votes are written out of key order; the check after it proves the setup did scatter
        // the pages, so the empty result after the close is caused by the close.
        AddVotesOutOfOrder(db, 100);
        QVERIFY(!PageLayout::OutOfKeyOrder(db.Name()).isEmpty());
        DialogRecorder dialogs;
        TFormCadastroTurno form(nullptr, 1, false);
        form.show();
        form.UpdateControls();
        dialogs.ExpectQuestion(CloseQuestion, true);
        QTest::mouseClick(Child<QPushButton>(form, "BitBtnFechar"), Qt::LeftButton);
        QCOMPARE(dialogs.Texts(),
                 QStringList({CloseQuestion, QStringLiteral("Turno está Fechado.")}));
        // An empty list: no page is left out of key order after the close.
        QCOMPARE(PageLayout::OutOfKeyOrder(db.Name()), QStringList());
    }

    // Closing asks first; "Não" (what Enter chooses) leaves the shift open and the window as it
    // was.
    void closeRefusedKeepsTheShiftOpen_data() { TestEngines::AddEngineRows(); }
    // The No answer is queued before the form is built; after it the table, the status field and
    // the hidden closing picker are all as before.
    void closeRefusedKeepsTheShiftOpen() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        AddShift(db, QStringLiteral("ABERTO"));
        DialogRecorder dialogs;
        dialogs.ExpectQuestion(CloseQuestion, false);
        TFormCadastroTurno form(nullptr, 1, false);
        form.show();
        form.UpdateControls();
        QTest::mouseClick(Child<QPushButton>(form, "BitBtnFechar"), Qt::LeftButton);
        QCOMPARE(dialogs.Texts(), QStringList{CloseQuestion});
        // The question's default answer is checked apart from the answer the recorder gave.
        QCOMPARE(dialogs.Dialogs().first().defaultAnswer, ModalResult::No);
        QCOMPARE(db.Select(QStringLiteral("select STATUS from turno")).FieldByName("STATUS"),
                 QStringLiteral("ABERTO"));
        QCOMPARE(Child<QLineEdit>(form, "EditSTATUS")->text(), QStringLiteral("ABERTO"));
        QVERIFY(!Child<QDateTimeEdit>(form, "DateTimePickerFECHAMENTO")->isVisible());
        QVERIFY(form.isVisible());
    }

    // The store fails: no "Turno está Fechado.", and the window shows the shift still open.
    void failedCloseIsNotAnnounced_data() { TestEngines::AddEngineRows(); }
    // The table is dropped after the form has loaded the shift, so the close fails while the form
    // still holds the open shift.
    void failedCloseIsNotAnnounced() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        AddShift(db, QStringLiteral("ABERTO"));
        DialogRecorder dialogs;
        TFormCadastroTurno form(nullptr, 1, false);
        form.show();
        db.Exec(QStringLiteral("drop table turno"));
        dialogs.ExpectQuestion(CloseQuestion, true);
        QTest::mouseClick(Child<QPushButton>(form, "BitBtnFechar"), Qt::LeftButton);
        QVERIFY(dialogs.Texts(DialogKind::Information).isEmpty());
        // Exactly one error, compared only on its first line, since the engine's message that
        // follows differs by engine.
        QCOMPARE(dialogs.Texts(DialogKind::Error).size(), 1);
        QVERIFY(dialogs.Texts(DialogKind::Error)
                    .first()
                    .startsWith(QStringLiteral("Não foi possível salvar o registro\n")));
        QCOMPARE(Child<QLineEdit>(form, "EditSTATUS")->text(), QStringLiteral("ABERTO"));
        QVERIFY(!Child<QDateTimeEdit>(form, "DateTimePickerFECHAMENTO")->isVisible());
        QVERIFY(form.isVisible());
    }

    void closedShiftIsOnlyShown_data() { TestEngines::AddEngineRows(); }
    // A closed shift is only shown: no action button, the closing label and picker visible with
    // the row's value, and every input disabled.
    void closedShiftIsOnlyShown() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        AddShift(db, QStringLiteral("FECHADO"));
        // A closing time of 18:00 that no other step produces, so the picker's value can only come
        // from this row.
        db.Exec(QStringLiteral("update turno set FECHAMENTO = '2023-03-14 18:00:00'"));
        TFormCadastroTurno form(nullptr, 1, false);
        form.show();
        form.UpdateControls();
        QVERIFY(!Child<QPushButton>(form, "BitBtnAbrir")->isVisible());
        QVERIFY(!Child<QPushButton>(form, "BitBtnFechar")->isVisible());
        QVERIFY(Child<QLabel>(form, "LabelFECHAMENTO")->isVisible());
        QCOMPARE(Child<QLabel>(form, "LabelFECHAMENTO")->text(),
                 QStringLiteral("Data / Hora Fechamento"));
        QDateTimeEdit* closing = Child<QDateTimeEdit>(form, "DateTimePickerFECHAMENTO");
        QVERIFY(closing->isVisible());
        QCOMPARE(closing->dateTime(), QDateTime(QDate(2023, 3, 14), QTime(18, 0)));
        // QVERIFY2 names the control that is still enabled.
        for (const char* name : {"ComboBoxPRESIDENTE", "ComboBoxMESARIO", "ComboBoxTURNO",
                                 "DateTimePickerABERTURA", "DateTimePickerFECHAMENTO"})
            QVERIFY2(!Child<QWidget>(form, name)->isEnabled(), name);
    }

    void officerListsAreFilteredAndSorted_data() { TestEngines::AddEngineRows(); }
    // Seven officers in mixed order with both roles, one empty name and one with an apostrophe;
    // each combo must list only its own role, sorted, without the empty name.
    void officerListsAreFilteredAndSorted() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        AddOfficer(db, QStringLiteral("ZULEICA"), QStringLiteral("PRESIDENTE"));
        AddOfficer(db, QStringLiteral("MARCOS"), QStringLiteral("MESARIO"));
        AddOfficer(db, QStringLiteral("BEATRIZ"), QStringLiteral("PRESIDENTE"));
        AddOfficer(db, QStringLiteral("ANTONIO"), QStringLiteral("MESARIO"));
        AddOfficer(db, QString(), QStringLiteral("PRESIDENTE"));
        AddOfficer(db, QStringLiteral("CARLA"), QStringLiteral("PRESIDENTE"));
        AddOfficer(db, QStringLiteral("O'HARA"), QStringLiteral("MESARIO"));
        DialogRecorder dialogs;
        TFormCadastroTurno form(nullptr, 0, true);
        form.show();
        auto* presidente = Child<QComboBox>(form, "ComboBoxPRESIDENTE");
        auto* mesario = Child<QComboBox>(form, "ComboBoxMESARIO");
        // Typing does not filter the list, and the text is kept in uppercase: BEAT after typing
        // beat.
        QTest::keyClicks(presidente->lineEdit(), QStringLiteral("beat"));
        // The list is read when the popup opens; opening and closing it at once is enough to load
        // it.
        presidente->showPopup();
        presidente->hidePopup();
        QCOMPARE(Items(presidente), (QStringList{QStringLiteral("BEATRIZ"), QStringLiteral("CARLA"),
                                                 QStringLiteral("ZULEICA")}));
        // What was typed stays.
        QCOMPARE(presidente->currentText(), QStringLiteral("BEAT"));
        mesario->showPopup();
        mesario->hidePopup();
        QCOMPARE(Items(mesario), (QStringList{QStringLiteral("ANTONIO"), QStringLiteral("MARCOS"),
                                              QStringLiteral("O'HARA")}));
        // Loading the list does not select an item.
        QCOMPARE(mesario->currentText(), QString());
        // Dropping down again reads the table afresh, without doubling the list.
        AddOfficer(db, QStringLiteral("ALICE"), QStringLiteral("PRESIDENTE"));
        // ALICE, added after the first load, must appear, and the three earlier names only once
        // each.
        presidente->showPopup();
        presidente->hidePopup();
        QCOMPARE(Items(presidente),
                 (QStringList{QStringLiteral("ALICE"), QStringLiteral("BEATRIZ"),
                              QStringLiteral("CARLA"), QStringLiteral("ZULEICA")}));
        // No dialog across all the loads.
        QVERIFY(dialogs.Texts().isEmpty());
    }

    // A list that cannot be read is reported once; the list and what was typed stay.
    void officerListReadErrorIsShown() {
        // SQLite only; the officers table is renamed after a first load that fills the list.
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        AddOfficer(db, QStringLiteral("BEATRIZ"), QStringLiteral("PRESIDENTE"));
        DialogRecorder dialogs;
        TFormCadastroTurno form(nullptr, 0, true);
        form.show();
        auto* presidente = Child<QComboBox>(form, "ComboBoxPRESIDENTE");
        presidente->showPopup();
        presidente->hidePopup();
        QCOMPARE(Items(presidente), QStringList{QStringLiteral("BEATRIZ")});

        // Renamed under the open form, so the next drop-down read fails.
        db.Exec(QStringLiteral("alter table mesario rename to mesario_fora"));
        QTest::keyClicks(presidente->lineEdit(), QStringLiteral("bea"));
        presidente->showPopup();
        presidente->hidePopup();
        // One Plain dialog whose text starts with the connection line and carries the engine's
        // words naming the missing table.
        QCOMPARE(dialogs.Dialogs().size(), 1);
        QCOMPARE(dialogs.Dialogs().first().kind, DialogKind::Plain);
        const QString text = dialogs.Texts().first();
        QVERIFY2(text.startsWith(QStringLiteral("Sem conexão com banco de dados\n")),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("mesario")), qPrintable(text));
        QCOMPARE(Items(presidente), QStringList{QStringLiteral("BEATRIZ")});
        QCOMPARE(presidente->currentText(), QStringLiteral("BEA"));
    }
};

// QTEST_MAIN creates the application and runs every private slot as a test, with init before and
// cleanup after each one.
QTEST_MAIN(TestShiftWindow)
#include "tst_shiftwindow.moc"
