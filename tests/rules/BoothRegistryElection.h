/*
 * Shared fixture for booth registry tests. Each Election creates a temporary installation and test
 * database, then seeds a running election with two slates and three released voters. Its helpers
 * insert or age rows in the cabines table the way booths write them. Times are SQL expressions
 * evaluated by the database's own UTC clock, with one form per engine, so row ages are measured
 * against the same clock the registry reads.
 */
#pragma once

#include "rules/BoothName.h"
#include "rules/BoothRegistry.h"
#include "tests/support/ElectionSeed.h"
#include "tests/support/TempInstallation.h"
#include "tests/support/TestDatabase.h"

#include <QString>
#include <QStringList>

// The booth registry's fixture: a running election and booth rows as booths leave them, shared by
// the registry's tests and the booth window's.
namespace BoothRegistryTest {

// Rows() labels a row "aqui" when its COMPUTADOR equals this value, and "outra" otherwise.
inline const QString Here = BoothName::ThisComputer();
inline const QString Elsewhere = QStringLiteral("outra-maquina-da-sala");
// Fifty seconds past SemSinalSegundos, so a row aged by this much is clearly beyond the registry's
// silence limit.
constexpr int Silent = TBoothRegistry::SemSinalSegundos + 50;
// 2 × 24 × 60 × 60 = 172800 seconds.
constexpr int TwoDays = 2 * 24 * 60 * 60;

// A running election with three released voters.
struct Election {
    // db is built from install, which works because install is declared first and therefore
    // initialised first.
    explicit Election(DbEngine engine) : db(install, engine) {
        // When the engine is unavailable, nothing is seeded and the object stays empty.
        if (!db.IsReady())
            return;
        ElectionSeed::AddRunningElection(db);
        ElectionSeed::AddSlate(db, QStringLiteral("CHAPA AZUL"), QStringLiteral("12"));
        ElectionSeed::AddSlate(db, QStringLiteral("CHAPA SETE"), QStringLiteral("7"));
        ElectionSeed::AddVoter(db, QStringLiteral("ANA PAULA"), QStringLiteral("1001"),
                               QStringLiteral("LIBERADO"));
        ElectionSeed::AddVoter(db, QStringLiteral("BRUNO DIAS"), QStringLiteral("1002"),
                               QStringLiteral("LIBERADO"));
        ElectionSeed::AddVoter(db, QStringLiteral("CAIO LIMA"), QStringLiteral("1003"),
                               QStringLiteral("LIBERADO"));
    }

    // The time `seconds` ago by the engine's clock, as the booths write it.
    QString Ago(int seconds) const {
        // Returns SQL text, not a value, for splicing unquoted into a statement. For example,
        // Ago(10) on SQLite gives datetime('now', '-10 seconds').
        return db.Engine() == DbEngine::SQLite
                   ? QStringLiteral("datetime('now', '-%1 seconds')").arg(seconds)
                   : QStringLiteral("UTC_TIMESTAMP() - INTERVAL %1 SECOND").arg(seconds);
    }

    // A row as a booth leaves it, silent for `silentFor` seconds; returns its ID.
    qint32 AddBoothRow(const QString& nome, const QString& computador, int silentFor,
                       const QString& heldRa = QString()) {
        // Without an RA, ELEITOR is the literal NULL and ESTADO is LIVRE. With one, the voter's ID
        // is looked up by RA and ESTADO becomes VOTANDO.
        const QString voter = heldRa.isEmpty() ? QStringLiteral("NULL")
                                               : QString::number(ElectionSeed::VoterId(db, heldRa));
        // DESDE and SINAL get the same age, as if the booth had been silent since it took that
        // state.
        db.Exec(QStringLiteral("insert into cabines (NOME, ESTADO, ELEITOR, DESDE, SINAL, "
                               "COMPUTADOR) values (:NOME, :ESTADO, ") +
                    voter + QStringLiteral(", ") + Ago(silentFor) + QStringLiteral(", ") +
                    Ago(silentFor) + QStringLiteral(", :COMPUTADOR)"),
                {{QStringLiteral("NOME"), nome},
                 {QStringLiteral("ESTADO"),
                  heldRa.isEmpty() ? QStringLiteral("LIVRE") : QStringLiteral("VOTANDO")},
                 {QStringLiteral("COMPUTADOR"), computador}});
        // The highest ID is taken as the row just inserted.
        return db.Select(QStringLiteral("select max(ID) as ID from cabines"))
            .FieldValue(QStringLiteral("ID"))
            .toInt();
    }

    // Moves only SINAL; DESDE keeps its original time.
    void MakeSilent(qint32 id, int seconds) {
        db.Exec(QStringLiteral("update cabines set SINAL = ") + Ago(seconds) +
                    QStringLiteral(" where ID = :ID"),
                {{QStringLiteral("ID"), id}});
    }

    // "NOME/RA held/COMPUTADOR" of every row, in ID order.
    QStringList Rows() {
        // The left join keeps free booths, whose RA comes out empty, for example "CABINE 1//aqui".
        const DataSet rows = db.Select(
            QStringLiteral("select c.NOME, e.RA, c.COMPUTADOR from cabines c left join eleitores "
                           "e on e.ID = c.ELEITOR order by c.ID"));
        QStringList lines;
        for (int row = 0; row < rows.RecordCount(); ++row)
            lines << rows.Value(row, QStringLiteral("NOME")).toString() + QLatin1Char('/') +
                         rows.Value(row, QStringLiteral("RA")).toString() + QLatin1Char('/') +
                         (rows.Value(row, QStringLiteral("COMPUTADOR")).toString() == Here
                              ? QStringLiteral("aqui")
                              : QStringLiteral("outra"));
        return lines;
    }

    // Seconds between SINAL and now by the database clock; on SQLite this is the difference of the
    // two epoch values from strftime('%s').
    qint64 SecondsSilent(qint32 id) {
        const QString since = db.Engine() == DbEngine::SQLite
                                  ? QStringLiteral("strftime('%s','now') - strftime('%s', SINAL)")
                                  : QStringLiteral("TIMESTAMPDIFF(SECOND, SINAL, UTC_TIMESTAMP())");
        return db
            .Select(QStringLiteral("select ") + since +
                        QStringLiteral(" as N from cabines where ID = :ID"),
                    {{QStringLiteral("ID"), id}})
            .FieldValue(QStringLiteral("N"))
            .toLongLong();
    }

    // Must stay declared before db, because db's construction uses it.
    TempInstallation install;
    TestDatabase db;
};

} // namespace BoothRegistryTest
