/*
 * Qt Test suite checking the election rule queries of the CRUD classes against each database
 * engine listed by TestEngines. Each slot builds a fresh TempInstallation and TestDatabase,
 * activates it with QUORVIX_USE_DATABASE, and seeds rows through the CRUD inserts in the anonymous
 * namespace. It then calls one rule method and compares its result, the dialogs a DialogRecorder
 * captured, or the text written to Tolvek.log. Data functions pair each engine with named
 * scenarios. initTestCase runs once before every slot and sets test mode and the application
 * title.
 */
#include "core/AppInfo.h"
#include "core/db/DatabaseConfig.h"
#include "data/CRUDChapa.h"
#include "data/CRUDEleitor.h"
#include "data/CRUDInstituicao.h"
#include "data/CRUDMesario.h"
#include "data/CRUDTurno.h"
#include "data/CRUDUsuario.h"
#include "data/CRUDVotacao.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/TempInstallation.h"
#include "tests/support/TestDatabase.h"

#include <QFile>
#include <QStandardPaths>
#include <QtTest>

namespace {

// Writes a votacao row that carries only a situation and the current time. RA and VOTO keep the
// model's defaults. The phase queries read the SITUACAO text, so the exact spelling passed here
// decides the phase.
void AddEvent(const QString& situacao) {
    auto row = std::make_shared<TModelVotacao>();
    row->DATA_HORA = QDateTime::currentDateTime();
    row->SITUACAO = situacao;
    TCRUDVotacao::New(row)->Insert();
}

// A vote row has no situation, so it never changes the phase. electionStates uses it only to make
// the table non-empty.
void AddVote(const QString& ra, const QString& voto) {
    auto row = std::make_shared<TModelVotacao>();
    row->DATA_HORA = QDateTime::currentDateTime();
    row->RA = ra;
    row->VOTO = voto;
    TCRUDVotacao::New(row)->Insert();
}

// Every shift gets the same fixed president, poll worker and period. Only STATUS varies, and that
// is the column IsShiftOpen is tested on.
void AddShift(const QString& status) {
    auto row = std::make_shared<TModelTurno>();
    row->PRESIDENTE = QStringLiteral("P");
    row->MESARIO = QStringLiteral("M");
    row->TURNO = QStringLiteral("MANHA");
    row->STATUS = status;
    TCRUDTurno::New(row)->Insert();
}

// registriesComplete inserts three voters into a fresh database and later calls Delete(3),
// expecting to remove the last of them.
void AddVoter(const QString& name) {
    auto row = std::make_shared<TModelEleitor>();
    row->NOME = name;
    row->VOTOU = QStringLiteral("NAO");
    TCRUDEleitor::New(row)->Insert();
}

// Empty strings are accepted on purpose: slateLists inserts slates with a blank description or
// number to check that the lists skip them.
void AddSlate(const QString& description, const QString& number) {
    auto row = std::make_shared<TModelChapa>();
    row->DESCRICAO = description;
    row->NUMERO = number;
    TCRUDChapa::New(row)->Insert();
}

// FUNCAO is either "PRESIDENTE" or "MESARIO". The completeness rule needs at least one row of
// each.
void AddOfficer(const QString& name, const QString& function) {
    auto row = std::make_shared<TModelMesario>();
    row->NOME = name;
    row->FUNCAO = function;
    TCRUDMesario::New(row)->Insert();
}

// Each field set here is read back by one of the getters in schoolLookups.
void AddSchool() {
    auto row = std::make_shared<TModelInstituicao>();
    row->NOME = QStringLiteral("ESCOLA ESTADUAL");
    row->TITULO = QStringLiteral("ELEIÇÃO DO GRÊMIO");
    row->CIDADE = QStringLiteral("CAMPINAS");
    row->UF = QStringLiteral("SP");
    row->RESPONSAVEL = QStringLiteral("DIRETORA");
    TCRUDInstituicao::New(row)->Insert();
}

// These texts are compared exactly with the recorded dialogs, so any change of wording in the rule
// classes has to be made here as well.
const QString SchoolWarning = QStringLiteral("Precisa ter pelo menos 1 Instituição cadastrada.");
const QString VotersWarning = QStringLiteral("Precisa ter pelo menos 3 Eleitores cadastrados.");
const QString SlatesWarning = QStringLiteral("Precisa ter pelo menos 2 chapas cadastradas.");
const QString OfficersWarning =
    QStringLiteral("Precisa ter pelo menos 1 Presidente e 1 Mesário cadastrados.");

} // namespace

// Each slot works on its own temporary installation and database, so no state carries over between
// rows or slots.
class TestRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Test mode redirects QStandardPaths to test locations, so the user's real configuration and
    // data are never touched.
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        AppInfo::SetApplicationTitle(QStringLiteral("Tolvek"));
    }

    // Expected outcomes per row. The election is running only with exactly one INICIADA and no
    // ENCERRADA, and finished only with exactly one of each. Repeated events leave it neither
    // running nor finished. The match is case-sensitive. noRows is true only when nothing was
    // inserted at all.
    void electionStates_data() {
        QTest::addColumn<DbEngine>("engine");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<bool>("votes");
        QTest::addColumn<bool>("running");
        QTest::addColumn<bool>("finished");
        QTest::addColumn<bool>("noRows");
        for (DbEngine engine : TestEngines::All()) {
            TestEngines::NewRow(engine, "fresh template")
                << QStringList() << false << false << false << true;
            TestEngines::NewRow(engine, "votes only")
                << QStringList() << true << false << false << false;
            TestEngines::NewRow(engine, "one start")
                << QStringList{"INICIADA"} << true << true << false << false;
            TestEngines::NewRow(engine, "start and close")
                << QStringList{"INICIADA", "ENCERRADA"} << true << false << true << false;
            TestEngines::NewRow(engine, "two starts")
                << QStringList{"INICIADA", "INICIADA"} << false << false << false << false;
            TestEngines::NewRow(engine, "two closes")
                << QStringList{"INICIADA", "ENCERRADA", "ENCERRADA"} << false << false << false
                << false;
            TestEngines::NewRow(engine, "lower case is another text")
                << QStringList{"iniciada"} << false << false << false << false;
        }
    }

    void electionStates() {
        QFETCH(DbEngine, engine);
        QFETCH(QStringList, events);
        QFETCH(bool, votes);
        QFETCH(bool, running);
        QFETCH(bool, finished);
        QFETCH(bool, noRows);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        for (const QString& event : events)
            AddEvent(event);
        if (votes)
            AddVote(QStringLiteral("1001"), QStringLiteral("12"));
        // Created without a model, the object only reads the rows already in the table.
        const auto votacao = TCRUDVotacao::New();
        QCOMPARE(votacao->IsElectionRunning(), running);
        QCOMPARE(votacao->IsElectionFinished(), finished);
        QCOMPARE(votacao->HasNoRows(), noRows);
    }

    // The shift counts as open only when exactly one row is ABERTO. Two ABERTO rows make
    // IsShiftOpen return false, just as having none does.
    void shiftOpen_data() {
        QTest::addColumn<DbEngine>("engine");
        QTest::addColumn<QStringList>("shifts");
        QTest::addColumn<bool>("open");
        for (DbEngine engine : TestEngines::All()) {
            QTest::newRow(TestEngines::RowName(engine, "none")) << engine << QStringList() << false;
            QTest::newRow(TestEngines::RowName(engine, "one open, one closed"))
                << engine << QStringList{"FECHADO", "ABERTO"} << true;
            QTest::newRow(TestEngines::RowName(engine, "two open"))
                << engine << QStringList{"ABERTO", "ABERTO"} << false;
            QTest::newRow(TestEngines::RowName(engine, "closed only"))
                << engine << QStringList{"FECHADO"} << false;
        }
    }

    void shiftOpen() {
        QFETCH(DbEngine, engine);
        QFETCH(QStringList, shifts);
        QFETCH(bool, open);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        for (const QString& status : shifts)
            AddShift(status);
        QCOMPARE(TCRUDTurno::New()->IsShiftOpen(), open);
    }

    // missing is a keyword string that registriesComplete matches with contains or with equality.
    // "no school, too few voters" expects only the school warning. That shows the check stops at
    // the first failing registry and that the school is checked before the voters.
    void registriesComplete_data() {
        QTest::addColumn<DbEngine>("engine");
        QTest::addColumn<QString>("missing");
        QTest::addColumn<QStringList>("warnings");
        for (DbEngine engine : TestEngines::All()) {
            TestEngines::NewRow(engine, "complete") << QString() << QStringList();
            TestEngines::NewRow(engine, "one slate removed")
                << QStringLiteral("slate") << QStringList{SlatesWarning};
            TestEngines::NewRow(engine, "no school, too few voters")
                << QStringLiteral("school+voter") << QStringList{SchoolWarning};
            TestEngines::NewRow(engine, "one voter removed")
                << QStringLiteral("voter") << QStringList{VotersWarning};
            TestEngines::NewRow(engine, "no poll worker")
                << QStringLiteral("mesario") << QStringList{OfficersWarning};
            TestEngines::NewRow(engine, "no presiding officer")
                << QStringLiteral("presidente") << QStringList{OfficersWarning};
            TestEngines::NewRow(engine, "school is not ID 1")
                << QStringLiteral("school id") << QStringList{SchoolWarning};
        }
    }

    void registriesComplete() {
        QFETCH(DbEngine, engine);
        QFETCH(QString, missing);
        QFETCH(QStringList, warnings);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        // The recorder captures the dialogs the rules raise, so their texts can be compared
        // instead of being shown.
        DialogRecorder dialogs;
        AddSchool();
        for (const char* name : {"ANA", "BIA", "CAIO"})
            AddVoter(QString::fromUtf8(name));
        AddSlate(QStringLiteral("AZUL"), QStringLiteral("12"));
        AddSlate(QStringLiteral("VERDE"), QStringLiteral("7"));
        AddOfficer(QStringLiteral("CARLA"), QStringLiteral("PRESIDENTE"));
        AddOfficer(QStringLiteral("DIEGO"), QStringLiteral("MESARIO"));

        // Removing VERDE (ID 2) leaves one slate, below the minimum of two.
        if (missing.contains(QStringLiteral("slate")))
            TCRUDChapa::New()->Delete(2);
        // contains is used here, so "school+voter" also removes a voter, leaving two of the three.
        if (missing.contains(QStringLiteral("voter")))
            TCRUDEleitor::New()->Delete(3);
        // The equality test must come first, because "school id" also contains "school" and would
        // otherwise delete the row. Moving the row to ID 5 keeps a school in the table, yet the
        // school warning is still expected.
        if (missing == QStringLiteral("school id"))
            db.Exec(QStringLiteral("update instituicao set ID = 5"));
        else if (missing.contains(QStringLiteral("school")))
            TCRUDInstituicao::New()->Delete(1);
        if (missing == QStringLiteral("mesario"))
            db.Exec(QStringLiteral("delete from mesario where FUNCAO = 'MESARIO'"));
        if (missing == QStringLiteral("presidente"))
            db.Exec(QStringLiteral("delete from mesario where FUNCAO = 'PRESIDENTE'"));

        // The rule returns true exactly when no warning was shown. The unfiltered comparison below
        // also proves that no dialog of another kind appeared.
        QCOMPARE(TCRUDTurno::New()->AreRegistriesComplete(), warnings.isEmpty());
        QCOMPARE(dialogs.Texts(DialogKind::Warning), warnings);
        QCOMPARE(dialogs.Texts(), warnings);
    }

    // The template database holds ADMIN/admin at level 9 with ID 1. Login, password and level must
    // all match exactly: there is no case folding and no trimming. Two identical matching rows are
    // refused, so a login needs a single match.
    void checkLogin_data() {
        QTest::addColumn<DbEngine>("engine");
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("level");
        QTest::addColumn<bool>("duplicate");
        QTest::addColumn<bool>("accepted");
        for (DbEngine engine : TestEngines::All()) {
            TestEngines::NewRow(engine, "template administrator") << "ADMIN"
                                                                  << "admin"
                                                                  << "9" << false << true;
            // Blanks typed are part of the password.
            TestEngines::NewRow(engine, "blanks around the password") << "ADMIN"
                                                                      << "  admin "
                                                                      << "9" << false << false;
            TestEngines::NewRow(engine, "wrong level") << "ADMIN"
                                                       << "admin"
                                                       << "1" << false << false;
            TestEngines::NewRow(engine, "wrong password") << "ADMIN"
                                                          << "Admin"
                                                          << "9" << false << false;
            TestEngines::NewRow(engine, "unknown user") << "OUTRO"
                                                        << "admin"
                                                        << "9" << false << false;
            TestEngines::NewRow(engine, "login in lower case") << "admin"
                                                               << "admin"
                                                               << "9" << false << false;
            TestEngines::NewRow(engine, "two identical rows") << "ADMIN"
                                                              << "admin"
                                                              << "9" << true << false;
        }
    }

    void checkLogin() {
        QFETCH(DbEngine, engine);
        QFETCH(QString, login);
        QFETCH(QString, password);
        QFETCH(QString, level);
        QFETCH(bool, duplicate);
        QFETCH(bool, accepted);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        // The insert-select copies every column but ID, so the table ends up with two rows that
        // have the same credentials.
        if (duplicate)
            db.Exec(QStringLiteral("insert into usuarios (NOME, USUARIO, SENHA, NIVEL) select "
                                   "NOME, USUARIO, SENHA, NIVEL from usuarios where ID = 1"));
        QCOMPARE(TCRUDUsuario::New()->CheckLogin(login, password, level), accepted);
    }

    // Once the SQLite file is deleted, the read inside CheckLogin fails. CheckLogin returns false
    // instead of throwing and writes a "[ Read ]" entry to Tolvek.log. ruleErrorsReachTheCaller
    // shows the opposite behaviour for the other rule operations.
    void loginErrorRefusesAndIsLogged() {
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        QVERIFY(QFile::remove(DatabaseConfig::FilePath()));
        QVERIFY(!TCRUDUsuario::New()->CheckLogin(QStringLiteral("ADMIN"), QStringLiteral("admin"),
                                                 QStringLiteral("9")));
        QFile log(QStringLiteral("Tolvek.log"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(log.readAll()).contains(QStringLiteral(" [ Read ] [ -> ")));
    }

    void passwordChange_data() { TestEngines::AddEngineRows(); }
    // UpdateWithDigest stores the password in a form that does not contain the typed text. The
    // leading and trailing blanks are kept: " n0v@ " is accepted and "n0v@" is refused. The old
    // "admin" stops working.
    void passwordChange() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        const auto users = TCRUDUsuario::New();
        TModelUsuario record;
        record.NOME = QStringLiteral("ADMINISTRADOR");
        record.USUARIO = QStringLiteral("ADMIN");
        record.NIVEL = QStringLiteral("9");
        record.SENHA = QStringLiteral(" n0v@ ");
        QVERIFY(users->UpdateWithDigest(1, &record));
        QVERIFY(users->CheckLogin(QStringLiteral("ADMIN"), QStringLiteral(" n0v@ "),
                                  QStringLiteral("9")));
        QVERIFY(!users->CheckLogin(QStringLiteral("ADMIN"), QStringLiteral("n0v@"),
                                   QStringLiteral("9")));
        QVERIFY(!users->CheckLogin(QStringLiteral("ADMIN"), QStringLiteral("admin"),
                                   QStringLiteral("9")));
        QVERIFY(!db.Select(QStringLiteral("select SENHA from usuarios"))
                     .FieldByName(QStringLiteral("SENHA"))
                     .contains(QStringLiteral("n0v@")));

        // A null record fails and logs the "[ Update ]" message checked below. An ID that has no
        // row (42) also returns false. Neither failure changes the stored password, as the final
        // login proves.
        QVERIFY(!users->UpdateWithDigest(1, nullptr));
        QVERIFY(!users->UpdateWithDigest(42, &record));
        QFile log(QStringLiteral("Tolvek.log"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(log.readAll())
                    .contains(QStringLiteral(" [ Update ] [ -> Dados em Contrutor New está "
                                             "vazio. <- ]")));
        QVERIFY(users->CheckLogin(QStringLiteral("ADMIN"), QStringLiteral(" n0v@ "),
                                  QStringLiteral("9")));
    }

    void slateLists_data() { TestEngines::AddEngineRows(); }
    // With the table empty, HasMinimumSlates is false and shows one warning. Six rows are then
    // inserted. Each list drops its own blank entries: descriptions lose rows 4 and 6, numbers
    // lose rows 4 and 5. Duplicates such as AZUL stay, and the insertion order is kept.
    void slateLists() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        DialogRecorder dialogs;
        const auto slates = TCRUDChapa::New();
        QVERIFY(!slates->HasMinimumSlates());
        QCOMPARE(dialogs.Texts(), QStringList{SlatesWarning});
        AddSlate(QStringLiteral("AZUL"), QStringLiteral("12"));
        AddSlate(QStringLiteral("VERDE"), QStringLiteral("7"));
        AddSlate(QStringLiteral("AZUL"), QStringLiteral("30"));
        AddSlate(QString(), QString());
        AddSlate(QStringLiteral("ROXA"), QString());
        AddSlate(QString(), QStringLiteral("44"));
        QVERIFY(slates->HasMinimumSlates());
        const QStringList descriptions{"AZUL", "VERDE", "AZUL", "ROXA"};
        const QStringList numbers{"12", "7", "30", "44"};
        const SlateLists both = slates->ListDescriptionsAndNumbers();
        QCOMPARE(both.descriptions, descriptions);
        QCOMPARE(both.numbers, numbers);
        // Asked again, the same lists: nothing accumulates between calls.
        const SlateLists again = TCRUDChapa::New()->ListDescriptionsAndNumbers();
        QCOMPARE(again.descriptions, descriptions);
        QCOMPARE(again.numbers, numbers);
    }

    void schoolLookups_data() { TestEngines::AddEngineRows(); }
    // With no school row, every getter returns an empty string, and HasInstitution shows the
    // warning exactly once. The same object is reused after the row is added, deleted and added
    // again. Its answers follow the table on each call instead of keeping the first empty results.
    void schoolLookups() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        DialogRecorder dialogs;
        const auto school = TCRUDInstituicao::New();
        QCOMPARE(school->NomeEscola(), QString());
        QCOMPARE(school->Titulo(), QString());
        QVERIFY(!school->HasInstitution());
        QCOMPARE(dialogs.Texts(), QStringList{SchoolWarning});
        AddSchool();
        QCOMPARE(school->NomeEscola(), QStringLiteral("ESCOLA ESTADUAL"));
        QCOMPARE(school->Titulo(), QStringLiteral("ELEIÇÃO DO GRÊMIO"));
        QCOMPARE(school->Cidade(), QStringLiteral("CAMPINAS"));
        QCOMPARE(school->UF(), QStringLiteral("SP"));
        QCOMPARE(school->Responsavel(), QStringLiteral("DIRETORA"));
        QVERIFY(school->HasInstitution());
        QCOMPARE(dialogs.Texts().size(), 1);

        // A school deleted and registered again is found again.
        TCRUDInstituicao::New()->Delete(1);
        AddSchool();
        QVERIFY(school->HasInstitution());
        QCOMPARE(school->NomeEscola(), QStringLiteral("ESCOLA ESTADUAL"));
        QCOMPARE(dialogs.Texts().size(), 1);
    }

    // Rule operations pass errors on unchanged.
    void ruleErrorsReachTheCaller() {
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        // Unlike CheckLogin, these rule checks let the database error reach the caller as a
        // QuorvixError instead of turning it into false.
        QVERIFY(QFile::remove(DatabaseConfig::FilePath()));
        QVERIFY_THROWS_EXCEPTION(QuorvixError, TCRUDVotacao::New()->IsElectionRunning());
        QVERIFY_THROWS_EXCEPTION(QuorvixError, TCRUDTurno::New()->IsShiftOpen());
        QVERIFY_THROWS_EXCEPTION(QuorvixError, TCRUDEleitor::New()->HasMinimumVoters());
    }
};

// Runs the suite without a GUI application object. The .moc include supplies the meta-object code
// for the Q_OBJECT class declared in this source file.
QTEST_GUILESS_MAIN(TestRules)
#include "tst_rules.moc"
