// The time to build the tally printout on SQLite with 10,000 voters, 10,000 votes and 20 slates:
// the school row, every count of the tally, the composed lines and the saved file, as the close
// of the election does (without the text panel).
//   quorvix_bench_tally [RUNS]      prints the median and quartiles in milliseconds
#include "Apuracao.h"
#include "ElectionPrintout.h"
#include "TempInstallation.h"
#include "TestDatabase.h"
#include "core/Clock.h"
#include "db/Query.h"
#include "db/QueryComponent.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int VoterCount = 10000;
constexpr int VoteCount = 10000;
constexpr int SlateCount = 20;

struct Figures {
    double median = 0;
    double lower = 0;
    double upper = 0;
};

Figures Summary(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    auto at = [&](double fraction) {
        return samples.at(static_cast<std::size_t>(fraction * (samples.size() - 1)));
    };
    return {at(0.5), at(0.25), at(0.75)};
}

void Fill(TestDatabase& db) {
    db.Exec(QStringLiteral("begin"));
    db.Exec(QStringLiteral("insert into instituicao (ID, NOME, TITULO, CIDADE, UF, RESPONSAVEL) "
                           "values (1, 'ESCOLA', 'ELEIÇÃO', 'CAMPINAS', 'SP', 'DIRETORA')"));
    for (int slate = 0; slate < SlateCount; ++slate)
        db.Exec(QStringLiteral("insert into chapas (DESCRICAO, NUMERO) values (:D, :N)"),
                {{QStringLiteral("D"), QStringLiteral("CHAPA %1").arg(slate + 10)},
                 {QStringLiteral("N"), QString::number(slate + 10)}});
    for (int voter = 0; voter < VoterCount; ++voter)
        db.Exec(QStringLiteral("insert into eleitores (SERIE, NOME, RA, DIGITO, VOTOU) values "
                               "('1A', :NOME, :RA, '1', 'SIM')"),
                {{QStringLiteral("NOME"), QStringLiteral("ELEITOR %1").arg(voter)},
                 {QStringLiteral("RA"), QString::number(100000 + voter)}});
    db.Exec(QStringLiteral("insert into votacao (DATA_HORA, RA, VOTO, SITUACAO) values "
                           "('2024-03-05 07:31:00', '', '', 'INICIADA')"));
    // Mostly slate votes, spread unevenly, with some blank and null ones.
    for (int vote = 0; vote < VoteCount; ++vote) {
        QString voto = QString::number(10 + (vote * 7 + vote / 13) % SlateCount);
        if (vote % 17 == 0)
            voto = QStringLiteral("BR");
        else if (vote % 23 == 0)
            voto = QStringLiteral("NL");
        db.Exec(QStringLiteral("insert into votacao (DATA_HORA, RA, VOTO, SITUACAO) values "
                               "('2024-03-05 10:00:00', '', :VOTO, '')"),
                {{QStringLiteral("VOTO"), voto}});
    }
    db.Exec(QStringLiteral("insert into votacao (DATA_HORA, RA, VOTO, SITUACAO) values "
                           "('2024-03-05 17:00:00', '', '', 'ENCERRADA')"));
    db.Exec(QStringLiteral("commit"));
}

// One tally printout, built and saved as the close of the election does.
QStringList BuildTally(TQueryComponent& query) {
    const TElectionPrintout printout = TElectionPrintout::Tally();
    const auto school = TElectionPrintout::ReadSchool(*TQuery::NewInstance());
    const auto engine = TApuracao::New(&query);
    const QStringList lines = printout.Compose(school, *engine, Clock::Now());
    printout.Save(lines);
    return lines;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QUORVIX_APP_DIR"))
        qputenv("QUORVIX_APP_DIR", QUORVIX_BENCH_APP_DIR);
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 30;

    TempInstallation install;
    TestDatabase db(install, DbEngine::SQLite);
    if (!db.IsReady()) {
        std::fprintf(stderr, "%s\n", qPrintable(db.Problem()));
        return 1;
    }
    Fill(db);

    // The same date line on every run, so runs compare whole.
    const QDateTime now = QDateTime::currentDateTime();
    Clock::SetNowForTests([now] { return now; });
    TQueryComponent query;
    const QStringList first = BuildTally(query); // connections opened, file cache warm
    std::vector<double> samples;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        const QStringList lines = BuildTally(query);
        samples.push_back(timer.nsecsElapsed() / 1e6);
        if (lines != first) {
            std::fprintf(stderr, "the tally changed between runs\n");
            return 1;
        }
    }
    const Figures figures = Summary(samples);
    std::printf("tally printout, SQLite, %d voters, %d votes, %d slates, %d runs:\n", VoterCount,
                VoteCount, SlateCount, runs);
    std::printf("  median %.2f ms (quartiles %.2f - %.2f ms), %lld lines, \"%s\"\n", figures.median,
                figures.lower, figures.upper, static_cast<long long>(first.size()),
                qPrintable(first.at(first.indexOf(QStringLiteral("CHAPAS / CANDIDATOS: ")) + 2)));
    return 0;
}
