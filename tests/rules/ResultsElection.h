#pragma once

#include "core/db/Query.h"
#include "core/db/QueryComponent.h"
#include "rules/Apuracao.h"
#include "rules/ElectionPrintout.h"
#include "tests/support/ElectionSeed.h"
#include "tests/support/TestDatabase.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QString>

// A small finished election and its printout, shared by the results' tests with and without
// windows.
namespace ResultsElection {

inline const QDateTime Now(QDate(2024, 10, 15), QTime(17, 5, 33));
inline const QString Verde = QStringLiteral("VERDE; \"UNIÃO - JÁ\"");

inline void AddVoterOf(TestDatabase& db, const QString& serie, int number, bool voted) {
    ElectionSeed::AddVoter(db, QStringLiteral("ALUNO %1").arg(number),
                           QString::number(5000 + number),
                           voted ? QStringLiteral("SIM") : QStringLiteral("NAO"), serie);
}

// Nine voters in three classes (1A: 3 of 4 voted, 2B: 1 of 3, 10A: none of 2); slates 12 and
// 34 (whose description holds a ";", quotes and " - "); votes 12, 12, 34 and one blank, or with
// `tie` 12, 34, 34, 12... see below.
inline void SmallElection(TestDatabase& db, bool tie = false) {
    ElectionSeed::AddSchool(db);
    int number = 0;
    for (int i = 0; i < 4; ++i)
        AddVoterOf(db, QStringLiteral("1A"), ++number, i < 3);
    for (int i = 0; i < 3; ++i)
        AddVoterOf(db, QStringLiteral("2B"), ++number, i < 1);
    for (int i = 0; i < 2; ++i)
        AddVoterOf(db, QStringLiteral("10A"), ++number, false);
    ElectionSeed::AddSlate(db, QStringLiteral("CHAPA AZUL"), QStringLiteral("12"));
    ElectionSeed::AddSlate(db, Verde, QStringLiteral("34"));
    ElectionSeed::AddShift(db, QStringLiteral("FECHADO"));
    ElectionSeed::AddEvent(db, QStringLiteral("INICIADA"));
    ElectionSeed::AddVote(db, QStringLiteral("12"));
    ElectionSeed::AddVote(db, tie ? QStringLiteral("34") : QStringLiteral("12"));
    ElectionSeed::AddVote(db, QStringLiteral("34"));
    ElectionSeed::AddVote(db, tie ? QStringLiteral("12") : QStringLiteral("BR"));
}

// Writes the printout as the election window does at the start or the close.
inline void WritePrintout(const TElectionPrintout& printout) {
    TQueryComponent component;
    const auto engine = TApuracao::New(&component);
    const auto query = TQuery::New();
    printout.Save(printout.Compose(TElectionPrintout::ReadSchool(*query), *engine, Now));
}

inline QString Sha256OfFile(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QString::fromLatin1(
        QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex());
}

} // namespace ResultsElection
