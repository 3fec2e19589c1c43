/*
 * Checks the tally engine TApuracao, its number formatting and the printout's date line, mostly
 * against seeded databases on the engine rows TestEngines adds. Tests seed voters, slates, events
 * and votes through ElectionSeed, build a TApuracao over a TQueryComponent, and compare whole
 * report text, slate lines or single figures. Expected builds the report's fixed frame so each
 * test lists only its figure and slate lines. Figures are counted by queries on every call, and
 * failed counts either throw or are kept on the tally's error list; DialogRecorder confirms
 * nothing is shown.
 */
#include "core/Errors.h"
#include "core/db/QueryComponent.h"
#include "rules/Apuracao.h"
#include "rules/ElectionPrintout.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/ElectionSeed.h"
#include "tests/support/TempInstallation.h"
#include "tests/support/TestDatabase.h"

#include <QtTest>
#include <limits>

using namespace ElectionSeed;

namespace {

// The separator used in Expected; numberForms checks that TApuracao::Rule() is the same line.
const QString Rule = QString(67, QLatin1Char('-'));

// The tally lines around the given figure and slate lines.
QStringList Expected(const QStringList& figures, const QStringList& slates) {
    // A leading empty line, then each figure followed by the rule and an empty line, then the
    // slate heading, the rule, the slate lines and a closing rule.
    QStringList lines{QString()};
    for (const QString& figure : figures)
        lines << figure << Rule << QString();
    lines << QStringLiteral("CHAPAS / CANDIDATOS: ") << Rule << slates << Rule;
    return lines;
}

} // namespace

// Each slot that touches data builds its own installation and database, so no rows pass between
// tests.
class TestTally : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void exampleLineByLine_data() { TestEngines::AddEngineRows(); }
    void exampleLineByLine() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        // AddExample seeds what the figures below describe: 10 voters, 4 of them voted, 2 valid
        // votes for slate 12, one blank and one null.
        AddExample(db);
        DialogRecorder dialogs;
        TQueryComponent query;
        const auto tally = TApuracao::New(&query);

        // Bases traced: abstention 6 of 10 voters is 60,00 %; valid 2 of the 4 who voted is 50,00
        // %; blank and null 1 of 4 are 25,00% each, printed without a space before the sign; slate
        // 12 holds 2 of the 2 valid votes, 100,00 %.
        QCOMPARE(tally->Resultado(),
                 Expected({QStringLiteral("TOTAL DE ELEITORES: 10"),
                           QStringLiteral("ELEITORES QUE VOTARAM: 4"),
                           QStringLiteral("ABSTENÇÃO: 6 - 60,00 %"),
                           QStringLiteral("VOTOS VÁLIDOS: 2 - 50,00 %"),
                           QStringLiteral("VOTOS BRANCOS: 1 - 25,00%"),
                           QStringLiteral("VOTOS NULOS: 1 - 25,00%")},
                          {QStringLiteral("12 - CHAPA AZUL - 2 VOTOS - 100,00 %"),
                           QStringLiteral("34 - CHAPA VERDE - 0 VOTOS - 0,00 %")}));
        // Every figure is a double, so counts compare as 10.0 and so on.
        QCOMPARE(tally->TotalEleitores(), 10.0);
        QCOMPARE(tally->EleitoresQueVotaram(), 4.0);
        QCOMPARE(tally->VotosValidos(), 2.0);
        QCOMPARE(tally->VotosBrancos(), 1.0);
        QCOMPARE(tally->VotosNulos(), 1.0);
        QCOMPARE(tally->Abstencao(), 6.0);
        QCOMPARE(tally->PercentualAbstencao(), 60.0);
        QCOMPARE(tally->PercentualValidos(), 50.0);
        QCOMPARE(tally->PercentualBrancos(), 25.0);
        QCOMPARE(tally->PercentualNulos(), 25.0);
        QVERIFY(dialogs.Texts().isEmpty());

        // Counted afresh on every call: one more blank vote shows at once.
        AddVote(db, QStringLiteral("BR"));
        QCOMPARE(tally->VotosBrancos(), 2.0);
        // Abstention falls from 6 to 5 because it subtracts the votes stored, as the oddElections
        // rows also show.
        QCOMPARE(tally->Abstencao(), 5.0);
    }

    void zeroReport_data() { TestEngines::AddEngineRows(); }
    void zeroReport() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        // 30 voters, none voted and no votes: every figure is 0, and the abstention reads 0
        // instead of 30, as in the blank-and-null row of oddElections.
        AddVoters(db, 30, 0);
        AddSlate(db, QStringLiteral("CHAPA AZUL"), QStringLiteral("12"));
        AddSlate(db, QStringLiteral("CHAPA VERDE"), QStringLiteral("34"));
        TQueryComponent query;
        QString empate;
        const auto tally = TApuracao::New(&query);
        QCOMPARE(tally->Resultado(),
                 Expected({QStringLiteral("TOTAL DE ELEITORES: 30"),
                           QStringLiteral("ELEITORES QUE VOTARAM: 0"),
                           QStringLiteral("ABSTENÇÃO: 0 - 0,00 %"),
                           QStringLiteral("VOTOS VÁLIDOS: 0 - 0,00 %"),
                           QStringLiteral("VOTOS BRANCOS: 0 - 0,00%"),
                           QStringLiteral("VOTOS NULOS: 0 - 0,00%")},
                          {QStringLiteral("12 - CHAPA AZUL - 0 VOTOS - 0,00 %"),
                           QStringLiteral("34 - CHAPA VERDE - 0 VOTOS - 0,00 %")}));
    }

    // Figures whose base is 0 while their count is not, and the abstention rule.
    void oddElections_data() {
        QTest::addColumn<DbEngine>("engine");
        QTest::addColumn<int>("voters");
        QTest::addColumn<int>("voted");
        QTest::addColumn<QStringList>("votes");
        QTest::addColumn<QStringList>("figures");
        QTest::addColumn<QStringList>("slates");
        for (DbEngine engine : TestEngines::All()) {
            // Two votes but no voter marked: abstention is 3 voters minus 2 votes = 1, 33,33 % of
            // 3; figures whose base is the 0 who voted print 0,00; slate 12 keeps its 1 of 1 valid
            // vote, 100,00 %.
            QTest::newRow(TestEngines::RowName(engine, QStringLiteral("votes, nobody marked")))
                << engine << 3 << 0 << QStringList{QStringLiteral("12"), QStringLiteral("NL")}
                << QStringList{QStringLiteral("TOTAL DE ELEITORES: 3"),
                               QStringLiteral("ELEITORES QUE VOTARAM: 0"),
                               QStringLiteral("ABSTENÇÃO: 1 - 33,33 %"),
                               QStringLiteral("VOTOS VÁLIDOS: 1 - 0,00 %"),
                               QStringLiteral("VOTOS BRANCOS: 0 - 0,00%"),
                               QStringLiteral("VOTOS NULOS: 1 - 0,00%")}
                << QStringList{QStringLiteral("12 - CHAPA AZUL - 1 VOTOS - 100,00 %"),
                               QStringLiteral("34 - CHAPA VERDE - 0 VOTOS - 0,00 %")};
            // No voters at all: abstention is 0 minus 2 votes, printed as -2, and its share of a 0
            // base is 0,00.
            QTest::newRow(TestEngines::RowName(engine, QStringLiteral("votes, no voter at all")))
                << engine << 0 << 0 << QStringList{QStringLiteral("34"), QStringLiteral("BR")}
                << QStringList{QStringLiteral("TOTAL DE ELEITORES: 0"),
                               QStringLiteral("ELEITORES QUE VOTARAM: 0"),
                               QStringLiteral("ABSTENÇÃO: -2 - 0,00 %"),
                               QStringLiteral("VOTOS VÁLIDOS: 1 - 0,00 %"),
                               QStringLiteral("VOTOS BRANCOS: 1 - 0,00%"),
                               QStringLiteral("VOTOS NULOS: 0 - 0,00%")}
                << QStringList{QStringLiteral("12 - CHAPA AZUL - 0 VOTOS - 0,00 %"),
                               QStringLiteral("34 - CHAPA VERDE - 1 VOTOS - 100,00 %")};
            // With no valid vote the abstention is 0, though 5 voters minus 3 votes would be 2;
            // blank 2 and null 1 are shares of the 3 who voted, 66,67% and 33,33%.
            QTest::newRow(TestEngines::RowName(engine, QStringLiteral("only blank and null")))
                << engine << 5 << 3
                << QStringList{QStringLiteral("BR"), QStringLiteral("BR"), QStringLiteral("NL")}
                << QStringList{QStringLiteral("TOTAL DE ELEITORES: 5"),
                               QStringLiteral("ELEITORES QUE VOTARAM: 3"),
                               QStringLiteral("ABSTENÇÃO: 0 - 0,00 %"),
                               QStringLiteral("VOTOS VÁLIDOS: 0 - 0,00 %"),
                               QStringLiteral("VOTOS BRANCOS: 2 - 66,67%"),
                               QStringLiteral("VOTOS NULOS: 1 - 33,33%")}
                << QStringList{QStringLiteral("12 - CHAPA AZUL - 0 VOTOS - 0,00 %"),
                               QStringLiteral("34 - CHAPA VERDE - 0 VOTOS - 0,00 %")};
            // A slate deleted after its votes: they stay valid but have no line; slates keep
            // the table's order whatever their votes.
            QTest::newRow(TestEngines::RowName(engine, QStringLiteral("deleted slate, order")))
                << engine << 8 << 7
                << QStringList{QStringLiteral("34"), QStringLiteral("34"), QStringLiteral("34"),
                               QStringLiteral("12"), QStringLiteral("77"), QStringLiteral("77"),
                               QStringLiteral("BR")}
                << QStringList{QStringLiteral("TOTAL DE ELEITORES: 8"),
                               QStringLiteral("ELEITORES QUE VOTARAM: 7"),
                               QStringLiteral("ABSTENÇÃO: 1 - 12,50 %"),
                               QStringLiteral("VOTOS VÁLIDOS: 6 - 85,71 %"),
                               QStringLiteral("VOTOS BRANCOS: 1 - 14,29%"),
                               QStringLiteral("VOTOS NULOS: 0 - 0,00%")}
                << QStringList{QStringLiteral("12 - CHAPA AZUL - 1 VOTOS - 16,67 %"),
                               QStringLiteral("34 - CHAPA VERDE - 3 VOTOS - 50,00 %")};
        }
    }
    void oddElections() {
        QFETCH(DbEngine, engine);
        QFETCH(int, voters);
        QFETCH(int, voted);
        QFETCH(QStringList, votes);
        QFETCH(QStringList, figures);
        QFETCH(QStringList, slates);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        AddVoters(db, voters, voted);
        AddSlate(db, QStringLiteral("CHAPA AZUL"), QStringLiteral("12"));
        AddSlate(db, QStringLiteral("CHAPA VERDE"), QStringLiteral("34"));
        // Votes go between the start and close events, as in a finished election.
        AddEvent(db, QStringLiteral("INICIADA"));
        for (const QString& vote : votes)
            AddVote(db, vote);
        AddEvent(db, QStringLiteral("ENCERRADA"));
        DialogRecorder dialogs;
        TQueryComponent query;
        // In the deleted-slate row the two votes for 77 count among the 6 valid votes (85,71 % of
        // 7), so 12 with 1 and 34 with 3 show 16,67 % and 50,00 % of 6, and the slate lines add up
        // to less than 100 %.
        QCOMPARE(TApuracao::New(&query)->Resultado(), Expected(figures, slates));
        QVERIFY(dialogs.Texts().isEmpty());
    }

    // A slate's votes are those for its very number: a slate stored (before the registry
    // refused such numbers) as "%" or "_" does not take the others' votes as a pattern would.
    void slateCountsItsOwnNumberOnly_data() { TestEngines::AddEngineRows(); }
    void slateCountsItsOwnNumberOnly() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        AddVoters(db, 6, 6);
        AddSlate(db, QStringLiteral("CHAPA AZUL"), QStringLiteral("12"));
        AddSlate(db, QStringLiteral("CHAPA CURINGA"), QStringLiteral("%"));
        AddSlate(db, QStringLiteral("CHAPA LETRA"), QStringLiteral("1_"));
        AddSlate(db, QStringLiteral("CHAPA SETE"), QStringLiteral("7"));
        AddEvent(db, QStringLiteral("INICIADA"));
        // The vote for 13 is valid without a slate, so the base is 4 valid votes: 12 has 2 (50,00
        // %), 7 has 1 (25,00 %), and the "%" and "1_" slates match no vote.
        for (const char* vote : {"12", "12", "13", "7", "BR", "NL"})
            AddVote(db, QString::fromLatin1(vote));
        DialogRecorder dialogs;
        TQueryComponent query;
        QString empate;
        // ResultadoChapas returns the slate lines only, in the slates table's order.
        QCOMPARE(TApuracao::New(&query)->ResultadoChapas(empate),
                 (QStringList{QStringLiteral("12 - CHAPA AZUL - 2 VOTOS - 50,00 %"),
                              QStringLiteral("% - CHAPA CURINGA - 0 VOTOS - 0,00 %"),
                              QStringLiteral("1_ - CHAPA LETRA - 0 VOTOS - 0,00 %"),
                              QStringLiteral("7 - CHAPA SETE - 1 VOTOS - 25,00 %")}));
        QVERIFY(dialogs.Texts().isEmpty());
    }

    void tieMarkers_data() {
        QTest::addColumn<DbEngine>("engine");
        QTest::addColumn<QStringList>("votes");
        QTest::addColumn<QString>("marker");
        QTest::addColumn<bool>("firstPlace");
        for (DbEngine engine : TestEngines::All()) {
            // Both votes for one slate: the marker is the empty string.
            QTest::newRow(TestEngines::RowName(engine, QStringLiteral("clear winner")))
                << engine << QStringList{QStringLiteral("12"), QStringLiteral("12")} << QString()
                << false;
            // One vote each for the only two slates: the marker is set and first place is shared.
            QTest::newRow(TestEngines::RowName(engine, QStringLiteral("tie for first")))
                << engine << QStringList{QStringLiteral("12"), QStringLiteral("34")}
                << QStringLiteral("HOUVE EMPATE") << true;
            // The marker counts any equal counts; only a shared first place is a tie that
            // leaves no winner.
            QTest::newRow(TestEngines::RowName(engine, QStringLiteral("tie below first")))
                << engine
                << QStringList{QStringLiteral("56"), QStringLiteral("56"), QStringLiteral("12"),
                               QStringLiteral("34")}
                << QStringLiteral("HOUVE EMPATE") << false;
        }
    }
    void tieMarkers() {
        QFETCH(DbEngine, engine);
        QFETCH(QStringList, votes);
        QFETCH(QString, marker);
        QFETCH(bool, firstPlace);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        AddSlate(db, QStringLiteral("CHAPA AZUL"), QStringLiteral("12"));
        AddSlate(db, QStringLiteral("CHAPA VERDE"), QStringLiteral("34"));
        // Slate 56 exists only in the row that votes for it.
        if (votes.contains(QStringLiteral("56")))
            AddSlate(db, QStringLiteral("CHAPA ROXA"), QStringLiteral("56"));
        for (const QString& vote : votes)
            AddVote(db, vote);
        TQueryComponent query;
        const auto tally = TApuracao::New(&query);
        // Seeded with another value so the test shows that ResultadoChapas overwrites the marker,
        // with an empty string too.
        QString empate = QStringLiteral("antes");
        const QStringList lines = tally->ResultadoChapas(empate);
        QCOMPARE(empate, marker);
        QCOMPARE(tally->EmpateNoPrimeiroLugar(), firstPlace);
        // The marker goes to the out parameter only, never into the lines.
        QVERIFY(!lines.join(QString()).contains(QStringLiteral("EMPATE")));
        // Asking again gives the same lines, not every slate twice.
        QCOMPARE(tally->ResultadoChapas(empate), lines);
        QCOMPARE(empate, marker);
    }

    // A slate's votes are the votes equal to its number: a number that reads as a pattern
    // counts nothing but itself.
    void slateVotesCountByEquality_data() { TestEngines::AddEngineRows(); }
    void slateVotesCountByEquality() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        AddVoters(db, 6, 6);
        AddSlate(db, QStringLiteral("CHAPA AZUL"), QStringLiteral("12"));
        AddSlate(db, QStringLiteral("CHAPA TUDO"), QStringLiteral("%"));
        AddSlate(db, QStringLiteral("CHAPA UM"), QStringLiteral("1_"));
        // A vote that is literally "%" counts for the "%" slate alone; 13 is valid with no slate,
        // so 4 valid of 6 voted is 66,67 %, and slate shares are of those 4.
        for (const QString& vote :
             {QStringLiteral("12"), QStringLiteral("12"), QStringLiteral("%"), QStringLiteral("13"),
              QStringLiteral("BR"), QStringLiteral("NL")})
            AddVote(db, vote);
        DialogRecorder dialogs;
        TQueryComponent query;
        QCOMPARE(TApuracao::New(&query)->Resultado(),
                 Expected({QStringLiteral("TOTAL DE ELEITORES: 6"),
                           QStringLiteral("ELEITORES QUE VOTARAM: 6"),
                           QStringLiteral("ABSTENÇÃO: 0 - 0,00 %"),
                           QStringLiteral("VOTOS VÁLIDOS: 4 - 66,67 %"),
                           QStringLiteral("VOTOS BRANCOS: 1 - 16,67%"),
                           QStringLiteral("VOTOS NULOS: 1 - 16,67%")},
                          {QStringLiteral("12 - CHAPA AZUL - 2 VOTOS - 50,00 %"),
                           QStringLiteral("% - CHAPA TUDO - 1 VOTOS - 25,00 %"),
                           QStringLiteral("1_ - CHAPA UM - 0 VOTOS - 0,00 %")}));
        QVERIFY(dialogs.Texts().isEmpty());
    }

    void slateWithoutNumberStopsTheSlateLines_data() { TestEngines::AddEngineRows(); }
    void slateWithoutNumberStopsTheSlateLines() {
        QFETCH(DbEngine, engine);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        AddSlate(db, QStringLiteral("CHAPA AZUL"), QStringLiteral("12"));
        // A slate stored with an empty number.
        AddSlate(db, QStringLiteral("CHAPA SEM NÚMERO"), QString());
        AddVote(db, QStringLiteral("12"));
        DialogRecorder dialogs;
        TQueryComponent query;
        const auto tally = TApuracao::New(&query);
        QString empate;
        // Only the line for 12 is returned; the slate without a number gives no line but an error
        // message naming it.
        QCOMPARE(tally->ResultadoChapas(empate),
                 QStringList{QStringLiteral("12 - CHAPA AZUL - 1 VOTOS - 100,00 %")});
        QCOMPARE(tally->Errors(), QStringList{QStringLiteral(
                                      "A chapa \"CHAPA SEM NÚMERO\" não tem número cadastrado.")});
        // HouveErro reflects the kept message.
        QVERIFY(tally->HouveErro());
        // The engine keeps its errors; its caller shows them.
        QVERIFY(dialogs.Texts().isEmpty());
    }

    void countsThatFailCarryTheirMessages_data() {
        QTest::addColumn<DbEngine>("engine");
        QTest::addColumn<QString>("table");
        // One row per dropped table, so every count that reads it is seen failing.
        for (DbEngine engine : TestEngines::All()) {
            QTest::newRow(TestEngines::RowName(engine, QStringLiteral("eleitores")))
                << engine << QStringLiteral("eleitores");
            QTest::newRow(TestEngines::RowName(engine, QStringLiteral("votacao")))
                << engine << QStringLiteral("votacao");
        }
    }
    void countsThatFailCarryTheirMessages() {
        QFETCH(DbEngine, engine);
        QFETCH(QString, table);
        TempInstallation install;
        TestDatabase db(install, engine);
        QUORVIX_USE_DATABASE(db);
        // Dropping one table makes the figures that query it fail.
        db.Exec(QStringLiteral("drop table ") + table);
        DialogRecorder dialogs;
        TQueryComponent query;
        const auto tally = TApuracao::New(&query);
        // Calls a figure and returns the text of the QuorvixError it throws, or an empty string
        // when none is thrown.
        auto messageOf = [](const std::function<double()>& figure) {
            try {
                figure();
            } catch (const QuorvixError& error) {
                return error.Text();
            }
            return QString();
        };
        if (table == QStringLiteral("eleitores")) {
            // The plain counts throw with their own message and add nothing to Errors: after two
            // throwing calls, Errors holds only the one message PercentualBrancos records.
            QCOMPARE(messageOf([&] { return tally->TotalEleitores(); }),
                     QStringLiteral("Total de eleitores não foi calculado!"));
            QCOMPARE(messageOf([&] { return tally->EleitoresQueVotaram(); }),
                     QStringLiteral("Votos não foram calculados!"));
            // The percentages keep their error and carry on with 0.
            QCOMPARE(tally->PercentualBrancos(), 0.0);
            // PercentualBrancos fails on its base, the count of voters who voted, and records that
            // message once.
            QCOMPARE(tally->Errors(), QStringList{QStringLiteral("Votos não foram calculados!")});
            // The tally text has no guard of its own.
            QCOMPARE(messageOf([&] {
                         tally->Resultado();
                         return 0.0;
                     }),
                     QStringLiteral("Total de eleitores não foi calculado!"));
        } else {
            // Each vote count throws its own message.
            QCOMPARE(messageOf([&] { return tally->VotosValidos(); }),
                     QStringLiteral("Votos não foram calculados!"));
            QCOMPARE(messageOf([&] { return tally->VotosBrancos(); }),
                     QStringLiteral("Votos brancos não foram calculados!"));
            QCOMPARE(messageOf([&] { return tally->VotosNulos(); }),
                     QStringLiteral("Votos nulos não foram calculados!"));
            // The throws above marked no error; HouveErro turns true only once Abstencao,
            // returning 0, records its failure.
            QVERIFY(!tally->HouveErro());
            QCOMPARE(tally->Abstencao(), 0.0);
            QCOMPARE(tally->Errors(), QStringList{QStringLiteral("Votos não foram calculados!")});
            QVERIFY(tally->HouveErro());
            // Each failed figure adds its own message.
            QCOMPARE(tally->PercentualNulos(), 0.0);
            QCOMPARE(tally->Errors(), QStringList({QStringLiteral("Votos não foram calculados!"),
                                                   QStringLiteral("Votos nulos não foram "
                                                                  "calculados!")}));
        }
        QVERIFY(dialogs.Texts().isEmpty());
    }

    void numberForms_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("percent");
        // 7 * 100 / 16 = 43.75 exactly, printed with a decimal comma and two places.
        QTest::newRow("example") << 7.0 * 100 / 16 << QStringLiteral("43,75");
        // 3.125 is exact in binary, so the rounding up to 3,13 comes from the formatter's rule,
        // not from float error.
        QTest::newRow("half rounds up") << 100.0 / 32 << QStringLiteral("3,13");
        QTest::newRow("thirds") << 2.0 * 100 / 3 << QStringLiteral("66,67");
        QTest::newRow("hundred") << 100.0 << QStringLiteral("100,00");
        QTest::newRow("small") << 100.0 / 3000 << QStringLiteral("0,03");
        QTest::newRow("zero") << 0.0 << QStringLiteral("0,00");
        // No thousands separator, and two decimals even when the value has one.
        QTest::newRow("no grouping") << 123456.5 << QStringLiteral("123456,50");
        // The sign is kept on negative shares.
        QTest::newRow("negative") << -100.0 / 3 << QStringLiteral("-33,33");
    }
    void numberForms() {
        QFETCH(double, value);
        QFETCH(QString, percent);
        QCOMPARE(TApuracao::FormatPercent(value), percent);
        // Counts print as plain integers, negative included, with no grouping.
        QCOMPARE(TApuracao::FormatCount(10000), QStringLiteral("10000"));
        QCOMPARE(TApuracao::FormatCount(-2), QStringLiteral("-2"));
        // Rule() must match the line Expected builds reports with.
        QCOMPARE(TApuracao::Rule(), QString(67, QLatin1Char('-')));
    }

    void dateLineInPortuguese_data() {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("line");
        QTest::newRow("terça") << QDateTime(QDate(2023, 3, 14), QTime(10, 5, 33))
                               << QStringLiteral("terça-feira, 14 de março de 2023 às 10:05:33");
        QTest::newRow("sábado") << QDateTime(QDate(2024, 2, 3), QTime(7, 0, 9))
                                << QStringLiteral("sábado, 03 de fevereiro de 2024 às 07:00:09");
        QTest::newRow("tarde") << QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59))
                               << QStringLiteral("domingo, 31 de dezembro de 2023 às 23:59:59");
    }
    void dateLineInPortuguese() {
        QFETCH(QDateTime, when);
        QFETCH(QString, line);
        // Whatever the machine's own language.
        const QLocale previous;
        // The default locale is switched to English, so a date line that followed the default
        // would fail.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // Weekday and month in Portuguese, day and time zero-padded, with "às" before the time.
        QCOMPARE(TElectionPrintout::DateLine(when), line);
        // Restores the locale captured above for the tests that follow.
        QLocale::setDefault(previous);
    }
};

QTEST_MAIN(TestTally)
#include "tst_tally.moc"
