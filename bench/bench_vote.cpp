// The time of one vote confirmation on SQLite with 10,000 voters and 20 slates: the transaction
// that marks the voter and stores the vote, and the booth's whole CONFIRMA (window, no pause).
//   quorvix_bench_vote [VOTES]      prints the median and quartiles in milliseconds
#include "FormTolvek.h"
#include "ModelVotacao.h"
#include "TempInstallation.h"
#include "TestDatabase.h"
#include "VoteRecorder.h"
#include "core/Clock.h"
#include "db/DbConnections.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int VoterCount = 10000;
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

void Fill(TestDatabase& db, int measured) {
    db.Exec(QStringLiteral("begin"));
    db.Exec(QStringLiteral("insert into instituicao (ID, NOME, TITULO) values (1, 'ESCOLA', "
                           "'ELEIÇÃO')"));
    for (int slate = 0; slate < SlateCount; ++slate)
        db.Exec(QStringLiteral("insert into chapas (DESCRICAO, NUMERO) values (:D, :N)"),
                {{QStringLiteral("D"), QStringLiteral("CHAPA %1").arg(slate + 10)},
                 {QStringLiteral("N"), QString::number(slate + 10)}});
    db.Exec(QStringLiteral("insert into votacao (DATA_HORA, RA, VOTO, SITUACAO) values "
                           "('2024-03-05 07:31:00', '', '', 'INICIADA')"));
    // Everyone but the voters measured has voted already: the tables are as full as they get.
    const int alreadyVoted = VoterCount - measured;
    for (int voter = 1; voter <= VoterCount; ++voter) {
        db.Exec(QStringLiteral("insert into eleitores (SERIE, NOME, RA, DIGITO, VOTOU) values "
                               "('1A', :NOME, :RA, '0', :VOTOU)"),
                {{QStringLiteral("NOME"), QStringLiteral("ELEITOR %1").arg(voter)},
                 {QStringLiteral("RA"), QString::number(100000 + voter)},
                 {QStringLiteral("VOTOU"),
                  voter <= alreadyVoted ? QStringLiteral("SIM") : QStringLiteral("NAO")}});
        if (voter <= alreadyVoted)
            db.Exec(QStringLiteral("insert into votacao (DATA_HORA, RA, VOTO, SITUACAO) values "
                                   "('2024-03-05 09:00:00', '', :VOTO, '')"),
                    {{QStringLiteral("VOTO"), QString::number(10 + voter % SlateCount)}});
    }
    db.Exec(QStringLiteral("commit"));
}

void Release(TestDatabase& db, int voterId) {
    db.Exec(QStringLiteral("update eleitores set VOTOU = 'LIBERADO' where ID = :ID"),
            {{QStringLiteral("ID"), voterId}});
}

void Press(QWidget* window, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(window, &press);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QUORVIX_APP_DIR"))
        qputenv("QUORVIX_APP_DIR", QUORVIX_BENCH_APP_DIR);
    QApplication app(argc, argv);
    const int votes = argc > 1 ? std::max(10, QString::fromLocal8Bit(argv[1]).toInt()) : 200;

    TempInstallation install;
    TestDatabase db(install, DbEngine::SQLite);
    if (!db.IsReady()) {
        std::fprintf(stderr, "%s\n", qPrintable(db.Problem()));
        return 1;
    }
    Fill(db, 2 * votes);
    int next = VoterCount - 2 * votes + 1;

    // The transaction alone.
    std::vector<double> transaction;
    auto vote = std::make_shared<TModelVotacao>();
    for (int i = 0; i < votes; ++i, ++next) {
        Release(db, next);
        vote->VOTO = QString::number(10 + i % SlateCount);
        vote->DATA_HORA = Clock::Now();
        QElapsedTimer clock;
        clock.start();
        const VoteOutcome outcome = TVoteRecorder::New()->Record(next, vote);
        transaction.push_back(clock.nsecsElapsed() / 1e6);
        if (outcome != VoteOutcome::Stored) {
            std::fprintf(stderr, "vote %d refused\n", i);
            return 1;
        }
    }

    // CONFIRMA at the booth: from the key to the "FIM" screen.
    std::vector<double> booth;
    TFormTolvek::SetPausaFimMs(0);
    {
        TFormTolvek form;
        form.show();
        for (int i = 0; i < votes; ++i, ++next) {
            Release(db, next);
            form.Timer1Timer();
            Press(&form, Qt::Key_1, QStringLiteral("1"));
            Press(&form, Qt::Key_5, QStringLiteral("5"));
            QElapsedTimer clock;
            clock.start();
            Press(&form, Qt::Key_Return, QStringLiteral("\r"));
            booth.push_back(clock.nsecsElapsed() / 1e6);
            if (!form.IsShowingFim()) {
                std::fprintf(stderr, "booth vote %d not stored\n", i);
                return 1;
            }
            form.TimerFimTimer();
        }
        form.close();
    }
    const int stored = db.Count(QStringLiteral("votacao")) - 1;
    DbConnections::ReleaseThisThread();

    const Figures t = Summary(transaction);
    const Figures b = Summary(booth);
    std::printf("SQLite, %d voters, %d slates, %d votes stored\n", VoterCount, SlateCount, stored);
    std::printf("vote transaction: median %.3f ms (quartiles %.3f - %.3f) over %d votes\n",
                t.median, t.lower, t.upper, votes);
    std::printf("booth CONFIRMA:   median %.3f ms (quartiles %.3f - %.3f) over %d votes\n",
                b.median, b.lower, b.upper, votes);
    return 0;
}
