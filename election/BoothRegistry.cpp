/*
 * Keeps one row per open booth in the cabines table, which every booth and station on the same
 * database shares. A booth registers, either taking back a silent row that has its preferred name
 * or inserting one under a free name, and then polls. Each poll writes a heartbeat at most once a
 * second, keeps the voter its row holds while that voter is still LIBERADO, and otherwise claims
 * the lowest-ID released voter that no booth holds. Times come from the database's clock in UTC.
 * Registration and claims lock every booth row inside a transaction, so booths take turns.
 */
#include "election/BoothRegistry.h"

#include "core/Errors.h"
#include "core/FilesLogsUtils.h"
#include "core/OwnerOnlyFiles.h"
#include "core/db/Connection.h"
#include "core/db/DbDialect.h"
#include "core/db/Query.h"
#include "core/db/SqlStatement.h"
#include "core/db/Transaction.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSet>
#include <QSettings>
#include <QSysInfo>
#include <QThread>

namespace {

// The VOTOU value of a voter released to vote.
const QString Liberado = QStringLiteral("LIBERADO");
// The heartbeat is written at most this often, however often the booth polls.
constexpr qint64 BeatEveryMs = 1000;

// The connection used outside a transaction, and to pick the SQL dialect.
QSqlDatabase RecordConnection() {
    return TConnection::New()->GetConnection();
}

// "Now" and "seconds since" by the database's own clock (the server's on MariaDB), in UTC, so
// booths and stations on several computers compare like with like.
QString Now(const QSqlDatabase& db) {
    return DbDialect::IsSQLite(db) ? QStringLiteral("datetime('now')")
                                   : QStringLiteral("UTC_TIMESTAMP()");
}

// Returns an SQL expression, not a number. SQLite subtracts Unix seconds taken from strftime;
// MariaDB uses TIMESTAMPDIFF. A DESDE written 90 seconds ago gives 90, and a NULL column gives
// NULL.
QString SecondsSince(const QSqlDatabase& db, const QString& column) {
    return DbDialect::IsSQLite(db) ? QStringLiteral("(strftime('%s','now') - strftime('%s',") +
                                         column + QStringLiteral("))")
                                   : QStringLiteral("TIMESTAMPDIFF(SECOND,") + column +
                                         QStringLiteral(",UTC_TIMESTAMP())");
}

// Resolved against the process's current directory at each call.
QString SettingsFile() {
    return QDir::current().filePath(QStringLiteral("config/cabine.ini"));
}

void Log(const QString& context, const QString& text) {
    try {
        TFilesLogsUtils::New()->WriteLog(context, text);
    } catch (...) {
        // A log that cannot be written must not stop the booth.
    }
}

} // namespace

void TBoothRegistry::EnsureTable() {
    EnsureTable(RecordConnection());
}

// Checks the table list first, so an existing table costs no DDL. On MariaDB, ESTADO uses a binary
// collation, so state comparisons are exact. Any failure is thrown again as one error with the
// engine's text appended.
void TBoothRegistry::EnsureTable(QSqlDatabase db) {
    if (db.tables().contains(QStringLiteral("cabines")))
        return;
    const QString sql =
        DbDialect::IsSQLite(db)
            ? QStringLiteral(
                  "CREATE TABLE IF NOT EXISTS cabines (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                  "NOME VARCHAR(255), ESTADO VARCHAR(255), ELEITOR INTEGER, DESDE DATETIME, "
                  "SINAL DATETIME, COMPUTADOR VARCHAR(255))")
            : QStringLiteral("CREATE TABLE IF NOT EXISTS cabines (ID INT NOT NULL "
                             "AUTO_INCREMENT, NOME VARCHAR(255), ESTADO VARCHAR(255) COLLATE "
                             "utf8mb4_bin, ELEITOR INT, DESDE DATETIME, SINAL DATETIME, "
                             "COMPUTADOR VARCHAR(255), PRIMARY KEY (ID)) ENGINE=InnoDB DEFAULT "
                             "CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci");
    try {
        SqlStatement::Run(db, sql, SqlParams());
    } catch (const std::exception& error) {
        throw QuorvixError(
            QStringLiteral("Não foi possível criar a tabela das cabines (cabines) no banco de "
                           "dados.\n") +
            ErrorText(error));
    }
}

// One status per booth in ID order. The left join gives an empty voter name when a booth holds
// nobody.
QList<BoothStatus> TBoothRegistry::List() {
    EnsureTable();
    const QSqlDatabase db = RecordConnection();
    const auto query = TQuery::NewInstance();
    query->SQL(
        QStringLiteral("select c.ID, c.NOME, c.ESTADO, c.ELEITOR, e.NOME as NOME_ELEITOR, ") +
        SecondsSince(db, QStringLiteral("c.DESDE")) + QStringLiteral(" as NO_ESTADO, ") +
        SecondsSince(db, QStringLiteral("c.SINAL")) +
        QStringLiteral(" as SEM_SINAL from cabines c left join eleitores e on e.ID = "
                       "c.ELEITOR order by c.ID"));
    const DataSet& rows = query->Open().DataSet();
    QList<BoothStatus> booths;
    for (int row = 0; row < rows.RecordCount(); ++row) {
        BoothStatus booth;
        booth.id = rows.Value(row, QStringLiteral("ID")).toInt();
        booth.nome = rows.Value(row, QStringLiteral("NOME")).toString();
        booth.estado = rows.Value(row, QStringLiteral("ESTADO")).toString();
        booth.eleitor = rows.Value(row, QStringLiteral("ELEITOR")).toInt();
        booth.nomeEleitor = rows.Value(row, QStringLiteral("NOME_ELEITOR")).toString();
        // Clamped at zero; a NULL time reads as 0.
        booth.segundosNoEstado =
            qMax<qint64>(0, rows.Value(row, QStringLiteral("NO_ESTADO")).toLongLong());
        booth.segundosSemSinal =
            qMax<qint64>(0, rows.Value(row, QStringLiteral("SEM_SINAL")).toLongLong());
        booths << booth;
    }
    return booths;
}

QString TBoothRegistry::PreferredName() {
    // Empty when the file or the key is missing; surrounding spaces are dropped.
    const QSettings settings(SettingsFile(), QSettings::IniFormat);
    return settings.value(QStringLiteral("Cabine/Nome")).toString().trimmed();
}

void TBoothRegistry::SetPreferredName(const QString& name) {
    // QSettings keeps the mode of the file it rewrites: an owner-only one, made here.
    QString ignored;
    // Prepare runs only when the folder exists or could be made. Its error text is dropped, and
    // the value is written either way.
    if (OwnerOnlyFiles::MakeFolder(QFileInfo(SettingsFile()).absolutePath()))
        OwnerOnlyFiles::Prepare(SettingsFile(), &ignored);
    QSettings settings(SettingsFile(), QSettings::IniFormat);
    settings.setValue(QStringLiteral("Cabine/Nome"), name.trimmed());
}

// Names are compared trimmed and without regard to case; the first "Cabine N" from 1 upward that
// is not in use is returned. With "cabine 1 " and "Cabine 3" taken, it returns "Cabine 2". The
// loop ends because a finite list cannot hold every number.
QString TBoothRegistry::FreeName(const QStringList& taken) {
    QSet<QString> used;
    for (const QString& name : taken)
        used.insert(name.trimmed().toUpper());
    for (int number = 1;; ++number) {
        const QString name = QStringLiteral("Cabine %1").arg(number);
        if (!used.contains(name.toUpper()))
            return name;
    }
}

// Inside one transaction that locks every booth row, splits the other rows into live ones (heard
// from within SemSinalSegundos) and silent ones. It keeps the first silent row whose name matches
// the preferred name.
void TBoothRegistry::Register() {
    EnsureTable();
    const QString preferred = PreferredName();
    // On MariaDB two booths opening at once may each wait for the other's lock; the engine
    // then refuses one of them, which tries again.
    for (int attempt = 1;; ++attempt) {
        try {
            TTransaction transaction;
            const QSqlDatabase db = transaction.Connection();
            const DataSet rows =
                TQuery::NewInstance()
                    ->SQL(QStringLiteral("select ID, NOME, ") +
                          SecondsSince(db, QStringLiteral("SINAL")) +
                          QStringLiteral(" as SEM_SINAL from cabines order by ID") +
                          DbDialect::ForUpdate(db))
                    .Open()
                    .DataSet();
            QStringList live;
            // ID of the first silent row named like the preferred name, ignoring case; 0 when
            // there is none.
            qint32 deadSameName = 0;
            for (int row = 0; row < rows.RecordCount(); ++row) {
                const QString name = rows.Value(row, QStringLiteral("NOME")).toString();
                const qint32 id = rows.Value(row, QStringLiteral("ID")).toInt();
                // Skips this booth's own row when it registers again with an id it already has.
                if (id == id_)
                    continue;
                if (rows.Value(row, QStringLiteral("SEM_SINAL")).toLongLong() <= SemSinalSegundos)
                    live << name;
                else if (!preferred.isEmpty() &&
                         name.compare(preferred, Qt::CaseInsensitive) == 0 && deadSameName == 0)
                    deadSameName = id;
            }
            // The preferred name when it is set and no live booth uses it; otherwise a free name
            // among the live ones. Names of silent rows never count as taken.
            const QString name =
                !preferred.isEmpty() && !live.contains(preferred, Qt::CaseInsensitive)
                    ? preferred
                    : FreeName(live);
            qint32 id = 0;
            // A silent row is reused only when the preferred name won. If a live booth also holds
            // that name, a new row is inserted instead.
            if (deadSameName != 0 && name == preferred) {
                // A booth of this computer that went away: its row, and a voter it still held,
                // come back with it.
                TQuery::NewInstance()
                    ->SQL(QStringLiteral("update cabines set SINAL = ") + Now(db) +
                          QStringLiteral(", COMPUTADOR = :COMPUTADOR where ID = :ID"))
                    .SetParam(QStringLiteral("COMPUTADOR"), QSysInfo::machineHostName())
                    .SetParamInt(QStringLiteral("ID"), deadSameName)
                    .ExecSQL();
                id = deadSameName;
            } else {
                // A new row starts free, with no voter, and both DESDE and SINAL set to now.
                id = qint32(
                    TQuery::NewInstance()
                        ->SQL(QStringLiteral("insert into cabines (NOME, ESTADO, ELEITOR, DESDE, "
                                             "SINAL, COMPUTADOR) values (:NOME, :ESTADO, NULL, ") +
                              Now(db) + QStringLiteral(", ") + Now(db) +
                              QStringLiteral(", :COMPUTADOR)"))
                        .SetParam(QStringLiteral("NOME"), name)
                        .SetParam(QStringLiteral("ESTADO"), BoothState::Livre)
                        .SetParam(QStringLiteral("COMPUTADOR"), QSysInfo::machineHostName())
                        .ExecSQL()
                        .LastInsertId());
            }
            transaction.Commit();
            // The members change only after the commit, so a failed attempt keeps the old id and
            // name. A lastBeatMs_ of -1 makes the next Heartbeat write at once.
            id_ = id;
            name_ = name;
            lastBeatMs_ = -1;
            return;
        } catch (const std::exception&) {
            // SQLite errors are thrown at once. MariaDB gets up to five attempts, sleeping 20, 40,
            // 60 and 80 ms between them.
            if (attempt >= 5 || DbDialect::IsSQLite(RecordConnection()))
                throw;
            QThread::msleep(20 * attempt);
        }
    }
}

void TBoothRegistry::Heartbeat() {
    // One clock for the whole process, started on the first call and shared by every instance.
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    // Skips the write when the last one was less than BeatEveryMs ago, unless the booth is paused
    // or has no row yet. With a beat at 0 ms and polls every 300 ms, writes land at 1200, 2400, …
    // ms.
    if (id_ != 0 && !paused_ && lastBeatMs_ >= 0 && clock.elapsed() - lastBeatMs_ < BeatEveryMs)
        return;
    // No row yet: registering writes the first heartbeat.
    if (id_ == 0) {
        Register();
        lastBeatMs_ = clock.elapsed();
        return;
    }
    const QSqlDatabase db = RecordConnection();
    const auto query = TQuery::NewInstance();
    // After "FIM" the booth is free again. DESDE comes before ESTADO: MariaDB reads the columns
    // a statement has already set.
    const int matched =
        query
            ->SQL(QStringLiteral("update cabines set SINAL = ") + Now(db) +
                  QStringLiteral(", DESDE = case when ESTADO = :PAUSA then ") + Now(db) +
                  QStringLiteral(" else DESDE end, ESTADO = case when ESTADO = :PAUSA then "
                                 ":LIVRE else ESTADO end where ID = :ID"))
            .SetParam(QStringLiteral("PAUSA"), BoothState::EmPausa)
            .SetParam(QStringLiteral("LIVRE"), BoothState::Livre)
            .SetParamInt(QStringLiteral("ID"), id_)
            .ExecSQL()
            .RowsAffected();
    // The row is gone (a new election, a replaced database): the booth registers again.
    if (matched == 0)
        Register();
    lastBeatMs_ = clock.elapsed();
    // A pause lasts only until the next written beat, which also turns EmPausa back into Livre.
    paused_ = false;
}

// Returns the voter this booth holds, or a newly claimed one, or 0. Heartbeat and HeldVoter errors
// reach the caller; Claim errors are logged and give 0.
qint32 TBoothRegistry::Poll() {
    Heartbeat();
    const qint32 held = HeldVoter();
    if (held != 0)
        return held;
    try {
        return Claim();
    } catch (const std::exception& error) {
        // A claim refused by the engine (a lock that waited too long, a deadlock) is tried again
        // at the next poll; the voter stays released.
        Log(QStringLiteral("Cabine"), ErrorText(error));
        return 0;
    }
}

// Reads this booth's voter together with that voter's VOTOU. A voter row that is gone gives a null
// VOTOU, which counts as no longer released.
qint32 TBoothRegistry::HeldVoter() {
    const DataSet held = TQuery::NewInstance()
                             ->SQL(QStringLiteral("select c.ELEITOR, e.VOTOU from cabines c left "
                                                  "join eleitores e on e.ID = c.ELEITOR where "
                                                  "c.ID = :ID"))
                             .SetParamInt(QStringLiteral("ID"), id_)
                             .Open()
                             .DataSet();
    const qint32 voter = held.FieldValue(QStringLiteral("ELEITOR")).toInt();
    if (voter == 0)
        return 0;
    if (held.FieldByName(QStringLiteral("VOTOU")) == Liberado)
        return voter;
    // The voter is no longer released (the release was cancelled, or the voter is gone): the
    // booth lets go of it.
    TQuery::NewInstance()
        ->SQL(QStringLiteral("update cabines set ELEITOR = NULL, DESDE = ") +
              Now(RecordConnection()) +
              QStringLiteral(", ESTADO = :LIVRE where ID = :ID and ELEITOR = :ELEITOR"))
        .SetParam(QStringLiteral("LIVRE"), BoothState::Livre)
        .SetParamInt(QStringLiteral("ID"), id_)
        .SetParamInt(QStringLiteral("ELEITOR"), voter)
        .ExecSQL();
    // Poll goes on to Claim in this same call, so the booth may pick up another voter at once. The
    // update's ELEITOR condition leaves a voter claimed in the meantime alone.
    return 0;
}

// Writes the lowest-ID voter who is LIBERADO and held by no booth into this booth's row, in one
// transaction. Returns 0 when nobody qualifies, when this row is gone or already holds a voter, or
// when the voter stopped being released before the lock.
qint32 TBoothRegistry::Claim() {
    // A look without a lock first: most polls find nobody waiting and take no write lock.
    const int waiting =
        TQuery::NewInstance()
            ->SQL(QStringLiteral("select e.ID from eleitores e where e.VOTOU = :LIBERADO and not "
                                 "exists (select 1 from cabines c where c.ELEITOR = e.ID)"))
            .SetParam(QStringLiteral("LIBERADO"), Liberado)
            .Open()
            .DataSet()
            .RecordCount();
    if (waiting == 0)
        return 0;

    TTransaction transaction;
    const QSqlDatabase db = transaction.Connection();
    // Every booth row locked: the booths that claim, and a cancelled release, take turns here.
    const DataSet booths = TQuery::NewInstance()
                               ->SQL(QStringLiteral("select ID, ELEITOR from cabines order by ID") +
                                     DbDialect::ForUpdate(db))
                               .Open()
                               .DataSet();
    QSet<qint32> held;
    bool mine = false;
    // Collects every held voter and checks that this booth's row still exists.
    for (int row = 0; row < booths.RecordCount(); ++row) {
        const qint32 id = booths.Value(row, QStringLiteral("ID")).toInt();
        const qint32 voter = booths.Value(row, QStringLiteral("ELEITOR")).toInt();
        if (id == id_) {
            mine = true;
            if (voter != 0)
                return 0; // claimed meanwhile by this booth's own row: the next poll shows it
        }
        if (voter != 0)
            held.insert(voter);
    }
    // This booth's row is gone; the next poll's Heartbeat matches no row and registers again.
    if (!mine)
        return 0;
    const DataSet released = TQuery::NewInstance()
                                 ->SQL(QStringLiteral("select ID from eleitores where VOTOU = "
                                                      ":LIBERADO order by ID"))
                                 .SetParam(QStringLiteral("LIBERADO"), Liberado)
                                 .Open()
                                 .DataSet();
    qint32 voter = 0;
    // Lowest ID first, so booths polling together aim at the same voter. The booth-row lock makes
    // them wait, and the next one to run sees that voter already held.
    for (int row = 0; row < released.RecordCount() && voter == 0; ++row) {
        const qint32 id = released.Value(row, QStringLiteral("ID")).toInt();
        if (!held.contains(id))
            voter = id;
    }
    if (voter == 0)
        return 0;
    // The voter's row as it stands now, locked until the commit.
    const DataSet still = TQuery::NewInstance()
                              ->SQL(QStringLiteral("select ID from eleitores where ID = :ID and "
                                                   "VOTOU = :LIBERADO") +
                                    DbDialect::ForUpdate(db))
                              .SetParamInt(QStringLiteral("ID"), voter)
                              .SetParam(QStringLiteral("LIBERADO"), Liberado)
                              .Open()
                              .DataSet();
    // The release was cancelled or the voter changed between the two reads; nothing is claimed.
    if (still.RecordCount() != 1)
        return 0;
    // DESDE restarts, so the time in the Votando state counts from the claim.
    TQuery::NewInstance()
        ->SQL(QStringLiteral("update cabines set ELEITOR = :ELEITOR, DESDE = ") + Now(db) +
              QStringLiteral(", ESTADO = :VOTANDO where ID = :ID and ELEITOR is null"))
        .SetParamInt(QStringLiteral("ELEITOR"), voter)
        .SetParam(QStringLiteral("VOTANDO"), BoothState::Votando)
        .SetParamInt(QStringLiteral("ID"), id_)
        .ExecSQL();
    transaction.Commit();
    return voter;
}

// A failed delete is only logged. The booth forgets its id either way, so a later Heartbeat
// registers it anew.
void TBoothRegistry::Unregister() {
    if (id_ == 0)
        return;
    try {
        TQuery::NewInstance()
            ->SQL(QStringLiteral("delete from cabines where ID = :ID"))
            .SetParamInt(QStringLiteral("ID"), id_)
            .ExecSQL();
    } catch (const std::exception& error) {
        Log(QStringLiteral("Cabine"), ErrorText(error));
    }
    id_ = 0;
}

// Blank names are ignored. The name is saved for the next start, and written to the row only when
// the booth is registered.
void TBoothRegistry::Rename(const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return;
    SetPreferredName(trimmed);
    if (id_ != 0)
        TQuery::NewInstance()
            ->SQL(QStringLiteral("update cabines set NOME = :NOME where ID = :ID"))
            .SetParam(QStringLiteral("NOME"), trimmed)
            .SetParamInt(QStringLiteral("ID"), id_)
            .ExecSQL();
    name_ = trimmed;
}
