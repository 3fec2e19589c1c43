/*
 * Runs the record-access classes of seven tables against every engine TestEngines lists, using one
 * shared description per table. CaseFor builds a TableCase with two sample records and the text
 * each must read back as. AddTableRows crosses engines with tables so each test function runs once
 * per pair. The tests insert, read, update and delete through the classes, and check that objects
 * keep their own rows. They also check how an unreachable database, a bad column name and a
 * missing record are handled. Errors are seen two ways: ErrorOf turns a thrown exception into
 * text, and LogText reads the log file afterwards.
 */
#include "core/AppInfo.h"
#include "core/Errors.h"
#include "core/db/DatabaseConfig.h"
#include "data/CRUDChapa.h"
#include "data/CRUDEleitor.h"
#include "data/CRUDInstituicao.h"
#include "data/CRUDMesario.h"
#include "data/CRUDSistema.h"
#include "data/CRUDTurno.h"
#include "data/CRUDUsuario.h"
#include "data/CRUDVotacao.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/TempInstallation.h"
#include "tests/support/TestDatabase.h"

#include <QFile>
#include <QStandardPaths>
#include <QtTest>
#include <functional>

namespace {

// The text of the exception the fail tables raise. Log-only tables raise nothing and set LastError
// instead.
const QString NaoRealizou = QStringLiteral("Não foi possível realizar essa consulta");

// One table seen through its access class: two sample records, each written through an object
// holding it, and the texts each must read back as.
struct TableCase {
    QString table;
    // True for tables whose operations throw NaoRealizou on failure, false for those that only log
    // and carry on.
    bool fails = true;
    // Builds an access object with no record, for reads, deletes and ID queries.
    std::function<std::shared_ptr<ICRUD>()> plain;     // New(owner)
    // Builds a new access object around sample record 0 or 1. records.at makes any other index an
    // error.
    std::function<std::shared_ptr<ICRUD>(int)> sample; // New(record 0 or 1)
    // Passes an empty pointer instead of a record, for the missing-record tests.
    std::function<std::shared_ptr<ICRUD>()> noRecord;  // New(record) with no record
    // One map per sample, which Matches compares column by column as text. Columns left out are
    // not compared.
    QList<QVariantMap> expected;                       // the columns of each sample, as text
    // Must match sample 0 and not sample 1, so the search finds exactly one row.
    QString searchText;                                // in the search column of sample 0 only
    // Together with columnText, a column and a text that only sample 1 holds there. With an empty
    // text instead, every row is returned.
    QString column;                                    // for Read(column, text)
    QString columnText;                                // in that column of sample 1 only
};

// Wraps one access class and its model type into a TableCase. sample captures the records by
// value, so the models live as long as the case, and each call wraps the same model in a new
// access object.
template <class Model, class Crud>
TableCase Make(const QString& table, bool fails, QList<std::shared_ptr<Model>> records,
               QList<QVariantMap> expected, QString searchText, QString column,
               QString columnText) {
    TableCase c;
    c.table = table;
    c.fails = fails;
    c.plain = [] { return Crud::New(); };
    c.sample = [records](int i) { return Crud::New(records.at(i)); };
    c.noRecord = [] { return Crud::New(std::shared_ptr<Model>()); };
    c.expected = std::move(expected);
    c.searchText = std::move(searchText);
    c.column = std::move(column);
    c.columnText = std::move(columnText);
    return c;
}

// Seconds are fixed at 7, so the expected texts end in :07 and show that seconds are stored and
// read back. For example At(5, 15, 15) reads back with the time 15:15:07.
QDateTime At(int day, int hour, int minute) {
    return QDateTime(QDate(2024, 3, day), QTime(hour, minute, 7));
}

TableCase CaseFor(const QString& table) {
    // A fail table. The apostrophe in ANA D'ÁVILA and in the search text D'ÁV checks that a quote
    // in the data or in a search does not break the statement.
    if (table == QLatin1String("eleitores")) {
        auto a = std::make_shared<TModelEleitor>();
        *a = {0, "1A", "ANA D'ÁVILA", "1001", "X", "NAO"};
        auto b = std::make_shared<TModelEleitor>();
        *b = {0, "PF", "BRUNO LIMA", "2002", "7", "SIM"};
        return Make<TModelEleitor, TCRUDEleitor>(table, true, {a, b},
                                                 {{{"SERIE", "1A"},
                                                   {"NOME", "ANA D'ÁVILA"},
                                                   {"RA", "1001"},
                                                   {"DIGITO", "X"},
                                                   {"VOTOU", "NAO"}},
                                                  {{"SERIE", "PF"},
                                                   {"NOME", "BRUNO LIMA"},
                                                   {"RA", "2002"},
                                                   {"DIGITO", "7"},
                                                   {"VOTOU", "SIM"}}},
                                                 "D'ÁV", "SERIE", "PF");
    }
    // A fail table. AZ finds only CHAPA AZUL, and 7 in NUMERO finds only sample 1, since 12 holds
    // no 7.
    if (table == QLatin1String("chapas")) {
        auto a = std::make_shared<TModelChapa>();
        *a = {0, "CHAPA AZUL", "12"};
        auto b = std::make_shared<TModelChapa>();
        *b = {0, "CHAPA VERDE", "7"};
        return Make<TModelChapa, TCRUDChapa>(table, true, {a, b},
                                             {{{"DESCRICAO", "CHAPA AZUL"}, {"NUMERO", "12"}},
                                              {{"DESCRICAO", "CHAPA VERDE"}, {"NUMERO", "7"}}},
                                             "AZ", "NUMERO", "7");
    }
    // A log-only table. The search 100 finds RA 1001 of sample 0, and INIC in SITUACAO finds only
    // sample 1.
    if (table == QLatin1String("votacao")) {
        auto a = std::make_shared<TModelVotacao>();
        *a = {0, At(5, 15, 15), "1001", "12", ""};
        auto b = std::make_shared<TModelVotacao>();
        *b = {0, At(6, 9, 5), "", "", "INICIADA"};
        return Make<TModelVotacao, TCRUDVotacao>(table, false, {a, b},
                                                 {{{"DATA_HORA", "2024-03-05 15:15:07"},
                                                   {"RA", "1001"},
                                                   {"VOTO", "12"},
                                                   {"SITUACAO", ""}},
                                                  {{"DATA_HORA", "2024-03-06 09:05:07"},
                                                   {"RA", ""},
                                                   {"VOTO", ""},
                                                   {"SITUACAO", "INICIADA"}}},
                                                 "100", "SITUACAO", "INIC");
    }
    // A log-only table. Both date-times of each sample come back as text with their seconds.
    if (table == QLatin1String("turno")) {
        auto a = std::make_shared<TModelTurno>();
        *a = {0, "MARIA PRESIDENTE", "JOAO MESARIO", "MANHA", "ABERTO", At(5, 7, 30), At(5, 7, 30)};
        auto b = std::make_shared<TModelTurno>();
        *b = {0, "PAULO", "RITA", "TARDE", "FECHADO", At(5, 13, 0), At(5, 18, 45)};
        return Make<TModelTurno, TCRUDTurno>(table, false, {a, b},
                                             {{{"PRESIDENTE", "MARIA PRESIDENTE"},
                                               {"MESARIO", "JOAO MESARIO"},
                                               {"TURNO", "MANHA"},
                                               {"STATUS", "ABERTO"},
                                               {"ABERTURA", "2024-03-05 07:30:07"},
                                               {"FECHAMENTO", "2024-03-05 07:30:07"}},
                                              {{"PRESIDENTE", "PAULO"},
                                               {"MESARIO", "RITA"},
                                               {"TURNO", "TARDE"},
                                               {"STATUS", "FECHADO"},
                                               {"ABERTURA", "2024-03-05 13:00:07"},
                                               {"FECHAMENTO", "2024-03-05 18:45:07"}}},
                                             "MARIA", "STATUS", "FECH");
    }
    if (table == QLatin1String("mesario")) {
        // As the registry saves them: zero date-times, empty check digit.
        auto a = std::make_shared<TModelMesario>();
        a->SERIE = "9E";
        a->NOME = "CARLA";
        a->RA = "3003";
        a->FUNCAO = "PRESIDENTE";
        auto b = std::make_shared<TModelMesario>();
        *b = {0, At(5, 7, 0), At(5, 12, 0), "PF", "DIEGO", "4004", "1", "MESARIO"};
        // A log-only table, where sample 0 is as the registry leaves it.
        return Make<TModelMesario, TCRUDMesario>(table, false, {a, b},
                                                 {{{"ENTRADA", "1899-12-30 00:00:00"},
                                                   {"SAIDA", "1899-12-30 00:00:00"},
                                                   {"SERIE", "9E"},
                                                   {"NOME", "CARLA"},
                                                   {"RA", "3003"},
                                                   {"DIGITO", ""},
                                                   {"FUNCAO", "PRESIDENTE"}},
                                                  {{"ENTRADA", "2024-03-05 07:00:07"},
                                                   {"SAIDA", "2024-03-05 12:00:07"},
                                                   {"SERIE", "PF"},
                                                   {"NOME", "DIEGO"},
                                                   {"RA", "4004"},
                                                   {"DIGITO", "1"},
                                                   {"FUNCAO", "MESARIO"}}},
                                                 "CAR", "FUNCAO", "MESA");
    }
    // A fail table. DATA_CADASTRO reads back as a date alone, dropping the time At gave it.
    if (table == QLatin1String("instituicao")) {
        auto a = std::make_shared<TModelInstituicao>();
        *a = {"CAMPINAS", At(5, 10, 0),    "a@escola.br", 0,   "ESCOLA ESTADUAL",
              "DIRETORA", "(19)3333-4444", "GREMIO 2024", "SP"};
        auto b = std::make_shared<TModelInstituicao>();
        *b = {"RECIFE",  At(6, 10, 0),     "b@escola.br", 0,   "COLEGIO MUNICIPAL",
              "DIRETOR", "(81)99999-0000", "GREMIO 2025", "PE"};
        return Make<TModelInstituicao, TCRUDInstituicao>(table, true, {a, b},
                                                         {{{"DATA_CADASTRO", "2024-03-05"},
                                                           {"NOME", "ESCOLA ESTADUAL"},
                                                           {"TITULO", "GREMIO 2024"},
                                                           {"CIDADE", "CAMPINAS"},
                                                           {"UF", "SP"},
                                                           {"RESPONSAVEL", "DIRETORA"},
                                                           {"EMAIL", "a@escola.br"},
                                                           {"TELEFONE", "(19)3333-4444"}},
                                                          {{"DATA_CADASTRO", "2024-03-06"},
                                                           {"NOME", "COLEGIO MUNICIPAL"},
                                                           {"TITULO", "GREMIO 2025"},
                                                           {"CIDADE", "RECIFE"},
                                                           {"UF", "PE"},
                                                           {"RESPONSAVEL", "DIRETOR"},
                                                           {"EMAIL", "b@escola.br"},
                                                           {"TELEFONE", "(81)99999-0000"}}},
                                                         "ESTAD", "UF", "PE");
    }
    // Any table name not handled above must be sistema.
    Q_ASSERT(table == QLatin1String("sistema"));
    auto a = std::make_shared<TModelSistema>();
    *a = {0, "2.0.0", ""};
    auto b = std::make_shared<TModelSistema>();
    *b = {0, "3.1.4", "X9"};
    // Only VERSAO is compared; the third field of each sample is not checked.
    return Make<TModelSistema, TCRUDSistema>(table, false, {a, b},
                                             {{{"VERSAO", "2.0.0"}}, {{"VERSAO", "3.1.4"}}}, "2.0",
                                             "VERSAO", "3.1");
}

// The seven tables every table-driven test runs over, in row order.
const QStringList Tables = {"eleitores", "chapas",      "votacao", "turno",
                            "mesario",   "instituicao", "sistema"};

// One row per engine and table, named by TestEngines::RowName, so each table runs on each engine.
void AddTableRows() {
    QTest::addColumn<DbEngine>("engine");
    QTest::addColumn<QString>("table");
    for (DbEngine engine : TestEngines::All()) {
        for (const QString& table : Tables)
            QTest::newRow(TestEngines::RowName(engine, table)) << engine << table;
    }
}

// Sorted so two reads can be compared whatever order their rows come in.
QList<int> Ids(const DataSet& rows) {
    QList<int> ids;
    for (int i = 0; i < rows.RecordCount(); ++i)
        ids << rows.Value(i, QStringLiteral("ID")).toInt();
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Compares the current row with each expected column as text. The first mismatch is printed with
// both values and makes the result false. An empty map matches anything.
bool Matches(const DataSet& rows, const QVariantMap& expected) {
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        if (rows.FieldByName(it.key()) != it.value().toString()) {
            qWarning() << it.key() << rows.FieldByName(it.key()) << "!=" << it.value();
            return false;
        }
    }
    return true;
}

// The log file is looked for in the working folder. If it cannot be opened the text is empty, so a
// log check then fails instead of passing.
QString LogText() {
    QFile log(QStringLiteral("Tolvek.log"));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll());
}

// Returns the text of an exception thrown by action, or an empty string when action returns
// normally. Only std::exception types are caught.
QString ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& error) {
        return ErrorText(error);
    }
    return {};
}

} // namespace

class TestCrud : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // Redirects QStandardPaths to test locations so the run does not touch the user's own
        // folders.
        QStandardPaths::setTestModeEnabled(true);
        // The title is set to the stem of the log file name LogText opens.
        AppInfo::SetApplicationTitle(QStringLiteral("Tolvek"));
    }

    void insertReadUpdateDelete_data() { AddTableRows(); }
    void insertReadUpdateDelete() {
        QFETCH(DbEngine, engine);
        QFETCH(QString, table);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        DialogRecorder dialogs;
        const TableCase c = CaseFor(table);
        // Tables may start with rows of their own, so counts are checked against this starting
        // number.
        const int before = db.Count(table);

        // sample(0) is a throwaway object; the row it inserts stays after the object is destroyed.
        c.sample(0)->Insert();
        const auto added = c.sample(1);
        added->Insert();
        QCOMPARE(added->LastError(), QString());
        QCOMPARE(added->RowsAffected(), 1);
        QCOMPARE(db.Count(table), before + 2);
        const auto crud = c.plain();

        QCOMPARE(crud->Read().GetDataSet().RecordCount(), before + 2);
        // Read with an empty text returns the same rows as Read with no text.
        QCOMPARE(Ids(crud->Read(QString()).GetDataSet()), Ids(crud->Read().GetDataSet()));

        const DataSet found = crud->Read(c.searchText).GetDataSet();
        QCOMPARE(found.RecordCount(), 1);
        QVERIFY(Matches(found, c.expected.at(0)));
        // The ID of sample 0's row, taken from the search rather than assumed.
        const int first = found.FieldValue(QStringLiteral("ID")).toInt();

        const DataSet byColumn = crud->Read(c.column, c.columnText).GetDataSet();
        QCOMPARE(byColumn.RecordCount(), 1);
        QVERIFY(Matches(byColumn, c.expected.at(1)));
        const int second = byColumn.FieldValue(QStringLiteral("ID")).toInt();
        QVERIFY(first != second);

        // Read by ID returns sample 0's columns. An ID with no row gives an empty set, not an
        // error.
        QVERIFY(Matches(crud->Read(first).GetDataSet(), c.expected.at(0)));
        QCOMPARE(crud->Read(999999).GetDataSet().RecordCount(), 0);
        // GetLastID is the highest ID plus one, as text. In a table that started empty, first is 1
        // and second is 2, so it gives 3.
        QCOMPARE(crud->GetLastID(), QString::number(std::max(first, second) + 1));

        // Update writes its object's record (sample 1) into the first row only.
        c.sample(1)->Update(first);
        QVERIFY(Matches(crud->Read(first).GetDataSet(), c.expected.at(1)));
        // Sample 0's search text no longer matches, because its row was overwritten.
        QCOMPARE(crud->Read(c.searchText).GetDataSet().RecordCount(), 0);

        crud->Delete(first);
        // RowsAffected counts the rows of the object's last statement, one for this delete.
        QCOMPARE(crud->RowsAffected(), 1);
        QCOMPARE(crud->Read(first).GetDataSet().RecordCount(), 0);
        crud->Delete(second);
        QCOMPARE(crud->Read(second).GetDataSet().RecordCount(), 0);
        QCOMPARE(db.Count(table), before);
        // Asking first is the window's part: the record layer shows nothing.
        QVERIFY(dialogs.Texts().isEmpty());

        // The table is back to its starting rows, so IsEmpty is true only if the table started
        // with none.
        QCOMPARE(crud->IsEmpty(), before == 0);
        QCOMPARE(crud->LastError(), QString());
    }

    // Objects of one class keep their own record and rows, whatever another one does meanwhile.
    void objectsKeepTheirOwnRecordAndRows_data() { AddTableRows(); }
    void objectsKeepTheirOwnRecordAndRows() {
        QFETCH(DbEngine, engine);
        QFETCH(QString, table);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        const TableCase c = CaseFor(table);
        // Two objects of the same class over different samples.
        const auto first = c.sample(0);
        const auto second = c.sample(1);
        first->Insert();
        second->Insert();
        QCOMPARE(first->LastError(), QString());
        QCOMPARE(second->LastError(), QString());

        const DataSet found = first->Read(c.searchText).GetDataSet();
        QCOMPARE(found.RecordCount(), 1);
        QVERIFY(Matches(found, c.expected.at(0)));
        // Each read replaces the data set of the object that ran it and no other.
        QCOMPARE(second->Read(c.column, c.columnText).GetDataSet().RecordCount(), 1);
        QVERIFY(Matches(second->GetDataSet(), c.expected.at(1)));
        QCOMPARE(first->GetDataSet().RecordCount(), 1);
        QVERIFY(Matches(first->GetDataSet(), c.expected.at(0)));
        // A new object has run no read and holds no rows.
        QCOMPARE(c.plain()->GetDataSet().RecordCount(), 0);

        // Each object counts the rows of its own last statement.
        const int secondId = second->GetDataSet().FieldValue(QStringLiteral("ID")).toInt();
        second->Update(secondId);
        QCOMPARE(second->RowsAffected(), 1);
        // An update of a missing ID affects no rows and leaves the other object's count as it was.
        first->Update(999999);
        QCOMPARE(first->RowsAffected(), 0);
        QCOMPARE(second->RowsAffected(), 1);
        // first writes its own sample 0 record into second's row.
        first->Update(secondId);
        QVERIFY(Matches(c.plain()->Read(secondId).GetDataSet(), c.expected.at(0)));
    }

    // A database that cannot be reached: fail tables raise the fixed message, log-only tables
    // return as if nothing happened and keep their rows. Both log the operation's name.
    void failOrLogOnly_data() { AddTableRows(); }
    void failOrLogOnly() {
        QFETCH(DbEngine, engine);
        QFETCH(QString, table);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        // Records any dialog shown during the test.
        DialogRecorder dialogs;
        const TableCase c = CaseFor(table);
        c.sample(0)->Insert();
        const auto crud = c.plain();
        const int rows = crud->Read().GetDataSet().RecordCount();
        QVERIFY(rows >= 1);

        // Removing the database configuration file makes every later connection attempt fail.
        QVERIFY(QFile::remove(DatabaseConfig::FilePath()));
        const QList<QPair<QString, std::function<void()>>> operations = {
            {"Insert", [&] { crud->Insert(); }},
            {"Read", [&] { crud->Read(); }},
            {"Read", [&] { crud->Read(QStringLiteral("A")); }},
            {"Read", [&] { crud->Read(1); }},
            {"Read", [&] { crud->Read(c.column, QStringLiteral("A")); }},
            {"Update", [&] { crud->Update(1); }},
            {"Delete", [&] { crud->Delete(1); }},
            {"GetLastID", [&] { QCOMPARE(crud->GetLastID(), QString()); }},
        };
        // For each operation, checks the thrown text for the kind of table, the missing file named
        // in LastError for log-only tables, and the operation's name in the log.
        for (const auto& [context, operation] : operations) {
            const QString error = ErrorOf(operation);
            QCOMPARE(error, c.fails ? NaoRealizou : QString());
            if (!c.fails)
                QVERIFY2(crud->LastError().contains(QStringLiteral("Arquivo não encontrado")),
                         qPrintable(crud->LastError()));
            QVERIFY2(LogText().contains(QStringLiteral(" [ ") + context +
                                        QStringLiteral(" ] [ -> Problema na conexão com banco "
                                                       "de dados.")),
                     qPrintable(context));
        }
        // The failed operations leave the rows from the earlier successful read in place.
        QCOMPARE(crud->GetDataSet().RecordCount(), rows);
        // These errors go to exceptions, LastError and the log, and open no dialog.
        QVERIFY(dialogs.Texts().isEmpty());
    }

    void columnNamesAreChecked_data() { AddTableRows(); }
    void columnNamesAreChecked() {
        QFETCH(DbEngine, engine);
        QFETCH(QString, table);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        const TableCase c = CaseFor(table);
        c.sample(0)->Insert();
        const auto crud = c.plain();
        const int rows = crud->Read().GetDataSet().RecordCount();
        // The text is not one of the table's column names, so it is refused and logged with the
        // table's name. Only fail tables turn the refusal into NaoRealizou.
        const QString error =
            ErrorOf([&] { crud->Read(QStringLiteral("ID like '%' or 1 = 1 or ID"), QString()); });
        QCOMPARE(error, c.fails ? NaoRealizou : QString());
        QVERIFY(LogText().contains(QStringLiteral("Coluna inexistente na tabela ") + table));
        // The refused read leaves the object's earlier rows.
        QCOMPARE(crud->GetDataSet().RecordCount(), rows);
        // Column names are matched without regard to case.
        QCOMPARE(crud->Read(c.column.toLower(), QString()).GetDataSet().RecordCount(), rows);
    }

    void missingRecord_data() {
        QTest::addColumn<DbEngine>("engine");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("insertLog");
        QTest::addColumn<QString>("updateLog");
        // The log text for a missing record. Only instituicao's insert logs a different text from
        // this one.
        const QString nulo = QStringLiteral("Dados em contrutor New() está nulo");
        for (DbEngine engine : TestEngines::All()) {
            QTest::newRow(TestEngines::RowName(engine, "instituicao"))
                << engine << "instituicao" << QStringLiteral("Dados esta nulo.") << nulo;
            QTest::newRow(TestEngines::RowName(engine, "eleitores"))
                << engine << "eleitores" << nulo << nulo;
            QTest::newRow(TestEngines::RowName(engine, "votacao"))
                << engine << "votacao" << nulo << nulo;
        }
    }

    void missingRecord() {
        QFETCH(DbEngine, engine);
        QFETCH(QString, table);
        QFETCH(QString, insertLog);
        QFETCH(QString, updateLog);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        const TableCase c = CaseFor(table);
        const int before = db.Count(table);
        // An object built with no record, so neither insert nor update may write a row.
        const auto crud = c.noRecord();
        QCOMPARE(ErrorOf([&] { crud->Insert(); }), c.fails ? NaoRealizou : QString());
        QVERIFY(LogText().contains(QStringLiteral(" [ Insert ] [ -> ") + insertLog));
        QCOMPARE(ErrorOf([&] { crud->Update(1); }), c.fails ? NaoRealizou : QString());
        QVERIFY(LogText().contains(QStringLiteral(" [ Update ] [ -> ") + updateLog));
        QCOMPARE(db.Count(table), before);
    }

    // A record its owner let go of counts as missing, never as freed memory.
    void recordReleasedByItsOwnerIsMissing_data() { TestEngines::AddEngineRows(); }
    void recordReleasedByItsOwnerIsMissing() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        // Declared outside the block so it outlives the record it is built from.
        std::shared_ptr<ICRUDVotacao> crud;
        {
            auto record = std::make_shared<TModelVotacao>();
            record->VOTO = QStringLiteral("12");
            crud = TCRUDVotacao::New(record);
            // While the record is alive, this insert writes one row.
            crud->Insert();
        }
        // The record's only owner is gone, so the object sees a missing record. LastError is set
        // and no second row is written, which shows the object does not keep the record alive.
        crud->Insert();
        QCOMPARE(crud->LastError(), QStringLiteral("Dados em contrutor New() está nulo"));
        QCOMPARE(db.Count(QStringLiteral("votacao")), 1);
    }

    void usersAreReadAndDeletedButNeverInserted_data() { TestEngines::AddEngineRows(); }
    void usersAreReadAndDeletedButNeverInserted() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        // Built without a record, so Insert has nothing to write.
        const auto users = TCRUDUsuario::New();
        // No operation creates users: without a class record the insert only logs.
        users->Insert();
        QCOMPARE(users->LastError(), QStringLiteral("Dados em contrutor New() está nulo"));
        // Only the row present from the start remains; the insert added none.
        QCOMPARE(db.Count(QStringLiteral("usuarios")), 1);
        db.Exec(QStringLiteral("insert into usuarios (NOME, USUARIO, SENHA, NIVEL) values "
                               "('OPERADOR', 'OPER', 'X', '1')"));
        QCOMPARE(users->Read(QStringLiteral("ADMIN")).GetDataSet().FieldByName("USUARIO"),
                 QStringLiteral("ADMIN"));
        QCOMPARE(users->Read(QStringLiteral("NIVEL"), QStringLiteral("1"))
                     .GetDataSet()
                     .FieldByName("NOME"),
                 QStringLiteral("OPERADOR"));
        // With the starting user and the row just added, the next ID is 3.
        QCOMPARE(users->GetLastID(), QStringLiteral("3"));
        // Deletes ID 2, the row added above, leaving only the starting user.
        users->Delete(2);
        QCOMPARE(users->Read().GetDataSet().RecordCount(), 1);
    }

    // Typed names are found whatever their case, as SQLite's LIKE finds them.
    void searchIgnoresTheCaseOfNames_data() { TestEngines::AddEngineRows(); }
    void searchIgnoresTheCaseOfNames() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        // Inserts ANA D'ÁVILA in capitals; the searches below use lower and mixed case.
        CaseFor(QStringLiteral("eleitores")).sample(0)->Insert();
        const auto voters = TCRUDEleitor::New();
        QCOMPARE(voters->Read(QStringLiteral("ana d")).GetDataSet().RecordCount(), 1);
        QCOMPARE(
            voters->Read(QStringLiteral("NOME"), QStringLiteral("Ana")).GetDataSet().RecordCount(),
            1);
    }

    void lastIdOfAnEmptyTableIsAnError_data() { TestEngines::AddEngineRows(); }
    void lastIdOfAnEmptyTableIsAnError() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        // chapas is a fail table, so GetLastID on its empty table throws the fixed message.
        QCOMPARE(ErrorOf([] { TCRUDChapa::New()->GetLastID(); }), NaoRealizou);
        const auto votes = TCRUDVotacao::New();
        // votacao only logs, so its empty table gives an empty ID and a GetLastID entry in the
        // log.
        QCOMPARE(votes->GetLastID(), QString());
        QVERIFY(LogText().contains(QStringLiteral(" [ GetLastID ] [ -> ")));
    }
};

QTEST_GUILESS_MAIN(TestCrud)
#include "tst_crud.moc"
