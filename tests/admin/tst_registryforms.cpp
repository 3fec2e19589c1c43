/*
 * Drives the voter, poll-worker, slate and school registry dialogs through Qt Test as a user
 * would, and checks what they show, refuse and store. Each test builds its own temporary
 * installation and test database, then opens a dialog through OpenRegistry. It types into fields
 * found by object name, presses the save button, and reads back the recorded message boxes and the
 * stored rows through Row, Count and Stored. RequiredOf lists each window's required fields with a
 * sample value apiece; several tests fill them in that order, so the order must match the order in
 * which the dialogs check them. Most data-driven tests repeat their rows for each database engine
 * that TestEngines lists, and cleanup clears the clock override after every test function.
 */
#include "admin/registry/FormCadastroChapas.h"
#include "admin/registry/FormCadastroEleitores.h"
#include "admin/registry/FormCadastroEscola.h"
#include "admin/registry/FormCadastroMesario.h"
#include "core/AppInfo.h"
#include "core/Clock.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/FileMode.h"
#include "tests/support/ModalRecorder.h"
#include "tests/support/TempInstallation.h"
#include "tests/support/TestDatabase.h"
#include "widgets/ControlColors.h"
#include "widgets/FieldsConfigure.h"
#include "widgets/SystemColors.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>
#include <memory>
#include <sys/stat.h>

namespace {

// Exact message texts the dialogs show; the tests compare whole strings, so any change of wording
// in the dialogs must be made here too.
const QString EmptyField = QStringLiteral("Campo não pode estar vazio");
const QString NaoRealizou = QStringLiteral("Não foi possível realizar essa consulta");
const QString NotSaved = QStringLiteral("Não foi possível salvar o registro");
const QString NotLoaded = QStringLiteral("Não foi possível obter os registros do DataSource");
const QString NeedsSlate = QStringLiteral("Precisa digitar um nome e o número da chapa!");

// Builds the dialog for a window key with no parent, the record id and the insert flag. Any key
// other than the three named ones, "escola" included, falls through to the school dialog.
std::unique_ptr<QDialog> OpenRegistry(const QString& window, qint32 id, bool insert) {
    if (window == QLatin1String("eleitores"))
        return std::make_unique<TFormCadastroEleitores>(nullptr, id, insert);
    if (window == QLatin1String("mesario"))
        return std::make_unique<TFormCadastroMesario>(nullptr, id, insert);
    if (window == QLatin1String("chapas"))
        return std::make_unique<TFormCadastroChapas>(nullptr, id, insert);
    return std::make_unique<TFormCadastroEscola>(nullptr, id, insert);
}

// Only the school window stores under a table whose name differs from its key; every other key is
// already its table name, e.g. "chapas" stays "chapas".
QString TableOf(const QString& window) {
    return window == QLatin1String("escola") ? QStringLiteral("instituicao") : window;
}

// Finds a descendant by type and object name. The callers dereference the result at once, so every
// name passed in must exist in the dialog with that type.
template <class T> T* Child(const QObject* parent, const QString& name) {
    return parent->findChild<T*>(name);
}

// Untyped lookup, used where the field may be a line edit or a combo box.
QWidget* Field(const QObject* window, const QString& name) {
    return Child<QWidget>(window, name);
}

// Types text as key presses, accented letters included (keyClicks takes ASCII only).
void TypeKeys(QWidget* widget, const QString& text) {
    // Sends one click event per character with no key code, so each character arrives as typed
    // text and the widget applies its own input rules. The typing test checks those rules: case
    // conversion and length limits.
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// Types into a field as a user would; a read-only choice is picked from its list.
void Type(QWidget* field, const QString& text) {
    // An editable combo takes the key presses through its line edit. A read-only combo cannot take
    // typing, so the item is picked by its text instead; a text that is not in the list makes
    // findText return -1, which leaves the combo with nothing selected.
    if (auto* combo = qobject_cast<QComboBox*>(field)) {
        if (combo->isEditable())
            TypeKeys(combo->lineEdit(), text);
        else
            combo->setCurrentIndex(combo->findText(text));
        return;
    }
    // Every other field gets the key presses directly.
    TypeKeys(field, text);
}

// Precondition: any field that is not a combo box is a QLineEdit, because the cast below is
// unchecked.
QString TextOf(const QWidget* field) {
    if (const auto* combo = qobject_cast<const QComboBox*>(field))
        return combo->currentText();
    return static_cast<const QLineEdit*>(field)->text();
}

// Clicks the dialog's save button; the tests check the outcome right after this call returns.
void Save(const QObject* window) {
    Child<QPushButton>(window, QStringLiteral("BitBtnSalvar"))->click();
}

// Used by the tests that later check which widget has focus or whether the window stayed visible.
// A failing QVERIFY here returns only from this helper, so the calling test goes on after the
// failure is recorded.
void ShowActive(QWidget* window) {
    window->show();
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
}

// A column read back as the text the programs wrote, whatever type the engine gives it.
QString Stored(const QVariant& value) {
    // Datetime and date columns are formatted to the text layout that the expectations use; every
    // other type goes through QVariant::toString.
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    return value.toString();
}

// Reads a table as a single row keyed by column name, with each value passed through Stored. The
// where text is appended as is, so it must start with a space. With zero rows or more than one row
// the map stays empty, so every later value() is an invalid QVariant that reads as empty text.
QVariantMap Row(TestDatabase& db, const QString& table, const QString& where = QString()) {
    const DataSet rows = db.Select(QStringLiteral("select * from ") + table + where);
    QVariantMap row;
    if (rows.RecordCount() != 1)
        return row;
    for (const QString& field : rows.FieldNames())
        row.insert(field, Stored(rows.Value(0, field)));
    return row;
}

// Inserts a voter straight into the table with the digit fixed at "5". This seeds the voters that
// the dialogs later look up or clash with, without going through a dialog.
void AddVoter(TestDatabase& db, const QString& serie, const QString& nome, const QString& ra,
              const QString& votou) {
    db.Exec(QStringLiteral("insert into eleitores (SERIE, NOME, RA, DIGITO, VOTOU) "
                           "values (:SERIE, :NOME, :RA, '5', :VOTOU)"),
            {{QStringLiteral("SERIE"), serie},
             {QStringLiteral("NOME"), nome},
             {QStringLiteral("RA"), ra},
             {QStringLiteral("VOTOU"), votou}});
}

// Highest ID in the table, as text. It is called right after a single insert to learn the new
// record's id.
QString LastId(TestDatabase& db, const QString& table) {
    return db.Select(QStringLiteral("select max(ID) as ID from ") + table)
        .Value(0, QStringLiteral("ID"))
        .toString();
}

// Required fields of each window, in the order they are checked, and a value for each.
struct Required {
    // fields and values are parallel lists: values.at(i) is what gets typed into fields.at(i).
    QStringList fields;
    QStringList values;
};

// The field order is the order in which each window checks its fields. requiredFields relies on
// it: after filling the first n fields, field n must be the one refused. The school's last field
// is the phone mask, which schoolPhoneAndDate leaves out by filling all fields but the last.
Required RequiredOf(const QString& window) {
    if (window == QLatin1String("eleitores"))
        return {{"ComboBoxSERIE", "EditNOME", "EditRA", "EditDIGITO"}, {"3a", "ana", "123", "4"}};
    if (window == QLatin1String("mesario"))
        return {{"ComboBoxNOME", "ComboBoxFUNCAO"}, {"ana", "PRESIDENTE"}};
    if (window == QLatin1String("chapas"))
        return {{"EditDESCRICAO", "EditNUMERO"}, {"azul", "12"}};
    // Any other key, "escola" included, gets the school fields.
    return {{"EditNOME", "EditTITULO", "EditCIDADE", "ComboBoxUF", "EditRESPONSAVEL", "EditEMAIL",
             "MaskEditTELEFONE"},
            {"escola sol", "gremio", "campinas", "sp", "rita", "sol@escola.br", "19987654321"}};
}

// A solid 64×64 picture in the given colour, so that copied files can be told apart by their
// bytes.
QImage Picture(const QColor& color) {
    QImage picture(64, 64, QImage::Format_ARGB32);
    picture.fill(color);
    return picture;
}

// The whole contents of a file, or an empty array when it cannot be opened. Two missing files
// therefore compare as equal.
QByteArray Bytes(const QString& file) {
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// A picture counts as shown when the label Image1 holds a non-null pixmap.
bool HasPicture(const QObject* window) {
    const QPixmap shown = Child<QLabel>(window, QStringLiteral("Image1"))->pixmap();
    return !shown.isNull();
}

} // namespace

// Qt Test runs each private slot as a test function; a slot with the same name plus _data supplies
// its rows.
class TestRegistryForms : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Test mode moves the standard paths to test locations, so the tests do not touch the user's
    // own folders. The application title is set once, before any dialog is built.
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        AppInfo::SetApplicationTitle(QStringLiteral("Tolvek"));
    }

    // Runs after each test function and removes any fixed time, so a clock set by
    // schoolPhoneAndDate cannot leak into later tests.
    void cleanup() { Clock::SetNowForTests({}); }

    // One row per window: its key, the expected title, the fixed size, and an "objectName=caption"
    // pair for each field.
    void looks_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QSize>("size");
        // Each field with the caption over it.
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("eleitores")
            << "eleitores"
            << "Cadastro de Eleitores" << QSize(435, 271)
            << QStringList{"EditID=ID", "ComboBoxSERIE=Cargo - Série / Turma",
                           "EditNOME=Nome do Eleitor", "EditRA=RA / RG", "EditDIGITO=Dígito"};
        QTest::newRow("mesario") << "mesario"
                                 << "Cadastro de Presidente / Mesários" << QSize(434, 285)
                                 << QStringList{"EditID=ID", "ComboBoxNOME=Nome do Eleitor",
                                                "EditRA=RA / RG", "EditSERIE=Cargo - Série / Turma",
                                                "ComboBoxFUNCAO=Função"};
        QTest::newRow("chapas") << "chapas"
                                << "Cadastro Chapas / Candidatos" << QSize(424, 446)
                                << QStringList{"EditID=ID", "EditDESCRICAO=Descrição",
                                               "EditNUMERO=Número"};
        QTest::newRow("escola") << "escola"
                                << "Cadastro da Instituição" << QSize(443, 447)
                                << QStringList{"EditID=ID",         "EditNOME=Nome instituição",
                                               "EditTITULO=Título", "EditCIDADE=Cidade",
                                               "ComboBoxUF=UF",     "EditRESPONSAVEL=Responsável",
                                               "EditEMAIL=E-mail",  "MaskEditTELEFONE=Telefone"};
    }

    // A new record opens with every field empty, the ID field among them, and disabled.
    void looks() {
        QFETCH(QString, window);
        QFETCH(QString, caption);
        QFETCH(QSize, size);
        QFETCH(QStringList, captions);
        // Each test gets its own temporary installation and database, so no rows carry over
        // between tests.
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        // Created before the dialog, so any message shown while the dialog is being built is
        // recorded too.
        DialogRecorder dialogs;
        // Id 0 with insert set opens a new, empty record.
        const auto form = OpenRegistry(window, 0, true);
        QCOMPARE(form->windowTitle(), caption);
        QCOMPARE(form->size(), size);
        // For each pair, the caption is taken from the label whose buddy is that field. If no
        // label has it as buddy, the caption stays empty and the comparison fails with the field
        // name in view.
        for (const QString& pair : captions) {
            const QString field = pair.section(QLatin1Char('='), 0, 0);
            QString shown;
            for (const QLabel* label : form->findChildren<QLabel*>()) {
                if (label->buddy() == Field(form.get(), field))
                    shown = label->text();
            }
            // Comparing the rebuilt "name=caption" string puts the field name into the failure
            // message.
            QCOMPARE(field + QLatin1Char('=') + shown, pair);
        }
        auto* id = Child<QLineEdit>(form.get(), QStringLiteral("EditID"));
        QVERIFY(!id->isEnabled());
        QCOMPARE(id->text(), QString());
        // Every required field must start empty; the field name is the failure message.
        for (const QString& name : RequiredOf(window).fields)
            QVERIFY2(TFieldsConfigure::IsEmpty(Field(form.get(), name)), qPrintable(name));
        // Opening a new record must not show any message.
        QVERIFY(dialogs.Texts().isEmpty());
    }

    void lists() {
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        // Collects the item texts of the named combo in list order.
        const auto items = [](const QObject* form, const char* name) {
            QStringList texts;
            const auto* combo = Child<QComboBox>(form, QString::fromLatin1(name));
            for (int i = 0; i < combo->count(); ++i)
                texts << combo->itemText(i);
            return texts;
        };
        TFormCadastroEleitores voter(nullptr, 0, true);
        const QStringList series = items(&voter, "ComboBoxSERIE");
        // Forty class entries, checked by their first nine items, their last seven (indexes 33 to
        // 39) and two entries that must be absent, rather than item by item.
        QCOMPARE(series.size(), 40);
        QCOMPARE(series.mid(0, 9),
                 (QStringList{"1A", "1B", "1C", "1D", "1E", "1F", "1G", "1H", "2A"}));
        QCOMPARE(series.mid(33), (QStringList{"9A", "9B", "9C", "9D", "9E", "PF", "FU"}));
        QVERIFY(!series.contains(QStringLiteral("4A")) && !series.contains(QStringLiteral("5A")));
        TFormCadastroEscola school(nullptr, 0, true);
        const QStringList units = items(&school, "ComboBoxUF");
        // 27 state entries; sorting a copy and comparing it with the original shows the list is
        // already in alphabetical order, from AC to TO.
        QCOMPARE(units.size(), 27);
        QStringList sorted = units;
        sorted.sort();
        QCOMPARE(units, sorted);
        QCOMPARE(units.first(), QStringLiteral("AC"));
        QCOMPARE(units.last(), QStringLiteral("TO"));
        TFormCadastroMesario officer(nullptr, 0, true);
        QCOMPARE(items(&officer, "ComboBoxFUNCAO"), (QStringList{"MESARIO", "PRESIDENTE"}));
        // The function combo is read-only, so Type picks its items by text instead of typing them.
        QVERIFY(!Child<QComboBox>(&officer, QStringLiteral("ComboBoxFUNCAO"))->isEditable());
    }

    // The first empty required field, in the window's order, is refused, highlighted and
    // focused; nothing is stored and the window stays. With all filled, the record is stored.
    void requiredFields_data() {
        // For each window, one row for each number of leading required fields filled, from none to
        // all; e.g. the slate window, with two required fields, gets rows for 0, 1 and 2 filled.
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("filled");
        for (const char* window : {"eleitores", "mesario", "chapas", "escola"}) {
            const QString name = QString::fromLatin1(window);
            const int count = static_cast<int>(RequiredOf(name).fields.size());
            for (int filled = 0; filled <= count; ++filled)
                QTest::newRow(qPrintable(name + QStringLiteral(", %1 filled").arg(filled)))
                    << name << filled;
        }
    }

    void requiredFields() {
        QFETCH(QString, window);
        QFETCH(int, filled);
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        DialogRecorder dialogs;
        const auto form = OpenRegistry(window, 0, true);
        // Shown and active so that the refused field can take keyboard focus.
        ShowActive(form.get());
        const Required required = RequiredOf(window);
        // Fills only the first filled fields, in the order RequiredOf gives.
        for (int i = 0; i < filled; ++i)
            Type(Field(form.get(), required.fields.at(i)), required.values.at(i));
        Save(form.get());
        // With every field filled, the save must succeed without a message, store one row and
        // close the dialog as accepted.
        if (filled == required.fields.size()) {
            QVERIFY(dialogs.Texts().isEmpty());
            QCOMPARE(db.Count(TableOf(window)), 1);
            QCOMPARE(form->result(), int(QDialog::Accepted));
            QVERIFY(!form->isVisible());
            return;
        }
        // With n fields filled, index n is the first empty field and the one that must be refused;
        // e.g. two filled in the voter window leaves EditRA refused.
        QWidget* refused = Field(form.get(), required.fields.at(filled));
        QCOMPARE(dialogs.Texts(DialogKind::Warning), QStringList{EmptyField});
        QCOMPARE(dialogs.Texts().size(), 1);
        // When the refused widget forwards its focus to a proxy, the proxy is the widget expected
        // to hold focus.
        QCOMPARE(form->focusWidget(), refused->focusProxy() ? refused->focusProxy() : refused);
        // The highlight on the refused field is the system's info background colour.
        QCOMPARE(ControlColors::Color(refused), SystemColors::InfoBackground());
        QCOMPARE(db.Count(TableOf(window)), 0);
        QVERIFY(form->isVisible());
    }

    // Typed text turns upper case (the e-mail lower case) and stops at the field's limit.
    void typing_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // The long name has 35 characters and is expected upper-cased and cut to its first 30,
        // which checks a 30-character limit on every name field that uses it.
        const QString longName = QStringLiteral("maria aparecida dos santos silveira");
        const QString longUpper = longName.toUpper().left(30);
        // The class combo keeps two characters: "3ab" becomes "3A".
        QTest::newRow("voter class") << "eleitores"
                                     << "ComboBoxSERIE"
                                     << "3ab"
                                     << "3A";
        QTest::newRow("voter name") << "eleitores"
                                    << "EditNOME" << longName << longUpper;
        // The voter RA keeps 9 of the 12 characters typed, upper-cased: "AB1234567".
        QTest::newRow("voter RA") << "eleitores"
                                  << "EditRA"
                                  << "ab1234567890"
                                  << "AB1234567";
        // The digit keeps a single character.
        QTest::newRow("voter digit") << "eleitores"
                                     << "EditDIGITO"
                                     << "xy"
                                     << "X";
        QTest::newRow("officer name") << "mesario"
                                      << "ComboBoxNOME" << longName << longUpper;
        // The poll-worker RA keeps 12 of the 13 characters typed, more than the voter RA allows.
        QTest::newRow("officer RA") << "mesario"
                                    << "EditRA"
                                    << "rg12345678901"
                                    << "RG1234567890";
        // The poll worker's class keeps two characters, like the voter's class combo.
        QTest::newRow("officer class") << "mesario"
                                       << "EditSERIE"
                                       << "pfx"
                                       << "PF";
        QTest::newRow("slate name") << "chapas"
                                    << "EditDESCRICAO" << longName << longUpper;
        // The slate number keeps two characters: "123" becomes "12".
        QTest::newRow("slate number") << "chapas"
                                      << "EditNUMERO"
                                      << "123"
                                      << "12";
        QTest::newRow("school name") << "escola"
                                     << "EditNOME" << longName << longUpper;
        // Accented letters must be upper-cased as well, which is why typing goes through TypeKeys
        // rather than keyClicks.
        QTest::newRow("school title") << "escola"
                                      << "EditTITULO"
                                      << "grêmio"
                                      << "GRÊMIO";
        QTest::newRow("school city") << "escola"
                                     << "EditCIDADE"
                                     << "são paulo"
                                     << "SÃO PAULO";
        // The state combo keeps two characters, upper-cased.
        QTest::newRow("school state") << "escola"
                                      << "ComboBoxUF"
                                      << "spx"
                                      << "SP";
        QTest::newRow("school head") << "escola"
                                     << "EditRESPONSAVEL"
                                     << "rita"
                                     << "RITA";
        // The e-mail is the one field turned to lower case.
        QTest::newRow("school e-mail") << "escola"
                                       << "EditEMAIL"
                                       << "Direcao@Escola.GOV.br"
                                       << "direcao@escola.gov.br";
    }

    void typing() {
        QFETCH(QString, window);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        DialogRecorder dialogs;
        // Only the typed field is read; the form is never shown or saved.
        const auto form = OpenRegistry(window, 0, true);
        QWidget* input = Field(form.get(), field);
        Type(input, typed);
        QCOMPARE(TextOf(input), shown);
    }

    // A new voter has not voted; an edit changes the registration and keeps the voting mark: a
    // voter who voted stays "SIM".
    void voterEditKeepsVote_data() {
        // Every engine combined with every starting voting mark: "SIM", "LIBERADO" and "NAO".
        QTest::addColumn<DbEngine>("engine");
        QTest::addColumn<QString>("before");
        for (DbEngine engine : TestEngines::All()) {
            for (const char* before : {"SIM", "LIBERADO", "NAO"})
                QTest::newRow(TestEngines::RowName(engine, QString::fromLatin1(before)))
                    << engine << QString::fromLatin1(before);
        }
    }

    void voterEditKeepsVote() {
        QFETCH(DbEngine, engine);
        QFETCH(QString, before);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        DialogRecorder dialogs;
        {
            // Scoped so that the insert dialog is destroyed before the edit dialog opens.
            TFormCadastroEleitores form(nullptr, 0, true);
            Type(Field(&form, QStringLiteral("ComboBoxSERIE")), QStringLiteral("pf"));
            // An accented name with an apostrophe, so the quote must reach the database intact.
            Type(Field(&form, QStringLiteral("EditNOME")), QStringLiteral("josé d'ávila"));
            Type(Field(&form, QStringLiteral("EditRA")), QStringLiteral("12345"));
            Type(Field(&form, QStringLiteral("EditDIGITO")), QStringLiteral("x"));
            Save(&form);
            QCOMPARE(form.result(), int(QDialog::Accepted));
        }
        // The new voter's id, taken before the update so that the edit dialog can open that
        // record.
        const QString id = LastId(db, QStringLiteral("eleitores"));
        QVariantMap row = Row(db, QStringLiteral("eleitores"));
        QCOMPARE(row.value("SERIE").toString(), QStringLiteral("PF"));
        QCOMPARE(row.value("NOME").toString(), QStringLiteral("JOSÉ D'ÁVILA"));
        QCOMPARE(row.value("RA").toString(), QStringLiteral("12345"));
        QCOMPARE(row.value("DIGITO").toString(), QStringLiteral("X"));
        // A voter created through the dialog starts as "NAO".
        QCOMPARE(row.value("VOTOU").toString(), QStringLiteral("NAO"));

        // Sets the stored voting mark, without using the dialog, to the row's starting value.
        db.Exec(QStringLiteral("update eleitores set VOTOU = :V"), {{QStringLiteral("V"), before}});
        // Reopened in edit mode, the form must show the stored values, already upper-cased.
        TFormCadastroEleitores form(nullptr, id.toInt(), false);
        QCOMPARE(Child<QLineEdit>(&form, QStringLiteral("EditID"))->text(), id);
        QCOMPARE(TextOf(Field(&form, QStringLiteral("ComboBoxSERIE"))), QStringLiteral("PF"));
        QCOMPARE(TextOf(Field(&form, QStringLiteral("EditNOME"))), QStringLiteral("JOSÉ D'ÁVILA"));
        QCOMPARE(TextOf(Field(&form, QStringLiteral("EditRA"))), QStringLiteral("12345"));
        QCOMPARE(TextOf(Field(&form, QStringLiteral("EditDIGITO"))), QStringLiteral("X"));
        // Typing appends to the loaded name, so " s" gives "JOSÉ D'ÁVILA S".
        Type(Field(&form, QStringLiteral("EditNOME")), QStringLiteral(" s"));
        Save(&form);
        QCOMPARE(form.result(), int(QDialog::Accepted));
        // Still one row: an edit updates the record and does not insert a new one.
        QCOMPARE(db.Count(QStringLiteral("eleitores")), 1);
        row = Row(db, QStringLiteral("eleitores"));
        QCOMPARE(row.value("NOME").toString(), QStringLiteral("JOSÉ D'ÁVILA S"));
        QCOMPARE(row.value("VOTOU").toString(), before);
        QVERIFY(dialogs.Texts().isEmpty());
    }

    // Only a slate the booth can type and count is saved: one or two digits, a number of its
    // own, and no description the booth reads as its blank or null vote.
    void slateMustBeVotable_data() {
        QTest::addColumn<DbEngine>("engine");
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("descricao");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("focused");
        // Refusal text for any number that is not one or two digits from 0 to 9.
        const QString form = QStringLiteral("O número da chapa deve ter um ou dois algarismos de 0 "
                                            "a 9, como na urna.");
        for (DbEngine engine : TestEngines::All()) {
            TestEngines::NewRow(engine, "digit and letter") << "1a"
                                                            << "azul" << form << "EditNUMERO";
            TestEngines::NewRow(engine, "percent") << "%"
                                                   << "azul" << form << "EditNUMERO";
            TestEngines::NewRow(engine, "underscore") << "_"
                                                      << "azul" << form << "EditNUMERO";
            // A leading blank, so " 1" is refused even though it contains a digit.
            TestEngines::NewRow(engine, "blank") << " 1"
                                                 << "azul" << form << "EditNUMERO";
            // 12 clashes with the slate that the test stores before opening the dialog.
            TestEngines::NewRow(engine, "same number")
                << "12"
                << "azul"
                << "Já existe uma chapa com o número 12. Cada chapa precisa de "
                   "um número próprio."
                << "EditNUMERO";
            // The description is typed in lower case and the field upper-cases it, so "branco" is
            // refused under the name "BRANCO".
            TestEngines::NewRow(engine, "described BRANCO")
                << "34"
                << "branco"
                << "A descrição da chapa não pode ser \"BRANCO\": a urna "
                   "gravaria os votos dela como votos em branco."
                << "EditDESCRICAO";
            TestEngines::NewRow(engine, "described NULO")
                << "34"
                << "nulo"
                << "A descrição da chapa não pode ser \"NULO\": a urna "
                   "gravaria os votos dela como votos nulos."
                << "EditDESCRICAO";
            // An empty refusal marks a row that must be accepted; "00" is included, so a number
            // made only of zeros is valid.
            TestEngines::NewRow(engine, "two digits") << "34"
                                                      << "azul"
                                                      << ""
                                                      << "";
            TestEngines::NewRow(engine, "one digit") << "7"
                                                     << "azul"
                                                     << ""
                                                     << "";
            TestEngines::NewRow(engine, "zero zero") << "00"
                                                     << "azul"
                                                     << ""
                                                     << "";
        }
    }
    void slateMustBeVotable() {
        QFETCH(DbEngine, engine);
        QFETCH(QString, numero);
        QFETCH(QString, descricao);
        QFETCH(QString, refusal);
        QFETCH(QString, focused);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        // Stores slate 12, which the "same number" rows clash with.
        db.Exec(QStringLiteral("insert into chapas (DESCRICAO, NUMERO) values ('VERDE', '12')"));
        DialogRecorder dialogs;
        TFormCadastroChapas form(nullptr, 0, true);
        ShowActive(&form);
        Type(Field(&form, QStringLiteral("EditDESCRICAO")), descricao);
        Type(Field(&form, QStringLiteral("EditNUMERO")), numero);
        Save(&form);
        // Accepted rows leave two slates: the one stored first and the new one.
        if (refusal.isEmpty()) {
            QVERIFY(dialogs.Texts().isEmpty());
            QCOMPARE(form.result(), int(QDialog::Accepted));
            QCOMPARE(db.Count(QStringLiteral("chapas")), 2);
            return;
        }
        // Refused rows show exactly that warning, store nothing, keep the window open and focus
        // the field at fault.
        QCOMPARE(dialogs.Texts(DialogKind::Warning), QStringList{refusal});
        QCOMPARE(db.Count(QStringLiteral("chapas")), 1);
        QVERIFY(form.isVisible());
        QCOMPARE(form.focusWidget(), Field(&form, focused));

        // The slate itself may keep its number when edited.
        const int id = LastId(db, QStringLiteral("chapas")).toInt();
        // After a refusal only the first slate exists, so LastId gives its id. Clearing the
        // recorder lets the edit below be checked for silence on its own.
        dialogs.Clear();
        // Reopening that slate and saving it unchanged must succeed, so a slate's own number never
        // counts as a duplicate of itself.
        TFormCadastroChapas edit(nullptr, id, false);
        Save(&edit);
        QVERIFY(dialogs.Texts().isEmpty());
        QCOMPARE(edit.result(), int(QDialog::Accepted));
    }

    // The release station finds a voter by RA alone: a second voter with the same RA, in any
    // letter case, is refused; the voter's own RA is not a duplicate of itself.
    void voterRAIsUnique_data() { TestEngines::AddEngineRows(); }
    void voterRAIsUnique() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        // Two voters are stored directly; ANA PAULA holds RA 12AB, the RA the new voter will clash
        // with.
        AddVoter(db, QStringLiteral("1A"), QStringLiteral("ANA PAULA"), QStringLiteral("12AB"),
                 QStringLiteral("NAO"));
        AddVoter(db, QStringLiteral("1A"), QStringLiteral("BRUNO DIAS"), QStringLiteral("555"),
                 QStringLiteral("NAO"));
        // The message names both the existing RA and the voter who holds it.
        const QString duplicate = QStringLiteral("Já existe um eleitor com o RA 12AB (ANA PAULA). "
                                                 "Cada eleitor precisa de um RA próprio.");
        DialogRecorder dialogs;
        {
            TFormCadastroEleitores form(nullptr, 0, true);
            ShowActive(&form);
            Type(Field(&form, QStringLiteral("ComboBoxSERIE")), QStringLiteral("2b"));
            Type(Field(&form, QStringLiteral("EditNOME")), QStringLiteral("caio"));
            // Typed "12ab" becomes "12AB" and matches ANA PAULA's RA.
            Type(Field(&form, QStringLiteral("EditRA")), QStringLiteral("12ab"));
            Type(Field(&form, QStringLiteral("EditDIGITO")), QStringLiteral("1"));
            Save(&form);
            QCOMPARE(dialogs.Texts(DialogKind::Warning), QStringList{duplicate});
            QVERIFY(form.isVisible());
            QCOMPARE(form.focusWidget(), Field(&form, QStringLiteral("EditRA")));
            // Still two rows: the new voter was not stored.
            QCOMPARE(db.Count(QStringLiteral("eleitores")), 2);
        }
        // Another voter edited to the same RA, stored in lower case by an import.
        db.Exec(QStringLiteral("update eleitores set RA = '12ab' where NOME = 'ANA PAULA'"));
        // Cleared so the second part counts only its own warnings.
        dialogs.Clear();
        // Id of the voter whose RA the edit will try to change.
        const int bruno =
            db.Select(QStringLiteral("select ID from eleitores where NOME = 'BRUNO DIAS'"))
                .FieldValue(QStringLiteral("ID"))
                .toInt();
        {
            TFormCadastroEleitores form(nullptr, bruno, false);
            QLineEdit* ra = Child<QLineEdit>(&form, QStringLiteral("EditRA"));
            // Cleared first, because typing appends to the RA already loaded.
            ra->clear();
            // Upper-case "12AB" must still clash with the stored lower-case "12ab", so the check
            // ignores letter case.
            Type(ra, QStringLiteral("12AB"));
            Save(&form);
            QCOMPARE(dialogs.Texts(DialogKind::Warning).size(), 1);
            // Never accepted, so the result is still Rejected.
            QCOMPARE(form.result(), int(QDialog::Rejected));
        }
        // BRUNO DIAS keeps the RA stored before the edit.
        QCOMPARE(db.Select(QStringLiteral("select RA from eleitores where NOME = 'BRUNO DIAS'"))
                     .FieldByName(QStringLiteral("RA")),
                 QStringLiteral("555"));
    }

    // Leaving the name copies RA and class of the voter with that name (the exact name before
    // a longer one that contains it); no such voter empties both.
    void officerFromVoter_data() { TestEngines::AddEngineRows(); }

    void officerFromVoter() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        // MARIANA is stored before ANA, so the exact match must win over a name that only contains
        // the typed text.
        AddVoter(db, QStringLiteral("9B"), QStringLiteral("MARIANA"), QStringLiteral("200"),
                 QStringLiteral("NAO"));
        AddVoter(db, QStringLiteral("3A"), QStringLiteral("ANA"), QStringLiteral("100"),
                 QStringLiteral("NAO"));
        DialogRecorder dialogs;
        TFormCadastroMesario form(nullptr, 0, true);
        ShowActive(&form);
        auto* name = Child<QComboBox>(&form, QStringLiteral("ComboBoxNOME"));
        auto* ra = Child<QLineEdit>(&form, QStringLiteral("EditRA"));
        auto* serie = Child<QLineEdit>(&form, QStringLiteral("EditSERIE"));
        // Focuses the name combo, replaces its text and tabs away so that the leave handling runs;
        // the check confirms that focus really moved.
        const auto leaveName = [&](const QString& typed) {
            name->setFocus();
            name->lineEdit()->clear();
            Type(name, typed);
            QTest::keyClick(name, Qt::Key_Tab);
            QVERIFY(!name->hasFocus());
        };
        // "ana" equals ANA and is contained in MARIANA; ANA's RA and class are the ones copied.
        leaveName(QStringLiteral("ana"));
        QCOMPARE(ra->text(), QStringLiteral("100"));
        QCOMPARE(serie->text(), QStringLiteral("3A"));
        // "mari" matches only MARIANA.
        leaveName(QStringLiteral("mari"));
        QCOMPARE(ra->text(), QStringLiteral("200"));
        QCOMPARE(serie->text(), QStringLiteral("9B"));
        // A name with no matching voter empties both fields.
        leaveName(QStringLiteral("zeca"));
        QCOMPARE(ra->text(), QString());
        QCOMPARE(serie->text(), QString());

        // The copied values stay editable; the other columns keep the record's first values.
        leaveName(QStringLiteral("ana"));
        // The RA is cleared and retyped; "rg55" is stored upper-cased as "RG55".
        ra->clear();
        Type(ra, QStringLiteral("rg55"));
        Type(Field(&form, QStringLiteral("ComboBoxFUNCAO")), QStringLiteral("MESARIO"));
        Save(&form);
        QCOMPARE(form.result(), int(QDialog::Accepted));
        const QVariantMap row = Row(db, QStringLiteral("mesario"));
        QCOMPARE(row.value("NOME").toString(), QStringLiteral("ANA"));
        QCOMPARE(row.value("RA").toString(), QStringLiteral("RG55"));
        QCOMPARE(row.value("SERIE").toString(), QStringLiteral("3A"));
        QCOMPARE(row.value("FUNCAO").toString(), QStringLiteral("MESARIO"));
        // Columns with no field in the form are stored with the values a new record starts with:
        // an empty digit and the same fixed time for entry and exit.
        QCOMPARE(row.value("DIGITO").toString(), QString());
        QCOMPARE(row.value("ENTRADA").toString(), QStringLiteral("1899-12-30 00:00:00"));
        QCOMPARE(row.value("SAIDA").toString(), QStringLiteral("1899-12-30 00:00:00"));
        QVERIFY(dialogs.Texts().isEmpty());
    }

    // The drop-down lists the voters' names in name order, without empty ones, and keeps the
    // text typed; a stored poll worker opens with its values.
    void officerNamesAndEdit() {
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        // Three voters, one of them with an empty name that the drop-down must leave out.
        AddVoter(db, QStringLiteral("1A"), QStringLiteral("CAIO"), QStringLiteral("1"),
                 QStringLiteral("NAO"));
        AddVoter(db, QStringLiteral("1A"), QStringLiteral(""), QStringLiteral("2"),
                 QStringLiteral("NAO"));
        AddVoter(db, QStringLiteral("1A"), QStringLiteral("ANA"), QStringLiteral("3"),
                 QStringLiteral("NAO"));
        // A poll worker stored with its own times and digit, so the test can show an edit writes
        // over them.
        db.Exec(QStringLiteral("insert into mesario (ENTRADA, SAIDA, SERIE, NOME, RA, DIGITO, "
                               "FUNCAO) values ('2024-05-10 07:00:00', '2024-05-10 12:00:00', "
                               "'PF', 'BETO', '900', '7', 'PRESIDENTE')"));
        DialogRecorder dialogs;
        // Opens the poll worker just inserted, in edit mode.
        TFormCadastroMesario form(nullptr, LastId(db, QStringLiteral("mesario")).toInt(), false);
        auto* name = Child<QComboBox>(&form, QStringLiteral("ComboBoxNOME"));
        QCOMPARE(name->currentText(), QStringLiteral("BETO"));
        QCOMPARE(TextOf(Field(&form, QStringLiteral("EditRA"))), QStringLiteral("900"));
        QCOMPARE(TextOf(Field(&form, QStringLiteral("EditSERIE"))), QStringLiteral("PF"));
        QCOMPARE(TextOf(Field(&form, QStringLiteral("ComboBoxFUNCAO"))),
                 QStringLiteral("PRESIDENTE"));
        form.show();
        // Opened and closed so that the items are counted after the drop-down has been shown, as a
        // user would see them.
        name->showPopup();
        name->hidePopup();
        QStringList items;
        for (int i = 0; i < name->count(); ++i)
            items << name->itemText(i);
        // Only the names that are not empty, in order: ANA before CAIO.
        QCOMPARE(items, (QStringList{"ANA", "CAIO"}));
        // Showing the list does not replace the text in the combo.
        QCOMPARE(name->currentText(), QStringLiteral("BETO"));
        // An edit writes the times and digit the record starts with.
        Save(&form);
        const QVariantMap row = Row(db, QStringLiteral("mesario"));
        // The stored times and digit are replaced with the starting values while the name stays.
        QCOMPARE(row.value("ENTRADA").toString(), QStringLiteral("1899-12-30 00:00:00"));
        QCOMPARE(row.value("DIGITO").toString(), QString());
        QCOMPARE(row.value("NOME").toString(), QStringLiteral("BETO"));
        QVERIFY(dialogs.Texts().isEmpty());
    }

    // The phone is stored as the field shows it, mask literals and all; the date of the save
    // is stamped.
    void schoolPhoneAndDate_data() {
        QTest::addColumn<DbEngine>("engine");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        for (DbEngine engine : TestEngines::All()) {
            // A complete number fills the mask: "(19)98765-4321".
            QTest::newRow(TestEngines::RowName(engine, "complete")) << engine << "19987654321"
                                                                    << "(19)98765-4321";
            // Three digits leave the mask's literals and blanks in place, and "(19)9    -    " is
            // stored exactly so.
            QTest::newRow(TestEngines::RowName(engine, "partly typed")) << engine << "199"
                                                                        << "(19)9    -    ";
        }
    }

    void schoolPhoneAndDate() {
        QFETCH(DbEngine, engine);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        // Fixed current time so that the stamped date is known; cleanup removes it.
        Clock::SetNowForTests([] { return QDateTime(QDate(2024, 3, 5), QTime(15, 15)); });
        DialogRecorder dialogs;
        TFormCadastroEscola form(nullptr, 0, true);
        const Required required = RequiredOf(QStringLiteral("escola"));
        // All required fields except the last one, the phone, which the row supplies instead.
        for (int i = 0; i < required.fields.size() - 1; ++i)
            Type(Field(&form, required.fields.at(i)), required.values.at(i));
        Type(Field(&form, QStringLiteral("MaskEditTELEFONE")), typed);
        Save(&form);
        QCOMPARE(form.result(), int(QDialog::Accepted));
        const QVariantMap row = Row(db, QStringLiteral("instituicao"));
        QCOMPARE(row.value("TELEFONE").toString(), stored);
        // Only the date part of the fixed time is stored.
        QCOMPARE(row.value("DATA_CADASTRO").toString(), QStringLiteral("2024-03-05"));
        QCOMPARE(row.value("EMAIL").toString(), QStringLiteral("sol@escola.br"));
        QCOMPARE(row.value("UF").toString(), QStringLiteral("SP"));
        // The first record in a fresh table gets ID 1, which the reopen below relies on.
        QCOMPARE(row.value("ID").toString(), QStringLiteral("1"));

        // Opened again, the phone shows as it was typed.
        TFormCadastroEscola again(nullptr, 1, false);
        // The reopened phone field must show the same text the field showed before saving.
        QCOMPARE(Child<QLineEdit>(&again, QStringLiteral("MaskEditTELEFONE"))->text(),
                 Child<QLineEdit>(&form, QStringLiteral("MaskEditTELEFONE"))->text());
        // "gremio", from RequiredOf, comes back upper-cased.
        QCOMPARE(TextOf(Field(&again, QStringLiteral("EditTITULO"))), QStringLiteral("GREMIO"));
        QVERIFY(dialogs.Texts().isEmpty());
    }

    // A save that stores nothing shows why and keeps the window open with what was typed:
    // a table that fails, one whose access class only logs, and a row gone meanwhile.
    void failedSaveKeepsWindow_data() {
        // Two failures for each window and engine. A save into a dropped table gives the query
        // error. Editing record 1 of an empty table gives the not-saved error.
        QTest::addColumn<DbEngine>("engine");
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("insert");
        QTest::addColumn<QString>("error");
        for (DbEngine engine : TestEngines::All()) {
            TestEngines::NewRow(engine, "voter, table gone") << "eleitores" << true << NaoRealizou;
            TestEngines::NewRow(engine, "poll worker, table gone")
                << "mesario" << true << NaoRealizou;
            TestEngines::NewRow(engine, "slate, table gone") << "chapas" << true << NaoRealizou;
            TestEngines::NewRow(engine, "school, table gone") << "escola" << true << NaoRealizou;
            TestEngines::NewRow(engine, "voter, row gone") << "eleitores" << false << NotSaved;
            TestEngines::NewRow(engine, "poll worker, row gone") << "mesario" << false << NotSaved;
            TestEngines::NewRow(engine, "slate, row gone") << "chapas" << false << NotSaved;
            TestEngines::NewRow(engine, "school, row gone") << "escola" << false << NotSaved;
        }
    }

    void failedSaveKeepsWindow() {
        QFETCH(DbEngine, engine);
        QFETCH(QString, window);
        QFETCH(bool, insert);
        QFETCH(QString, error);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        const QString table = TableOf(window);
        DialogRecorder dialogs;
        // Edit rows open id 1, which does not exist because nothing was inserted.
        const auto form = OpenRegistry(window, insert ? 0 : 1, insert);
        form->show();
        const Required required = RequiredOf(window);
        for (int i = 0; i < required.fields.size(); ++i)
            Type(Field(form.get(), required.fields.at(i)), required.values.at(i));
        // Field texts after typing, to compare with the texts left after the failed save.
        QStringList typed;
        for (const QString& name : required.fields)
            typed << TextOf(Field(form.get(), name));
        // Dropped after the dialog has opened, so loading works and only the save fails.
        if (insert)
            db.Exec(QStringLiteral("drop table ") + table);
        Save(form.get());
        QCOMPARE(dialogs.Texts(), QStringList{error});
        // The single message must be an error dialog.
        QCOMPARE(dialogs.Dialogs().first().kind, DialogKind::Error);
        QVERIFY(form->isVisible());
        QVERIFY(form->result() != QDialog::Accepted);
        QStringList shown;
        for (const QString& name : required.fields)
            shown << TextOf(Field(form.get(), name));
        QCOMPARE(shown, typed);
        // An edit of a missing row must not create one.
        if (!insert)
            QCOMPARE(db.Count(table), 0);
    }

    // The phase is read when the window saves, not when it opened: a window opened before the
    // start (or the close) and saved after it is refused with the start form's words and changes
    // nothing; an edited record keeps what it held. A poll worker or the school may still be
    // added while the election runs, as the start form and the lists allow.
    void savedAfterStartIsRefused_data() {
        QTest::addColumn<DbEngine>("engine");
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("insert");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QString>("refusal"); // empty: saved
        QTest::addColumn<int>("kind");
        // Rows stored in votacao to mark the phase: the start alone, or the start followed by the
        // close.
        const QStringList start{QStringLiteral("INICIADA")};
        const QStringList close{QStringLiteral("INICIADA"), QStringLiteral("ENCERRADA")};
        const int warning = int(DialogKind::Warning);
        const int information = int(DialogKind::Information);
        for (DbEngine engine : TestEngines::All()) {
            for (const char* window : {"eleitores", "chapas", "mesario", "escola"}) {
                const QString name = QString::fromLatin1(window);
                // The voter window words its start refusal differently from the other windows.
                const bool voters = name == QLatin1String("eleitores");
                // Windows where a new record may still be saved after the start.
                const bool addable =
                    name == QLatin1String("mesario") || name == QLatin1String("escola");
                for (const bool insert : {true, false}) {
                    const QString mode = name + (insert ? QStringLiteral(", new") : ", edit");
                    // Start: new poll workers and schools are saved; every other case gets the
                    // start warning, worded by window.
                    QTest::newRow(TestEngines::RowName(engine, mode + QStringLiteral(", start")))
                        << engine << name << insert << start
                        << (insert && addable ? QString()
                            : voters          ? QStringLiteral("Eleição já foi iniciada.")
                                              : QStringLiteral("Eleição foi iniciada"))
                        << warning;
                    // Close: every window, new or edited, is refused with the same information
                    // message.
                    QTest::newRow(TestEngines::RowName(engine, mode + QStringLiteral(", close")))
                        << engine << name << insert << close
                        << QStringLiteral("Eleição está finalizada") << information;
                }
            }
        }
    }

    void savedAfterStartIsRefused() {
        QFETCH(DbEngine, engine);
        QFETCH(QString, window);
        QFETCH(bool, insert);
        QFETCH(QStringList, events);
        QFETCH(QString, refusal);
        QFETCH(int, kind);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        const QString table = TableOf(window);
        const Required required = RequiredOf(window);
        DialogRecorder dialogs;
        qint32 id = 0;
        // Edit rows first create the record through a dialog before any phase row exists, then
        // reopen it below.
        if (!insert) {
            const auto first = OpenRegistry(window, 0, true);
            for (int i = 0; i < required.fields.size(); ++i)
                Type(Field(first.get(), required.fields.at(i)), required.values.at(i));
            Save(first.get());
            QCOMPARE(first->result(), int(QDialog::Accepted));
            id = LastId(db, table).toInt();
            // The voter is marked as voted so the final check shows that a refused edit leaves the
            // mark.
            if (window == QLatin1String("eleitores"))
                db.Exec(QStringLiteral("update eleitores set VOTOU = 'SIM'"));
        }

        // Opened before the phase rows exist, so a refusal can only come from reading the phase at
        // save time.
        const auto form = OpenRegistry(window, id, insert);
        form->show();
        if (insert) {
            for (int i = 0; i < required.fields.size(); ++i)
                Type(Field(form.get(), required.fields.at(i)), required.values.at(i));
        } else {
            // An edit changes one text field per window by appending "9".
            const QString edited =
                window == QLatin1String("mesario")  ? QStringLiteral("EditRA")
                : window == QLatin1String("escola") ? QStringLiteral("EditCIDADE")
                : window == QLatin1String("chapas") ? QStringLiteral("EditDESCRICAO")
                                                    : QStringLiteral("EditNOME");
            Type(Field(form.get(), edited), QStringLiteral("9"));
        }
        // The phase rows are added while the dialog is open.
        for (const QString& event : events)
            db.Exec(QStringLiteral("insert into votacao (DATA_HORA, RA, VOTO, SITUACAO) "
                                   "values ('2024-05-10 08:00:00', '', '', :S)"),
                    {{QStringLiteral("S"), event}});
        // Table contents just before the save, compared value by value after a refusal.
        const DataSet before = db.Select(QStringLiteral("select * from ") + table);
        Save(form.get());

        if (refusal.isEmpty()) {
            QVERIFY(dialogs.Texts().isEmpty());
            QCOMPARE(form->result(), int(QDialog::Accepted));
            // An accepted save adds exactly one row.
            QCOMPARE(db.Count(table), before.RecordCount() + 1);
            return;
        }
        QCOMPARE(dialogs.Texts(), QStringList{refusal});
        // Compared as int because the data column holds the message kind as an int.
        QCOMPARE(int(dialogs.Dialogs().first().kind), kind);
        QVERIFY(form->isVisible());
        QVERIFY(form->result() != QDialog::Accepted);
        const DataSet after = db.Select(QStringLiteral("select * from ") + table);
        QCOMPARE(after.RecordCount(), before.RecordCount());
        // Every stored value of every row must be unchanged.
        for (int row = 0; row < after.RecordCount(); ++row) {
            for (const QString& field : after.FieldNames())
                QCOMPARE(Stored(after.Value(row, field)), Stored(before.Value(row, field)));
        }
        if (window == QLatin1String("eleitores") && !insert)
            QCOMPARE(Row(db, table).value("VOTOU").toString(), QStringLiteral("SIM"));
    }

    // A record that cannot be read is logged under the loading step and reported; the window
    // opens all the same, empty.
    void loadFailure_data() {
        QTest::addColumn<QString>("window");
        QTest::newRow("voter") << "eleitores";
        // The poll-worker row opens its record with a voter stored and the poll-worker table
        // dropped.
        QTest::newRow("poll worker, logging table") << "mesario";
    }

    void loadFailure() {
        QFETCH(QString, window);
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        // One voter stored, so for the voter row a record with id 1 existed before the drop.
        AddVoter(db, QStringLiteral("1A"), QStringLiteral("ANA"), QStringLiteral("1"),
                 QStringLiteral("NAO"));
        // The window's own table is dropped, so reading record 1 fails.
        db.Exec(QStringLiteral("drop table ") + TableOf(window));
        DialogRecorder dialogs;
        // Built after the drop: the read fails while the dialog is being constructed, and the
        // error is recorded then.
        const auto form = OpenRegistry(window, 1, false);
        QCOMPARE(dialogs.Texts(DialogKind::Error), QStringList{NotLoaded});
        QCOMPARE(dialogs.Texts().size(), 1);
        // Log file in the installation folder; its entry must name the loading step and the table.
        QFile log(install.FilePath(QStringLiteral("Tolvek.log")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString logged = QString::fromUtf8(log.readAll());
        QVERIFY2(logged.contains(QStringLiteral("[ GetRegisterDB ] [ -> ")), qPrintable(logged));
        QVERIFY2(logged.contains(TableOf(window)), qPrintable(logged));
        // The window still opens, with an empty ID and an empty first field.
        QCOMPARE(Child<QLineEdit>(form.get(), QStringLiteral("EditID"))->text(), QString());
        QCOMPARE(TextOf(Field(form.get(), RequiredOf(window).fields.first())), QString());
    }

    // Choosing a picture copies it under the slate's description into "img" and shows it;
    // "Limpar" clears it and deletes the file; an opened slate shows its picture.
    void slatePicture() {
        // Sets the usual 022 umask for this test and restores the old one when the test returns,
        // even on a failed check. The 0600 check then shows the file is restricted even though the
        // umask alone would allow more.
        const mode_t previousUmask = ::umask(022);
        const auto restoreUmask = qScopeGuard([previousUmask] { ::umask(previousUmask); });
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        QVERIFY(QDir(install.Path()).mkpath(QStringLiteral("exemplo")));
        QVERIFY(QDir(install.Path()).mkpath(QStringLiteral("img")));
        // Sample picture in exemplo, the folder the file chooser is expected to start in.
        const QString sample = install.FilePath(QStringLiteral("exemplo/azul.png"));
        QVERIFY(Picture(Qt::blue).save(sample));
        // Expected copy: the description upper-cased, in img, keeping the .png extension.
        const QString stored = install.FilePath(QStringLiteral("img/CHAPA AZUL.png"));
        DialogRecorder dialogs;
        ModalRecorder modals;
        QString chooserFolder;
        QStringList chooserFilters;
        // Answers the file chooser without showing it: records its folder and filters, selects the
        // sample and accepts.
        modals.OnWindow(QStringLiteral("QFileDialog"), [&](QDialog* dialog) {
            auto* chooser = static_cast<QFileDialog*>(dialog);
            chooserFolder = chooser->directory().absolutePath();
            chooserFilters = chooser->nameFilters();
            chooser->selectFile(sample);
            return int(QDialog::Accepted);
        });

        TFormCadastroChapas form(nullptr, 0, true);
        auto* carregar = Child<QPushButton>(&form, QStringLiteral("BitBtnCarregar"));
        // Clicked first with no description, then with a description but no number. Both clicks
        // are refused with the same message and open no chooser.
        carregar->click();
        Type(Field(&form, QStringLiteral("EditDESCRICAO")), QStringLiteral("chapa azul"));
        carregar->click();
        QCOMPARE(dialogs.Texts(), (QStringList{NeedsSlate, NeedsSlate}));
        QVERIFY(modals.Shown().isEmpty());

        Type(Field(&form, QStringLiteral("EditNUMERO")), QStringLiteral("12"));
        carregar->click();
        QCOMPARE(modals.Shown(), QStringList{"QFileDialog"});
        // The chooser starts in the installation's exemplo folder.
        QCOMPARE(chooserFolder, QDir(install.FilePath(QStringLiteral("exemplo"))).absolutePath());
        QCOMPARE(chooserFilters, QStringList{"Imagem da chapa (*.png)"});
        // The copy is byte for byte the same as the sample.
        QCOMPARE(Bytes(stored), Bytes(sample));
        // Its owner's only, as every file the programs make, under the usual umask too.
        QCOMPARE(FileMode(stored), 0600);
        QVERIFY(HasPicture(&form));
        Save(&form);
        QCOMPARE(form.result(), int(QDialog::Accepted));

        // Reopened from the database, the slate shows its picture again.
        TFormCadastroChapas again(nullptr, LastId(db, QStringLiteral("chapas")).toInt(), false);
        QVERIFY(HasPicture(&again));
        // Limpar clears the shown picture and deletes the copied file.
        Child<QPushButton>(&again, QStringLiteral("BitBtnLimpar"))->click();
        QVERIFY(!HasPicture(&again));
        QVERIFY(!QFile::exists(stored));
        // Nothing left to delete: the frame stays clear and other pictures stay.
        QVERIFY(Picture(Qt::red).save(install.FilePath(QStringLiteral("img/OUTRA.png"))));
        Child<QPushButton>(&again, QStringLiteral("BitBtnLimpar"))->click();
        QVERIFY(QFile::exists(install.FilePath(QStringLiteral("img/OUTRA.png"))));
        // Still only the two earlier messages, so a clear with nothing to delete shows none.
        QCOMPARE(dialogs.Texts().size(), 2);
    }

    // A fresh installation can keep slate pictures: the "img" folder ships (the chooser does
    // not create it) and the samples offered by the chooser are pictures in the advised size.
    void shippedPictureFolders() {
        // Checks the folder that TempInstallation::AppDir names, not a temporary installation.
        const QDir app(TempInstallation::AppDir());
        QVERIFY2(app.exists(QStringLiteral("img")), qPrintable(app.path()));
        const QStringList samples =
            QDir(app.filePath(QStringLiteral("exemplo")))
                .entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
        // At least one sample picture is required.
        QVERIFY(!samples.isEmpty());
        for (const QString& sample : samples) {
            const QImage picture(app.filePath(QStringLiteral("exemplo/") + sample));
            QVERIFY2(!picture.isNull(), qPrintable(sample));
            // Every sample must load as a picture of 256×256.
            QCOMPARE(picture.size(), QSize(256, 256));
        }
    }

    // The picture follows the description: a renamed slate keeps its old file and shows none.
    void slateRenamedLosesPicture() {
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        QVERIFY(QDir(install.Path()).mkpath(QStringLiteral("img")));
        // Picture named after the stored description.
        QVERIFY(Picture(Qt::green).save(install.FilePath(QStringLiteral("img/VERDE.png"))));
        db.Exec(QStringLiteral("insert into chapas (DESCRICAO, NUMERO) values ('VERDE', '7')"));
        const int id = LastId(db, QStringLiteral("chapas")).toInt();
        DialogRecorder dialogs;
        {
            TFormCadastroChapas form(nullptr, id, false);
            QVERIFY(HasPicture(&form));
            // " escuro" is appended, giving "VERDE ESCURO".
            Type(Field(&form, QStringLiteral("EditDESCRICAO")), QStringLiteral(" escuro"));
            Save(&form);
            QCOMPARE(form.result(), int(QDialog::Accepted));
        }
        QCOMPARE(Row(db, QStringLiteral("chapas")).value("DESCRICAO").toString(),
                 QStringLiteral("VERDE ESCURO"));
        // The old file is left where it was.
        QVERIFY(QFile::exists(install.FilePath(QStringLiteral("img/VERDE.png"))));
        TFormCadastroChapas form(nullptr, id, false);
        // Reopened, the renamed slate shows no picture, because none is stored under its new name.
        QVERIFY(!HasPicture(&form));
        QVERIFY(dialogs.Texts().isEmpty());
    }

    // A picture that cannot be kept leaves things as they were, without a message: no "img"
    // folder (it is not created), or a description that would lead the file out of it.
    void slatePictureNotCopied_data() {
        QTest::addColumn<bool>("imgFolder");
        QTest::addColumn<QString>("description");
        QTest::newRow("no img folder") << false << "azul";
        // A description with "../" would lead the copy outside img.
        QTest::newRow("description with a separator") << true << "../fora";
    }

    void slatePictureNotCopied() {
        QFETCH(bool, imgFolder);
        QFETCH(QString, description);
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        if (imgFolder)
            QVERIFY(QDir(install.Path()).mkpath(QStringLiteral("img")));
        const QString sample = install.FilePath(QStringLiteral("amostra.png"));
        QVERIFY(Picture(Qt::blue).save(sample));
        // Installation listing taken before the click; it must be the same afterwards, so nothing
        // is created, img included.
        const QStringList before = QDir(install.Path()).entryList(QDir::AllEntries);
        DialogRecorder dialogs;
        ModalRecorder modals;
        // Answers the chooser with the sample, with no checks.
        modals.OnWindow(QStringLiteral("QFileDialog"), [&](QDialog* dialog) {
            static_cast<QFileDialog*>(dialog)->selectFile(sample);
            return int(QDialog::Accepted);
        });
        TFormCadastroChapas form(nullptr, 0, true);
        Type(Field(&form, QStringLiteral("EditDESCRICAO")), description);
        // A number is filled so the click gets past the description and number check.
        Type(Field(&form, QStringLiteral("EditNUMERO")), QStringLiteral("1"));
        Child<QPushButton>(&form, QStringLiteral("BitBtnCarregar"))->click();
        QVERIFY(!HasPicture(&form));
        QCOMPARE(QDir(install.Path()).entryList(QDir::AllEntries), before);
        if (imgFolder)
            QVERIFY(QDir(install.FilePath(QStringLiteral("img"))).isEmpty());
        QVERIFY(dialogs.Texts().isEmpty());
    }
};

// Creates the application object that the widget tests need and runs every test slot.
QTEST_MAIN(TestRegistryForms)
#include "tst_registryforms.moc"
