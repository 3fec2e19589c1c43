/*
 * Exercises the admin search lists, one per record kind, through Qt Test. Each test builds its own
 * temporary installation and database, seeds rows with the insert helpers, opens a list, and
 * checks its widgets, grid cells, record-count label and the dialogs it raised. Helpers in the
 * anonymous namespace do the shared work: they open a list by a short key, find named children,
 * read grid columns and headers, and type text key by key. DialogRecorder collects message texts
 * and scripted answers, and ModalRecorder answers editor or preview windows by class name.
 * Election state comes from rows inserted into votacao either before a list opens or after, and
 * the button, delete and refusal tests depend on that order.
 */
#include "admin/reports/FormRelatorioEleitores.h"
#include "admin/search/FormBuscaChapa.h"
#include "admin/search/FormBuscaEleitores.h"
#include "admin/search/FormBuscaInstituicao.h"
#include "admin/search/FormBuscaMesario.h"
#include "admin/search/FormBuscaTurno.h"
#include "core/AppInfo.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/ModalRecorder.h"
#include "tests/support/TempInstallation.h"
#include "tests/support/TestDatabase.h"
#include "widgets/DataSetTableModel.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableView>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

// The message expected when a list is opened or used after the election is closed. buttonStates
// and deleteAfterStartIsRefused compare recorded texts against it.
const QString Finalizada = QStringLiteral("Eleição está finalizada");
// The delete confirmation question. The delete tests answer it through ExpectQuestion and expect
// it as the first recorded text.
const QString ConfirmDelete = QStringLiteral("Excluir registro selecionado?");

// Builds the expected record-count label for a number of rows. For example, Count(3) puts 3 into
// the sentence, and the tests compare it with the LabelQdeRegistros text.
QString Count(int rows) {
    return QStringLiteral("Encontrados %1 registros para esta consulta").arg(rows);
}

// Maps the short keys used in the data rows to list forms. Any key not matched above, "turno"
// included, falls through to the shift list.
std::unique_ptr<TFormBuscaPadrao> OpenList(const QString& name) {
    if (name == QLatin1String("escola"))
        return std::make_unique<TFormBuscaInstituicao>();
    if (name == QLatin1String("chapa"))
        return std::make_unique<TFormBuscaChapa>();
    if (name == QLatin1String("eleitores"))
        return std::make_unique<TFormBuscaEleitores>();
    if (name == QLatin1String("mesario"))
        return std::make_unique<TFormBuscaMesario>();
    return std::make_unique<TFormBuscaTurno>();
}

// Looks up a child by object name and returns null when no child has that name. Callers
// dereference the result directly, so each name must exist on the form.
template <class T> T* Child(const QObject* parent, const char* name) {
    return parent->findChild<T*>(QString::fromLatin1(name));
}

QPushButton* Button(const QObject* window, const char* name) {
    return Child<QPushButton>(window, name);
}

// Returns the first QTableView under the window. Each list has one grid, and looks checks its
// object name.
QTableView* Grid(const QObject* window) {
    return window->findChild<QTableView*>();
}

// The values of one column of the grid, as shown.
QStringList Column(const QObject* window, int column) {
    // Reads display data through the model rather than the database. The values are therefore what
    // the grid shows after formatting, such as the school date checked in looks.
    QStringList values;
    const QAbstractItemModel* model = Grid(window)->model();
    for (int row = 0; row < model->rowCount(); ++row)
        values << model->index(row, column).data().toString();
    return values;
}

QStringList Titles(const QObject* window) {
    QStringList titles;
    // Titles come from horizontal headerData. If a list showed more columns than designed, this
    // comparison in looks would fail.
    const QAbstractItemModel* model = Grid(window)->model();
    for (int column = 0; column < model->columnCount(); ++column)
        titles << model->headerData(column, Qt::Horizontal).toString();
    return titles;
}

// Types text as key presses, accented letters included (keyClicks takes ASCII only).
void TypeKeys(QWidget* widget, const QString& text) {
    // Each character goes out as a key event carrying the character as text with Key_unknown, so
    // QLineEdit inserts it as typed. The searches then expect the field to read back in capitals,
    // for example "ana" as "ANA".
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

QString CountText(const QObject* window) {
    // The label's plain text, compared with Count(n).
    return Child<QLabel>(window, "LabelQdeRegistros")->text();
}

void SelectRow(const QObject* window, int row) {
    // Sets the current index to column 0 of the given row. This index is the row the edit and
    // delete tests act on, so no mouse click is needed.
    QTableView* grid = Grid(window);
    grid->setCurrentIndex(grid->model()->index(row, 0));
}

// Appends one votacao row in which only SITUACAO carries meaning for these tests. RA and VOTO are
// left empty.
void Event(TestDatabase& db, const QString& situacao) {
    db.Exec(QStringLiteral("insert into votacao (DATA_HORA, RA, VOTO, SITUACAO) "
                           "values ('2024-05-10 08:00:00', '', '', :S)"),
            {{QStringLiteral("S"), situacao}});
}

// "not started", or any other text, inserts nothing. "running" inserts INICIADA. "finished"
// inserts INICIADA and then ENCERRADA, so a finished election always has both events, in that
// order.
void SetElectionState(TestDatabase& db, const QString& state) {
    if (state == QLatin1String("running") || state == QLatin1String("finished"))
        Event(db, QStringLiteral("INICIADA"));
    if (state == QLatin1String("finished"))
        Event(db, QStringLiteral("ENCERRADA"));
}

// DIGITO is fixed at '1'. VOTOU carries values such as NAO, SIM or LIBERADO, which searchVoters
// matches with its third search kind.
void AddVoter(TestDatabase& db, const QString& serie, const QString& nome, const QString& ra,
              const QString& votou) {
    db.Exec(QStringLiteral("insert into eleitores (SERIE, NOME, RA, DIGITO, VOTOU) "
                           "values (:SERIE, :NOME, :RA, '1', :VOTOU)"),
            {{QStringLiteral("SERIE"), serie},
             {QStringLiteral("NOME"), nome},
             {QStringLiteral("RA"), ra},
             {QStringLiteral("VOTOU"), votou}});
}

// The slate number is stored as text. searchColumns checks that a search does not match on it.
void AddSlate(TestDatabase& db, const QString& descricao, const QString& numero) {
    db.Exec(QStringLiteral("insert into chapas (DESCRICAO, NUMERO) values (:D, :N)"),
            {{QStringLiteral("D"), descricao}, {QStringLiteral("N"), numero}});
}

// Always inserts ID 1 with fixed values, and each test calls it at most once. looks checks that
// the stored date is displayed as day/month/year.
void AddSchool(TestDatabase& db) {
    db.Exec(QStringLiteral("insert into instituicao (ID, DATA_CADASTRO, NOME, TITULO, CIDADE, UF, "
                           "RESPONSAVEL, EMAIL, TELEFONE) values (1, '2024-05-01', 'ESCOLA SOL', "
                           "'GREMIO 2024', 'CAMPINAS', 'SP', 'RITA', 'sol@escola.br', "
                           "'(19)99999-0000')"));
}

// Every shift shares the same mesario, period and times; only the president and STATUS vary.
// ABERTO and FECHADO drive the open- and closed-shift rows in buttonStates.
void AddShift(TestDatabase& db, const QString& presidente, const QString& status) {
    db.Exec(QStringLiteral("insert into turno (PRESIDENTE, MESARIO, TURNO, STATUS, ABERTURA, "
                           "FECHAMENTO) values (:P, 'JOAO', 'MANHA', :S, '2024-05-10 07:00:00', "
                           "'2024-05-10 07:00:00')"),
            {{QStringLiteral("P"), presidente}, {QStringLiteral("S"), status}});
}

// Every officer gets the same serie, RA, empty DIGITO and placeholder entry and exit times. Only
// NOME and FUNCAO vary between calls.
void AddOfficer(TestDatabase& db, const QString& nome, const QString& funcao) {
    db.Exec(QStringLiteral("insert into mesario (ENTRADA, SAIDA, SERIE, NOME, RA, DIGITO, FUNCAO) "
                           "values ('1899-12-30 00:00:00', '1899-12-30 00:00:00', '3A', :N, '77', "
                           "'', :F)"),
            {{QStringLiteral("N"), nome}, {QStringLiteral("F"), funcao}});
}

} // namespace

// Each slot creates its own TempInstallation and TestDatabase, so no rows carry over between
// tests. The recorders are created before the list, which lets messages raised during the list's
// construction be caught.
class TestSearchForms : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Test mode redirects QStandardPaths to test locations, so the runs leave the user's real
    // folders alone. The application title is set once for every test.
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        AppInfo::SetApplicationTitle(QStringLiteral("Tolvek"));
    }

    // One row per list, giving the window caption, the title label text, the grid headers in
    // order, and a hint string.
    void looks_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QString>("hint");
        QTest::newRow("escola") << "escola"
                                << "Cadastro da Instituição"
                                << "CADASTRO DA INSTITUIÇÃO"
                                << QStringList{"ID",          "Data Cadastro", "Nome Instituição",
                                               "Título",      "CIDADE",        "UF",
                                               "Responsável", "E-mail",        "Telefone"}
                                << "";
        QTest::newRow("chapa") << "chapa"
                               << "Busca Chapas / Candidatos"
                               << "CHAPAS / CANDIDATOS" << QStringList{"ID", "Descrição", "Número"}
                               << "Buscar por descrição";
        QTest::newRow("eleitores")
            << "eleitores"
            << "Busca Eleitores"
            << "ELEITORES"
            << QStringList{"ID",   "Cargo - Série / Turma", "Nome do Eleitor", "RA / RG", "Dígito",
                           "Votou"}
            << "";
        QTest::newRow("mesario") << "mesario"
                                 << "Busca Presidente / Mesário"
                                 << "PRESIDENTE / MESÁRIO"
                                 << QStringList{"Registro", "Cargo - Série / Turma",
                                                "Nome do Eleitor", "RA / RG", "Função"}
                                 << "Buscar por nome";
        QTest::newRow("turno") << "turno"
                               << "Busca Turno"
                               << "TURNO"
                               << QStringList{"ID", "Presidente", "Mesário", "Turno", "Status"}
                               << "";
    }

    // The designed columns only, also where the search selects every column of the table.
    void looks() {
        QFETCH(QString, window);
        QFETCH(QString, caption);
        QFETCH(QString, title);
        QFETCH(QStringList, columns);
        QFETCH(QString, hint);
        // Seeds a school, a president and a closed shift, so the school, mesario and turno grids
        // render at least one row.
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        AddSchool(db);
        AddOfficer(db, QStringLiteral("CARLA"), QStringLiteral("PRESIDENTE"));
        AddShift(db, QStringLiteral("CARLA"), QStringLiteral("FECHADO"));
        DialogRecorder dialogs;
        // DialogRecorder is already live here, so any message raised while the list loads lands in
        // its texts, which must stay empty.
        const auto list = OpenList(window);
        QCOMPARE(list->windowTitle(), caption);
        QCOMPARE(Child<QLabel>(list.get(), "LabelTitulo")->text(), title);
        QCOMPARE(Titles(list.get()), columns);
        // Expected grid object names. The mesario and turno lists both use DBGrid1.
        const QHash<QString, QString> grids{{"escola", "DBGridInstituicao"},
                                            {"chapa", "DBGridChapas"},
                                            {"eleitores", "DBGridEleitores"},
                                            {"mesario", "DBGrid1"},
                                            {"turno", "DBGrid1"}};
        QCOMPARE(Grid(list.get())->objectName(), grids.value(window));
        // Every list is expected to open at 900 by 600.
        QCOMPARE(list->size(), QSize(900, 600));
        // The school's date reads the same on both engines.
        if (window == QLatin1String("escola"))
            QCOMPARE(Column(list.get(), 1), QStringList{"01/05/2024"});
        QVERIFY(dialogs.Texts().isEmpty());
    }

    // Rows cover each list in three election states, plus a few rows where a school or a shift
    // already exists.
    void buttonStates_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("extra");
        // Enabled state of Inserir, Editar, Excluir; "-" for a hidden button.
        QTest::addColumn<QString>("buttons");
        // Expected button patterns per state, one character each for Inserir, Editar and Excluir.
        // For example, mesario while running is "100": only Inserir is enabled. escola and turno
        // have no visible Excluir, so their third character is always "-".
        const struct {
            const char* window;
            const char* notStarted;
            const char* running;
            const char* finished;
        } lists[] = {{"chapa", "111", "000", "000"},
                     {"eleitores", "111", "000", "000"},
                     {"mesario", "111", "100", "000"},
                     {"escola", "11-", "10-", "00-"},
                     {"turno", "11-", "11-", "11-"}};
        // Row names read like "chapa, running", and the extra column stays empty.
        for (const auto& list : lists) {
            const QString name = QString::fromLatin1(list.window);
            for (const auto& [state, buttons] :
                 {std::pair{"not started", list.notStarted}, std::pair{"running", list.running},
                  std::pair{"finished", list.finished}})
                QTest::newRow(qPrintable(name + QStringLiteral(", ") + QLatin1String(state)))
                    << name << QString::fromLatin1(state) << QString() << buttons;
        }
        // With a school already present, Inserir is off and Editar on before the start; once the
        // election is running, both are off.
        QTest::newRow("escola, school exists") << "escola"
                                               << "not started"
                                               << "school"
                                               << "01-";
        QTest::newRow("escola, school exists, running") << "escola"
                                                        << "running"
                                                        << "school"
                                                        << "00-";
        // An open shift turns Inserir off before the start. A closed shift leaves both buttons on,
        // even while running.
        QTest::newRow("turno, shift open") << "turno"
                                           << "not started"
                                           << "open shift"
                                           << "01-";
        QTest::newRow("turno, shift closed") << "turno"
                                             << "running"
                                             << "closed shift"
                                             << "11-";
    }

    void buttonStates() {
        QFETCH(QString, window);
        QFETCH(QString, state);
        QFETCH(QString, extra);
        QFETCH(QString, buttons);
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        // The state is written before the list opens, so the buttons must reflect it from
        // construction on.
        SetElectionState(db, state);
        if (extra == QLatin1String("school"))
            AddSchool(db);
        // "open shift" seeds ABERTO; any other extra ending in "shift", here "closed shift", seeds
        // FECHADO.
        if (extra.endsWith(QLatin1String("shift")))
            AddShift(db, QStringLiteral("CARLA"),
                     extra == QLatin1String("open shift") ? QStringLiteral("ABERTO")
                                                          : QStringLiteral("FECHADO"));
        DialogRecorder dialogs;
        const auto list = OpenList(window);
        QString shown;
        // Builds the three-character pattern. A button hidden relative to the list gives '-',
        // otherwise its enabled state gives '1' or '0'. isVisibleTo is used because this list is
        // never shown.
        for (const char* name : {"BitBtnInserir", "BitBtnEditar", "BitBtnExcluir"}) {
            const QPushButton* button = Button(list.get(), name);
            shown += button->isVisibleTo(list.get()) ? (button->isEnabled() ? '1' : '0') : '-';
        }
        QCOMPARE(shown, buttons);
        // After the close, every list except the shift list is expected to show the Finalizada
        // message exactly once on opening. Otherwise no message is expected.
        const bool refuses = state == QLatin1String("finished") && window != QLatin1String("turno");
        QCOMPARE(dialogs.Texts(), refuses ? QStringList{Finalizada} : QStringList());
        // The school list is expected to hide both the search field and the search button; every
        // other list shows them.
        const bool searchable = window != QLatin1String("escola");
        QCOMPARE(Child<QLineEdit>(list.get(), "EditBuscar")->isVisibleTo(list.get()), searchable);
        QCOMPARE(Button(list.get(), "BitBtnBuscar")->isVisibleTo(list.get()), searchable);
    }

    // Every row at first; then the rows whose chosen column contains the text anywhere.
    void searchVoters_data() { TestEngines::AddEngineRows(); }

    // Runs once per engine row from AddEngineRows, so the contains search is checked on each
    // database.
    void searchVoters() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        // Three voters cover accented letters, an apostrophe, two series sharing a digit, and
        // three VOTOU values.
        AddVoter(db, QStringLiteral("3A"), QStringLiteral("ANA LÚCIA"), QStringLiteral("101"),
                 QStringLiteral("NAO"));
        AddVoter(db, QStringLiteral("3B"), QStringLiteral("MARIANA"), QStringLiteral("102"),
                 QStringLiteral("SIM"));
        AddVoter(db, QStringLiteral("PF"), QStringLiteral("JOSÉ D'ÁVILA"), QStringLiteral("103"),
                 QStringLiteral("LIBERADO"));
        DialogRecorder dialogs;
        TFormBuscaEleitores list;
        // Column 2 holds the voter name. Rows are expected in insertion order.
        QCOMPARE(Column(&list, 2), (QStringList{"ANA LÚCIA", "MARIANA", "JOSÉ D'ÁVILA"}));
        QCOMPARE(CountText(&list), Count(3));

        auto* text = Child<QLineEdit>(&list, "EditBuscar");
        auto* kind = Child<QComboBox>(&list, "ComboBoxTipoBusca");
        // The combo starts on the name search and is not editable, so setCurrentIndex chooses
        // among fixed kinds. As the expected results show, index 1 searches the serie and index 2
        // searches VOTOU.
        QCOMPARE(kind->currentText(), QStringLiteral("NOME DO ELEITOR"));
        QCOMPARE(kind->isEditable(), false);
        // Each call picks a search kind, clears the field, types the text key by key and clicks
        // Buscar, then returns the names the grid shows.
        const auto search = [&](int kindIndex, const QString& typed) {
            kind->setCurrentIndex(kindIndex);
            text->clear();
            TypeKeys(text, typed);
            Button(&list, "BitBtnBuscar")->click();
            return Column(&list, 2);
        };
        // "ana" matches inside both "ANA LÚCIA" and "MARIANA", so the search is a contains match,
        // not a prefix match. The field then reads back in capitals.
        QCOMPARE(search(0, QStringLiteral("ana")), (QStringList{"ANA LÚCIA", "MARIANA"}));
        QCOMPARE(text->text(), QStringLiteral("ANA"));
        QCOMPARE(CountText(&list), Count(2));
        // Accented text and an apostrophe must reach the query intact and still match.
        QCOMPARE(search(0, QStringLiteral("d'á")), QStringList{"JOSÉ D'ÁVILA"});
        // "3" matches series 3A and 3B but not PF.
        QCOMPARE(search(1, QStringLiteral("3")), (QStringList{"ANA LÚCIA", "MARIANA"}));
        QCOMPARE(search(2, QStringLiteral("sim")), QStringList{"MARIANA"});
        // A miss leaves the grid empty, and the label then reports 0.
        QCOMPARE(search(2, QStringLiteral("xyz")), QStringList());
        QCOMPARE(CountText(&list), Count(0));
        // Empty text brings back all three rows.
        QCOMPARE(search(1, QString()).size(), 3);
        QVERIFY(dialogs.Texts().isEmpty());
    }

    // Each list searches its own column only, for rows that contain the text anywhere.
    void searchColumns_data() {
        // Each pair of rows matches first on the searched column, then with text found only in
        // another column, which must find nothing. "12" is AZUL's number, "presidente" is ANA's
        // role, and "manha" is every shift's period.
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("slate by description") << "chapa"
                                              << "erd" << QStringList{"VERDE"};
        QTest::newRow("slate, not by number") << "chapa"
                                              << "12" << QStringList();
        QTest::newRow("poll worker by name") << "mesario"
                                             << "bi" << QStringList{"BIA"};
        QTest::newRow("poll worker, not by role") << "mesario"
                                                  << "presidente" << QStringList();
        QTest::newRow("shift by president") << "turno"
                                            << "dan" << QStringList{"DANI"};
        QTest::newRow("shift, not by period") << "turno"
                                              << "manha" << QStringList();
    }

    void searchColumns() {
        QFETCH(QString, window);
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        // Two records of each kind, so every list here starts at Count(2).
        AddSlate(db, QStringLiteral("AZUL"), QStringLiteral("12"));
        AddSlate(db, QStringLiteral("VERDE"), QStringLiteral("7"));
        AddOfficer(db, QStringLiteral("ANA"), QStringLiteral("PRESIDENTE"));
        AddOfficer(db, QStringLiteral("BIA"), QStringLiteral("MESARIO"));
        AddShift(db, QStringLiteral("CARLA"), QStringLiteral("FECHADO"));
        AddShift(db, QStringLiteral("DANI"), QStringLiteral("FECHADO"));
        DialogRecorder dialogs;
        const auto list = OpenList(window);
        QCOMPARE(CountText(list.get()), Count(2));
        TypeKeys(Child<QLineEdit>(list.get(), "EditBuscar"), typed);
        Button(list.get(), "BitBtnBuscar")->click();
        // The name column is 2 for mesario, after Registro and the serie, and 1 for chapa and
        // turno.
        const int nameColumn = window == QLatin1String("mesario") ? 2 : 1;
        QCOMPARE(Column(list.get(), nameColumn), found);
        // The label must agree with the filtered row count.
        QCOMPARE(CountText(list.get()), Count(static_cast<int>(found.size())));
        QVERIFY(dialogs.Texts().isEmpty());
    }

    // Enter runs the search and leaves the text selected in the search field, ready to be
    // typed over; other keys type as usual.
    void enterInSearchField() {
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        AddSlate(db, QStringLiteral("AZUL"), QStringLiteral("12"));
        AddSlate(db, QStringLiteral("VERDE"), QStringLiteral("7"));
        DialogRecorder dialogs;
        TFormBuscaChapa list;
        // Shows and activates the list so that focus and key handling behave as in real use.
        // hasFocus and selectedText are only reliable in an active window.
        list.show();
        QApplication::setActiveWindow(&list);
        QVERIFY(QTest::qWaitForWindowActive(&list));
        auto* text = Child<QLineEdit>(&list, "EditBuscar");
        text->setFocus();
        QTest::keyClicks(text, QStringLiteral("ver"));
        // Typing alone does not search: both slates are still listed.
        QCOMPARE(Column(&list, 1).size(), 2);
        QTest::keyClick(text, Qt::Key_Return);
        QCOMPARE(Column(&list, 1), QStringList{"VERDE"});
        QCOMPARE(CountText(&list), Count(1));
        QVERIFY(text->hasFocus());
        // After Enter, the field holds the capitalised text, fully selected.
        QCOMPARE(text->selectedText(), QStringLiteral("VER"));
        QVERIFY(list.isVisible());
        // Typing replaces the selected text; Enter of the keypad searches too.
        QTest::keyClicks(text, QStringLiteral("a"));
        // Typing "a" over the selection replaces it, leaving "A".
        QCOMPARE(text->text(), QStringLiteral("A"));
        // Keypad Enter searches for "A", which matches AZUL but not VERDE.
        QTest::keyClick(text, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(Column(&list, 1), (QStringList{"AZUL"}));
        QVERIFY(dialogs.Texts().isEmpty());
    }

    // After inserting a slate, a voter or a poll worker the list comes back, searched again;
    // after inserting a school or a shift it closes. The list is out of sight meanwhile.
    void insertFlow_data() {
        // Each list's editor class and whether the list reappears after an insert, repeated for
        // every engine.
        QTest::addColumn<DbEngine>("engine");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("editor");
        QTest::addColumn<bool>("comesBack");
        for (DbEngine engine : TestEngines::All()) {
            TestEngines::NewRow(engine, "chapa") << "chapa"
                                                 << "TFormCadastroChapas" << true;
            TestEngines::NewRow(engine, "eleitores") << "eleitores"
                                                     << "TFormCadastroEleitores" << true;
            TestEngines::NewRow(engine, "mesario") << "mesario"
                                                   << "TFormCadastroMesario" << true;
            TestEngines::NewRow(engine, "escola") << "escola"
                                                  << "TFormCadastroEscola" << false;
            TestEngines::NewRow(engine, "turno") << "turno"
                                                 << "TFormCadastroTurno" << false;
        }
    }

    void insertFlow() {
        QFETCH(DbEngine, engine);
        QFETCH(QString, window);
        QFETCH(QString, editor);
        QFETCH(bool, comesBack);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        DialogRecorder dialogs;
        ModalRecorder modals;
        const auto list = OpenList(window);
        list->show();
        // Counts finished signals. A list that closes after the insert must emit exactly one, and
        // a list that comes back none.
        QSignalSpy closed(list.get(), &QDialog::finished);
        // The row count before the insert, to compare with after the re-search.
        const int before = Grid(list.get())->model()->rowCount();
        bool hidden = false;
        // The "unset" value tells "editor has no EditID field" apart from "EditID is empty".
        QString editorId = QStringLiteral("unset");
        // Runs while the editor is modal. It records whether the list was hidden, captures EditID,
        // inserts a row directly as the editor would, and accepts.
        modals.OnWindow(editor, [&](QDialog* form) {
            hidden = !list->isVisible();
            if (auto* id = Child<QLineEdit>(form, "EditID"))
                editorId = id->text();
            // A record stored behind the list's back, as the editor would.
            if (window == QLatin1String("chapa"))
                AddSlate(db, QStringLiteral("NOVA"), QStringLiteral("9"));
            if (window == QLatin1String("eleitores"))
                AddVoter(db, QStringLiteral("1A"), QStringLiteral("NOVO"), QStringLiteral("9"),
                         QStringLiteral("NAO"));
            if (window == QLatin1String("mesario"))
                AddOfficer(db, QStringLiteral("NOVO"), QStringLiteral("MESARIO"));
            return int(QDialog::Accepted);
        });
        // The click returns only after the editor handler above has run.
        Button(list.get(), "BitBtnInserir")->click();
        QCOMPARE(modals.Shown(), QStringList{editor});
        QVERIFY(hidden);
        // Every editor except the shift editor must show an empty EditID, that is, a new record.
        // The shift editor's ID is not checked.
        if (window != QLatin1String("turno"))
            QCOMPARE(editorId, QString());
        QCOMPARE(list->isVisible(), comesBack);
        QCOMPARE(closed.count(), comesBack ? 0 : 1);
        // The re-search must pick up the row inserted in the handler, so the grid and label both
        // show before + 1.
        if (comesBack) {
            QCOMPARE(Grid(list.get())->model()->rowCount(), before + 1);
            QCOMPARE(CountText(list.get()), Count(before + 1));
        }
        QVERIFY(dialogs.Texts().isEmpty());
    }

    // Editing opens the editor for the current row's ID; the list comes back searched again,
    // except the shift list, which closes.
    void editFlow_data() {
        // The table and nameColumn values form the UPDATE that the editor handler runs.
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("editor");
        QTest::addColumn<bool>("comesBack");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("nameColumn");
        QTest::newRow("chapa") << "chapa"
                               << "TFormCadastroChapas" << true << "chapas"
                               << "DESCRICAO";
        QTest::newRow("eleitores") << "eleitores"
                                   << "TFormCadastroEleitores" << true << "eleitores"
                                   << "NOME";
        QTest::newRow("mesario") << "mesario"
                                 << "TFormCadastroMesario" << true << "mesario"
                                 << "NOME";
        QTest::newRow("escola") << "escola"
                                << "TFormCadastroEscola" << true << "instituicao"
                                << "NOME";
        QTest::newRow("turno") << "turno"
                               << "TFormCadastroTurno" << false << "turno"
                               << "PRESIDENTE";
    }

    void editFlow() {
        QFETCH(QString, window);
        QFETCH(QString, editor);
        QFETCH(bool, comesBack);
        QFETCH(QString, table);
        QFETCH(QString, nameColumn);
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        // Two records of each kind plus one school, so every list has rows and its last row can be
        // selected.
        for (const char* name : {"ANA", "BIA"}) {
            AddSlate(db, QString::fromLatin1(name), QStringLiteral("1"));
            AddVoter(db, QStringLiteral("1A"), QString::fromLatin1(name), QStringLiteral("1"),
                     QStringLiteral("NAO"));
            AddOfficer(db, QString::fromLatin1(name), QStringLiteral("MESARIO"));
            AddShift(db, QString::fromLatin1(name), QStringLiteral("FECHADO"));
        }
        AddSchool(db);
        DialogRecorder dialogs;
        ModalRecorder modals;
        const auto list = OpenList(window);
        list->show();
        // Index of the last row: 1 with two records, and 0 for the single school.
        const int row = Grid(list.get())->model()->rowCount() - 1;
        SelectRow(list.get(), row);
        // The ID is read from grid column 0, which for the mesario list is the Registro column.
        const QString selectedId = Column(list.get(), 0).at(row);
        QString editorId;
        // The handler checks that the editor received the row's ID, changes the name directly,
        // then rejects. The list is still expected to show the change, so it searches again
        // whatever the editor returns.
        modals.OnWindow(editor, [&](QDialog* form) {
            if (auto* id = Child<QLineEdit>(form, "EditID"))
                editorId = id->text();
            // The change the editor would store, behind the list's back.
            db.Exec(QStringLiteral("update ") + table + QStringLiteral(" set ") + nameColumn +
                        QStringLiteral(" = 'EDITADO' where ID = :ID"),
                    {{QStringLiteral("ID"), selectedId}});
            return int(QDialog::Rejected);
        });
        Button(list.get(), "BitBtnEditar")->click();
        QCOMPARE(modals.Shown(), QStringList{editor});
        QCOMPARE(editorId, selectedId);
        QCOMPARE(list->isVisible(), comesBack);
        if (comesBack) {
            // Searched again: the list shows the row as it is now.
            QStringList cells;
            // Collects every cell, so the check does not depend on which column shows the edited
            // name.
            for (int column = 0; column < Grid(list.get())->model()->columnCount(); ++column)
                cells << Column(list.get(), column);
            QVERIFY(cells.contains(QStringLiteral("EDITADO")));
        }
        QVERIFY(dialogs.Texts().isEmpty());
    }

    // On an empty database, Editar shows a message instead of opening an editor, and the list
    // stays shown.
    void editWithoutRows() {
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        DialogRecorder dialogs;
        ModalRecorder modals;
        TFormBuscaMesario list;
        list.show();
        QCOMPARE(CountText(&list), Count(0));
        Button(&list, "BitBtnEditar")->click();
        QCOMPARE(dialogs.Texts(), QStringList{QStringLiteral("Não há registro para editar")});
        QVERIFY(modals.Shown().isEmpty());
        QVERIFY(list.isVisible());
    }

    // With no row there is nothing to delete: no question, no error, the list stays.
    void deleteWithoutRows() {
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        // A slate exists, but the search below filters it out, so the grid is empty while the
        // table is not. The table count must stay at 1.
        AddSlate(db, QStringLiteral("AZUL"), QStringLiteral("12"));
        DialogRecorder dialogs;
        TFormBuscaChapa list;
        list.show();
        TypeKeys(Child<QLineEdit>(&list, "EditBuscar"), QStringLiteral("nada"));
        Button(&list, "BitBtnBuscar")->click();
        QCOMPARE(CountText(&list), Count(0));
        Button(&list, "BitBtnExcluir")->click();
        QVERIFY(dialogs.Texts().isEmpty());
        QCOMPARE(db.Count(QStringLiteral("chapas")), 1);
        QVERIFY(list.isVisible());
    }

    // Deleting asks first; No keeps the row, Yes deletes it and the list is searched again.
    void deleteFlow_data() {
        // The three lists whose delete is exercised, for every engine.
        QTest::addColumn<DbEngine>("engine");
        QTest::addColumn<QString>("window");
        for (DbEngine engine : TestEngines::All()) {
            for (const char* window : {"chapa", "eleitores", "mesario"})
                QTest::newRow(TestEngines::RowName(engine, QString::fromLatin1(window)))
                    << engine << QString::fromLatin1(window);
        }
    }

    void deleteFlow() {
        QFETCH(DbEngine, engine);
        QFETCH(QString, window);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        // Three records, so row 1 is a middle row.
        for (const char* name : {"ANA", "BIA", "CAIO"}) {
            AddSlate(db, QString::fromLatin1(name), QStringLiteral("1"));
            AddVoter(db, QStringLiteral("1A"), QString::fromLatin1(name), QStringLiteral("1"),
                     QStringLiteral("NAO"));
            AddOfficer(db, QString::fromLatin1(name), QStringLiteral("MESARIO"));
        }
        // The table that db.Count checks for the chosen list.
        const QString table = window == QLatin1String("chapa")       ? QStringLiteral("chapas")
                              : window == QLatin1String("eleitores") ? QStringLiteral("eleitores")
                                                                     : QStringLiteral("mesario");
        DialogRecorder dialogs;
        const auto list = OpenList(window);
        // Keeps row 1's ID to check later that exactly that record is gone.
        SelectRow(list.get(), 1);
        const QString id = Column(list.get(), 0).at(1);

        // Answering No must leave all three records and the label unchanged.
        dialogs.ExpectQuestion(ConfirmDelete, false);
        Button(list.get(), "BitBtnExcluir")->click();
        QCOMPARE(db.Count(table), 3);
        QCOMPARE(CountText(list.get()), Count(3));

        // Row 1 is selected again, and nothing was deleted, so the second attempt targets the same
        // record.
        SelectRow(list.get(), 1);
        dialogs.ExpectQuestion(ConfirmDelete, true);
        Button(list.get(), "BitBtnExcluir")->click();
        QCOMPARE(db.Count(table), 2);
        QVERIFY(!Column(list.get(), 0).contains(id));
        QCOMPARE(CountText(list.get()), Count(2));
        // Exactly the two questions were shown, with no other message in between.
        QCOMPARE(dialogs.Texts(), (QStringList{ConfirmDelete, ConfirmDelete}));
        QVERIFY(dialogs.Unexpected().isEmpty());
        // Enter answers "Não": a record is never deleted by a key pressed out of habit.
        QCOMPARE(dialogs.Dialogs().first().defaultAnswer, ModalResult::No);
    }

    // A list opened before the start and deleting after it (or after the close) is refused
    // with the start form's words, after the question, and the row stays.
    void deleteAfterStartIsRefused_data() {
        // The refusal wording differs for the voter list. Running gives a Warning; finished gives
        // the Finalizada text as Information.
        QTest::addColumn<DbEngine>("engine");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<int>("kind");
        for (DbEngine engine : TestEngines::All()) {
            for (const char* window : {"chapa", "eleitores", "mesario"}) {
                const QString name = QString::fromLatin1(window);
                QTest::newRow(TestEngines::RowName(engine, name + QStringLiteral(", running")))
                    << engine << name << QStringLiteral("running")
                    << (name == QLatin1String("eleitores")
                            ? QStringLiteral("Eleição já foi iniciada.")
                            : QStringLiteral("Eleição foi iniciada"))
                    << int(DialogKind::Warning);
                QTest::newRow(TestEngines::RowName(engine, name + QStringLiteral(", finished")))
                    << engine << name << QStringLiteral("finished") << Finalizada
                    << int(DialogKind::Information);
            }
        }
    }

    void deleteAfterStartIsRefused() {
        QFETCH(DbEngine, engine);
        QFETCH(QString, window);
        QFETCH(QString, state);
        QFETCH(QString, refusal);
        QFETCH(int, kind);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        // The voters here are marked SIM, and the refusal must still come from the election state.
        for (const char* name : {"ANA", "BIA"}) {
            AddSlate(db, QString::fromLatin1(name), QStringLiteral("1"));
            AddVoter(db, QStringLiteral("1A"), QString::fromLatin1(name), QStringLiteral("1"),
                     QStringLiteral("SIM"));
            AddOfficer(db, QString::fromLatin1(name), QStringLiteral("MESARIO"));
        }
        const QString table = window == QLatin1String("chapa")       ? QStringLiteral("chapas")
                              : window == QLatin1String("eleitores") ? QStringLiteral("eleitores")
                                                                     : QStringLiteral("mesario");
        DialogRecorder dialogs;
        const auto list = OpenList(window);
        // Excluir is enabled at opening because no election events exist yet.
        QVERIFY(Button(list.get(), "BitBtnExcluir")->isEnabled());
        // The events are inserted after the list opened, so the state must be checked again at
        // delete time, not only on opening.
        SetElectionState(db, state);
        SelectRow(list.get(), 1);
        dialogs.ExpectQuestion(ConfirmDelete, true);
        Button(list.get(), "BitBtnExcluir")->click();

        // The question comes first and the refusal second, and the row count stays at 2 both in
        // the table and in the label.
        QCOMPARE(dialogs.Texts(), (QStringList{ConfirmDelete, refusal}));
        QCOMPARE(int(dialogs.Dialogs().last().kind), kind);
        QVERIFY(dialogs.Unexpected().isEmpty());
        QCOMPARE(db.Count(table), 2);
        QCOMPARE(CountText(list.get()), Count(2));
    }

    // A table that only logs its failures must not look like a successful delete or search.
    void failuresOfLoggingTables() {
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        AddOfficer(db, QStringLiteral("ANA"), QStringLiteral("MESARIO"));
        DialogRecorder dialogs;
        TFormBuscaMesario list;
        QCOMPARE(CountText(&list), Count(1));
        // Dropping the table after the list loaded makes the delete and the search that follows
        // both fail. The failure text is expected twice after the question, leaving an empty grid
        // and a count of 0.
        db.Exec(QStringLiteral("drop table mesario"));
        dialogs.ExpectQuestion(ConfirmDelete, true);
        Button(&list, "BitBtnExcluir")->click();
        const QString failed = QStringLiteral("Não foi possível realizar essa consulta");
        QCOMPARE(dialogs.Texts(), (QStringList{ConfirmDelete, failed, failed}));
        QCOMPARE(Grid(&list)->model()->rowCount(), 0);
        QCOMPARE(CountText(&list), Count(0));
    }

    // Double-clicking a row edits it only where "Editar" is enabled.
    void doubleClick_data() {
        // An editor opens on double-click only in the not-started state.
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("opened");
        QTest::newRow("not started") << "not started" << QStringList{"TFormCadastroChapas"};
        QTest::newRow("running") << "running" << QStringList();
    }

    void doubleClick() {
        QFETCH(QString, state);
        QFETCH(QStringList, opened);
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        AddSlate(db, QStringLiteral("AZUL"), QStringLiteral("12"));
        SetElectionState(db, state);
        DialogRecorder dialogs;
        ModalRecorder modals;
        TFormBuscaChapa list;
        list.show();
        QTableView* grid = Grid(&list);
        // The cell in column 1 of row 0; both clicks land on its centre.
        const QRect cell = grid->visualRect(grid->model()->index(0, 1));
        // A double click is the second click on the row pressed first.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        // Before the start the slate editor opens once; while running, nothing opens.
        QCOMPARE(modals.Shown(), opened);
        QVERIFY(dialogs.Texts().isEmpty());
    }

    // The list is itself a modal window: taking it out of sight for the editor must not end
    // its own modal loop.
    void listStaysModalAroundItsEditor() {
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        DialogRecorder dialogs;
        TFormBuscaChapa list;
        bool execReturned = false;
        bool editorSeen = false;
        bool listHiddenForEditor = false;
        bool backInItsLoop = false;
        // This outer timer fires inside list.exec(). The inner timer, queued before the click,
        // fires inside the editor's own modal loop. There it checks that the active modal widget
        // is a TFormCadastroChapas other than the list and that the list is hidden, then rejects
        // the editor.
        QTimer::singleShot(0, &list, [&] {
            QTimer::singleShot(0, [&] {
                QWidget* editor = QApplication::activeModalWidget();
                editorSeen = editor && editor != &list &&
                             editor->metaObject()->className() == QByteArray("TFormCadastroChapas");
                listHiddenForEditor = !list.isVisible();
                if (auto* dialog = qobject_cast<QDialog*>(editor))
                    dialog->reject();
            });
            // The click returns only once the editor is closed.
            Button(&list, "BitBtnInserir")->click();
            // Queued after the editor closes, this timer can fire only while the list's exec loop
            // still runs. It records that the list is visible and exec has not returned, then
            // rejects the list to end the test.
            QTimer::singleShot(0, &list, [&] {
                backInItsLoop = !execReturned && list.isVisible();
                list.reject();
            });
        });
        list.exec();
        // Set only after exec returns, so a true backInItsLoop proves the last timer ran inside
        // the list's loop.
        execReturned = true;
        QVERIFY(editorSeen);
        QVERIFY(listHiddenForEditor);
        QVERIFY(backInItsLoop);
    }

    // "Imprimir" hands the last search to the signature list, shows its preview and closes
    // the list.
    void printSignatureList() {
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        AddVoter(db, QStringLiteral("3A"), QStringLiteral("ANA"), QStringLiteral("101"),
                 QStringLiteral("NAO"));
        AddVoter(db, QStringLiteral("3B"), QStringLiteral("BIA"), QStringLiteral("102"),
                 QStringLiteral("NAO"));
        AddVoter(db, QStringLiteral("3B"), QStringLiteral("CAIO"), QStringLiteral("103"),
                 QStringLiteral("NAO"));
        DialogRecorder dialogs;
        ModalRecorder modals;
        TFormBuscaEleitores list;
        list.show();
        QSignalSpy closed(&list, &QDialog::finished);
        QString count;
        QString footer;
        // When the preview appears, the handler finds the report among the list's children,
        // paginates it, reads the count and footer labels, and rejects the preview.
        modals.OnWindow(QStringLiteral("QPrintPreviewDialog"), [&](QDialog*) {
            if (auto* report = list.findChild<TFormRelatorioEleitores*>()) {
                report->Paginate();
                count = report->Label(QStringLiteral("RLLabelQdeRegistros"));
                footer = report->Label(QStringLiteral("RLLabelRodapeEmpresa"));
            }
            return int(QDialog::Rejected);
        });
        // Searching the serie (index 1) for "3b" finds BIA and CAIO. The report must say "2
        // registros", which shows it takes the last search rather than all three voters.
        Child<QComboBox>(&list, "ComboBoxTipoBusca")->setCurrentIndex(1);
        QTest::keyClicks(Child<QLineEdit>(&list, "EditBuscar"), QStringLiteral("3b"));
        Button(&list, "BitBtnBuscar")->click();
        Button(&list, "BitBtnImprimir")->click();
        QCOMPARE(modals.Shown(), QStringList{"QPrintPreviewDialog"});
        QCOMPARE(count, QStringLiteral("2 registros"));
        // The report footer must match the list's own footer label text.
        QCOMPARE(footer, list.LabelRodape()->text());
        // Printing closes the list: one finished signal, and the list is hidden.
        QCOMPARE(closed.count(), 1);
        QVERIFY(!list.isVisible());
        QVERIFY(dialogs.Texts().isEmpty());
    }
};

// QTEST_MAIN creates the QApplication that the widgets need and runs every slot. The moc include
// supplies the Q_OBJECT code for a class defined in this .cpp.
QTEST_MAIN(TestSearchForms)
#include "tst_searchforms.moc"
