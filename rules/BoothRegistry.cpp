#include "rules/BoothRegistry.h"

#include "core/Errors.h"
#include "core/QuietLog.h"
#include "core/db/Connection.h"
#include "core/db/DbDialect.h"
#include "core/db/Query.h"
#include "core/db/SqlStatement.h"
#include "core/db/Transaction.h"
#include "data/ActRecord.h"
#include "rules/BoothHeartbeat.h"
#include "rules/BoothName.h"

#include <QSet>
#include <QThread>
#include <algorithm>

namespace {

const QString Liberado = QStringLiteral("LIBERADO");

QSqlDatabase RecordConnection() {
    return TConnection::New()->GetConnection();
}

struct BoothRow {
    qint32 id = 0;
    QString nome;
    qint32 eleitor = 0;
    QString computador;
    qint64 semSinal = 0;

    bool IsStale() const { return semSinal > TBoothRegistry::RemoverAposSegundos; }
    // A booth of this computer that stopped: its sign comes from a thread that neither a dialog
    // nor a lock wait stops, so only a booth that ended (or lost the database) goes silent.
    bool IsDeadHere() const {
        return semSinal > TBoothRegistry::SemSinalSegundos &&
               computador.compare(BoothName::ThisComputer(), Qt::CaseInsensitive) == 0;
    }
};

// Every booth row, locked until the commit (on SQLite the transaction holds the file): the
// booths that register, claim and vote, and a cancelled release, take turns here.
QList<BoothRow> LockedRows(const QSqlDatabase& db) {
    const DataSet rows = TQuery::New()
                             ->SQL(QStringLiteral("select ID, NOME, ELEITOR, COMPUTADOR, ") +
                                   DbDialect::SecondsSince(db, QStringLiteral("SINAL")) +
                                   QStringLiteral(" as SEM_SINAL from cabines order by ID") +
                                   DbDialect::ForUpdate(db))
                             .Open()
                             .DataSet();
    QList<BoothRow> booths;
    for (int row = 0; row < rows.RecordCount(); ++row) {
        BoothRow booth;
        booth.id = rows.Value(row, QStringLiteral("ID")).toInt();
        booth.nome = rows.Value(row, QStringLiteral("NOME")).toString();
        booth.eleitor = rows.Value(row, QStringLiteral("ELEITOR")).toInt();
        booth.computador = rows.Value(row, QStringLiteral("COMPUTADOR")).toString();
        booth.semSinal = rows.Value(row, QStringLiteral("SEM_SINAL")).toLongLong();
        booths << booth;
    }
    return booths;
}

void DeleteRow(qint32 id) {
    TQuery::New()
        ->SQL(QStringLiteral("delete from cabines where ID = :ID"))
        .SetParamInt(QStringLiteral("ID"), id)
        .ExecSQL();
}

// The dead booth's row comes back under a new ID with its name, the voter it held and, while it
// holds one, the time that voter has been at the booth.
qint32 TakeOver(const QSqlDatabase& db, qint32 deadId) {
    const qint32 id = qint32(
        TQuery::New()
            ->SQL(QStringLiteral("insert into cabines (NOME, ESTADO, ELEITOR, DESDE, SINAL, "
                                 "COMPUTADOR) select NOME, case when ELEITOR is null then :LIVRE "
                                 "else :VOTANDO end, ELEITOR, case when ELEITOR is null then ") +
                  DbDialect::UtcNow(db) + QStringLiteral(" else DESDE end, ") +
                  DbDialect::UtcNow(db) +
                  QStringLiteral(", :COMPUTADOR from cabines where ID = :ID"))
            .SetParam(QStringLiteral("LIVRE"), BoothState::Livre)
            .SetParam(QStringLiteral("VOTANDO"), BoothState::Votando)
            .SetParam(QStringLiteral("COMPUTADOR"), BoothName::ThisComputer())
            .SetParamInt(QStringLiteral("ID"), deadId)
            .ExecSQL()
            .LastInsertId());
    DeleteRow(deadId);
    return id;
}

qint32 InsertRow(const QSqlDatabase& db, const QString& name) {
    return qint32(TQuery::New()
                      ->SQL(QStringLiteral("insert into cabines (NOME, ESTADO, ELEITOR, DESDE, "
                                           "SINAL, COMPUTADOR) values (:NOME, :ESTADO, NULL, ") +
                            DbDialect::UtcNow(db) + QStringLiteral(", ") + DbDialect::UtcNow(db) +
                            QStringLiteral(", :COMPUTADOR)"))
                      .SetParam(QStringLiteral("NOME"), name)
                      .SetParam(QStringLiteral("ESTADO"), BoothState::Livre)
                      .SetParam(QStringLiteral("COMPUTADOR"), BoothName::ThisComputer())
                      .ExecSQL()
                      .LastInsertId());
}

// Of the dead rows of this computer, the one a booth starting here takes back: the one with its
// own name, else one that holds a voter, else the first.
const BoothRow* RowToTakeBack(const QList<BoothRow>& rows, const QString& preferred) {
    const BoothRow* best = nullptr;
    int bestRank = 3;
    for (const BoothRow& row : rows) {
        if (!row.IsDeadHere())
            continue;
        const int rank =
            !preferred.isEmpty() && row.nome.compare(preferred, Qt::CaseInsensitive) == 0 ? 0
            : row.eleitor != 0                                                            ? 1
                                                                                          : 2;
        if (rank < bestRank) {
            best = &row;
            bestRank = rank;
        }
    }
    return best;
}

} // namespace

void TBoothRegistry::EnsureTable() {
    EnsureTable(RecordConnection());
}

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

QList<BoothStatus> TBoothRegistry::List() {
    EnsureTable();
    const QSqlDatabase db = RecordConnection();
    const auto query = TQuery::New();
    query->SQL(
        QStringLiteral("select c.ID, c.NOME, c.ESTADO, c.ELEITOR, e.NOME as NOME_ELEITOR, ") +
        DbDialect::SecondsSince(db, QStringLiteral("c.DESDE")) + QStringLiteral(" as NO_ESTADO, ") +
        DbDialect::SecondsSince(db, QStringLiteral("c.SINAL")) +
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
        booth.segundosNoEstado =
            qMax<qint64>(0, rows.Value(row, QStringLiteral("NO_ESTADO")).toLongLong());
        booth.segundosSemSinal =
            qMax<qint64>(0, rows.Value(row, QStringLiteral("SEM_SINAL")).toLongLong());
        booths << booth;
    }
    return booths;
}

QString TBoothRegistry::PreferredName() {
    return BoothName::Saved();
}

void TBoothRegistry::SetPreferredName(const QString& name) {
    BoothName::Save(name);
}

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

static_assert(TBoothHeartbeat::IntervalMs * 3 == TBoothRegistry::SemSinalSegundos * 1000,
              "three beats make the silence that marks a booth \"sem sinal\"");

TBoothRegistry::TBoothRegistry() : heartbeat_(std::make_unique<TBoothHeartbeat>()) {}

TBoothRegistry::~TBoothRegistry() = default;

void TBoothRegistry::Register() {
    EnsureTable();
    ActRecord::Prepare(RecordConnection());
    // A booth whose row went missing registers again: that is no new opening.
    const bool opening = id_ == 0;
    const QString saved = BoothName::Saved();
    const QString legacy = saved.isEmpty() ? BoothName::Legacy() : QString();
    // On MariaDB two booths opening at once may each wait for the other's lock; the engine
    // then refuses one of them, which tries again.
    for (int attempt = 1;; ++attempt) {
        try {
            TTransaction transaction;
            const QSqlDatabase db = transaction.Connection();
            QList<BoothRow> rows;
            for (const BoothRow& row : LockedRows(db)) {
                if (row.id == id_) {
                    // Still registered: nothing to do.
                    name_ = row.nome;
                    transaction.Commit();
                    heartbeat_->Follow(id_);
                    return;
                }
                if (row.IsStale())
                    DeleteRow(row.id);
                else
                    rows << row;
            }
            // The name one shared file kept for every computer becomes this computer's, unless
            // a booth of another computer has it.
            bool adopt = !legacy.isEmpty();
            for (const BoothRow& row : rows) {
                if (row.nome.compare(legacy, Qt::CaseInsensitive) == 0 &&
                    row.computador.compare(BoothName::ThisComputer(), Qt::CaseInsensitive) != 0)
                    adopt = false;
            }
            const QString preferred = adopt ? legacy : saved;
            const BoothRow* dead = RowToTakeBack(rows, preferred);
            QStringList taken;
            for (const BoothRow& row : rows) {
                if (dead == nullptr || row.id != dead->id)
                    taken << row.nome;
            }
            qint32 id = 0;
            QString name;
            if (dead != nullptr) {
                name = dead->nome;
                id = TakeOver(db, dead->id);
            } else {
                name = !preferred.isEmpty() && !taken.contains(preferred, Qt::CaseInsensitive)
                           ? preferred
                           : FreeName(taken);
                id = InsertRow(db, name);
            }
            if (opening)
                ActRecord::Append(db, ActRecord::Act::CabineAberta, name);
            transaction.Commit();
            if (adopt)
                BoothName::Adopt(legacy);
            id_ = id;
            name_ = name;
            paused_ = false;
            heartbeat_->Follow(id_);
            return;
        } catch (const std::exception&) {
            if (attempt >= 5 || DbDialect::IsSQLite(RecordConnection()))
                throw;
            QThread::msleep(20 * attempt);
        }
    }
}

// What the booth's row holds, how many rows of dead booths of this computer (or silent for a
// day) are waiting to be cleared, and whether a released voter waits for a booth: the one
// statement of a waiting booth's poll.
struct TBoothRegistry::Held {
    bool present = false;
    qint32 voter = 0;
    QString votou;
    int dead = 0;
    bool waiting = false;
};

QString TBoothRegistry::PollStatement(const QSqlDatabase& db) {
    // Every part is a key lookup: the booth's row by ID, its voter by ID, the released voters
    // through the index on VOTOU (compared exactly, as the index is made), the booths by their
    // few rows. So a waiting booth reads the same few pages with 1,000 voters or 100,000.
    return QStringLiteral("select c.ELEITOR, e.VOTOU, (select count(*) from cabines d where "
                          "d.ID <> c.ID and ((lower(d.COMPUTADOR) = :COMPUTADOR and ") +
           DbDialect::SecondsSince(db, QStringLiteral("d.SINAL")) + QStringLiteral(" > ") +
           QString::number(SemSinalSegundos) + QStringLiteral(") or ") +
           DbDialect::SecondsSince(db, QStringLiteral("d.SINAL")) + QStringLiteral(" > ") +
           QString::number(RemoverAposSegundos) +
           QStringLiteral(")) as MORTAS, exists (select 1 from eleitores w where w.VOTOU = "
                          ":LIBERADO and not exists (select 1 from cabines o where o.ELEITOR = "
                          "w.ID)) as ESPERA from cabines c left join eleitores e on e.ID = "
                          "c.ELEITOR where c.ID = :ID");
}

TBoothRegistry::Held TBoothRegistry::ReadHeld() {
    const DataSet row =
        TQuery::New()
            ->SQL(PollStatement(RecordConnection()))
            .SetParam(QStringLiteral("COMPUTADOR"), BoothName::ThisComputer().toLower())
            .SetParam(QStringLiteral("LIBERADO"), Liberado)
            .SetParamInt(QStringLiteral("ID"), id_)
            .Open()
            .DataSet();
    Held held;
    held.present = row.RecordCount() == 1;
    held.voter = row.FieldValue(QStringLiteral("ELEITOR")).toInt();
    held.votou = row.FieldByName(QStringLiteral("VOTOU"));
    held.dead = row.FieldValue(QStringLiteral("MORTAS")).toInt();
    held.waiting = row.FieldValue(QStringLiteral("ESPERA")).toInt() != 0;
    return held;
}

void TBoothRegistry::EndPause() {
    TQuery::New()
        ->SQL(QStringLiteral("update cabines set DESDE = ") +
              DbDialect::UtcNow(RecordConnection()) +
              QStringLiteral(", ESTADO = :LIVRE where ID = :ID and ESTADO = :PAUSA"))
        .SetParam(QStringLiteral("LIVRE"), BoothState::Livre)
        .SetParamInt(QStringLiteral("ID"), id_)
        .SetParam(QStringLiteral("PAUSA"), BoothState::EmPausa)
        .ExecSQL();
    paused_ = false;
}

qint32 TBoothRegistry::Poll() {
    if (id_ == 0)
        Register();
    // After "FIM" the booth is free again.
    if (paused_)
        EndPause();
    Held held = ReadHeld();
    if (!held.present) {
        // The row is gone (a new election, a replaced database) or was taken over by a booth
        // started on this computer while this one gave no sign: the booth registers anew.
        id_ = 0;
        Register();
        held = ReadHeld();
    }
    if (held.voter != 0) {
        if (held.votou == Liberado)
            return held.voter;
        LetGo(held.voter);
    }
    try {
        if (held.dead > 0) {
            if (const qint32 voter = ReclaimDeadBooths())
                return voter;
        }
        // Most polls find nobody waiting and end here, having read and written nothing else.
        return held.waiting ? Claim() : 0;
    } catch (const std::exception& error) {
        // Refused by the engine (a lock that waited too long, a deadlock): tried again at the
        // next poll; the voter stays released.
        QuietLog::Write(QStringLiteral("Cabine"), ErrorText(error));
        return 0;
    }
}

void TBoothRegistry::LetGo(qint32 voter) {
    // The voter is no longer released (the release was cancelled, or the voter is gone).
    TQuery::New()
        ->SQL(QStringLiteral("update cabines set ELEITOR = NULL, DESDE = ") +
              DbDialect::UtcNow(RecordConnection()) +
              QStringLiteral(", ESTADO = :LIVRE where ID = :ID and ELEITOR = :ELEITOR"))
        .SetParam(QStringLiteral("LIVRE"), BoothState::Livre)
        .SetParamInt(QStringLiteral("ID"), id_)
        .SetParamInt(QStringLiteral("ELEITOR"), voter)
        .ExecSQL();
}

qint32 TBoothRegistry::ReclaimDeadBooths() {
    // A booth restarted on this computer before its old row fell silent made a new row; the old
    // one, and the voter waiting at it, come to this booth once the silence shows it dead.
    TTransaction transaction;
    const QSqlDatabase db = transaction.Connection();
    const QList<BoothRow> rows = LockedRows(db);
    const auto mine = std::find_if(rows.begin(), rows.end(),
                                   [this](const BoothRow& row) { return row.id == id_; });
    if (mine == rows.end() || mine->eleitor != 0)
        return 0;
    qint32 taken = 0;
    for (const BoothRow& row : rows) {
        if (row.id == id_ || !(row.IsStale() || row.IsDeadHere()))
            continue;
        if (row.eleitor != 0 && !row.IsStale()) {
            // One voter per booth; a second dead booth's voter waits for the next free one.
            if (taken != 0)
                continue;
            const int released =
                TQuery::New()
                    ->SQL(QStringLiteral("select ID from eleitores where ID = :ID and VOTOU = "
                                         ":LIBERADO") +
                          DbDialect::ForUpdate(db))
                    .SetParamInt(QStringLiteral("ID"), row.eleitor)
                    .SetParam(QStringLiteral("LIBERADO"), Liberado)
                    .Open()
                    .DataSet()
                    .RecordCount();
            if (released == 1) {
                TQuery::New()
                    ->SQL(QStringLiteral("update cabines set ELEITOR = :ELEITOR, DESDE = ") +
                          DbDialect::UtcNow(db) +
                          QStringLiteral(", ESTADO = :VOTANDO where ID = :ID"))
                    .SetParamInt(QStringLiteral("ELEITOR"), row.eleitor)
                    .SetParam(QStringLiteral("VOTANDO"), BoothState::Votando)
                    .SetParamInt(QStringLiteral("ID"), id_)
                    .ExecSQL();
                taken = row.eleitor;
            }
        }
        DeleteRow(row.id);
    }
    transaction.Commit();
    return taken;
}

qint32 TBoothRegistry::Claim() {
    TTransaction transaction;
    const QSqlDatabase db = transaction.Connection();
    // Every booth row locked: the booths that claim, and a cancelled release, take turns here.
    const DataSet booths = TQuery::New()
                               ->SQL(QStringLiteral("select ID, ELEITOR from cabines order by ID") +
                                     DbDialect::ForUpdate(db))
                               .Open()
                               .DataSet();
    QSet<qint32> held;
    bool mine = false;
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
    if (!mine)
        return 0;
    const DataSet released = TQuery::New()
                                 ->SQL(QStringLiteral("select ID from eleitores where VOTOU = "
                                                      ":LIBERADO order by ID"))
                                 .SetParam(QStringLiteral("LIBERADO"), Liberado)
                                 .Open()
                                 .DataSet();
    qint32 voter = 0;
    for (int row = 0; row < released.RecordCount() && voter == 0; ++row) {
        const qint32 id = released.Value(row, QStringLiteral("ID")).toInt();
        if (!held.contains(id))
            voter = id;
    }
    if (voter == 0)
        return 0;
    // The voter's row as it stands now, locked until the commit.
    const DataSet still = TQuery::New()
                              ->SQL(QStringLiteral("select ID from eleitores where ID = :ID and "
                                                   "VOTOU = :LIBERADO") +
                                    DbDialect::ForUpdate(db))
                              .SetParamInt(QStringLiteral("ID"), voter)
                              .SetParam(QStringLiteral("LIBERADO"), Liberado)
                              .Open()
                              .DataSet();
    if (still.RecordCount() != 1)
        return 0;
    TQuery::New()
        ->SQL(QStringLiteral("update cabines set ELEITOR = :ELEITOR, DESDE = ") +
              DbDialect::UtcNow(db) +
              QStringLiteral(", ESTADO = :VOTANDO where ID = :ID and ELEITOR is null"))
        .SetParamInt(QStringLiteral("ELEITOR"), voter)
        .SetParam(QStringLiteral("VOTANDO"), BoothState::Votando)
        .SetParamInt(QStringLiteral("ID"), id_)
        .ExecSQL();
    transaction.Commit();
    return voter;
}

void TBoothRegistry::Unregister() {
    // The sign stops first: a beat after the delete would find no row, but one before it must
    // not be the last word.
    heartbeat_->Stop();
    if (id_ == 0)
        return;
    try {
        TTransaction transaction;
        DeleteRow(id_);
        ActRecord::Append(transaction.Connection(), ActRecord::Act::CabineFechada, name_);
        transaction.Commit();
    } catch (const std::exception& error) {
        QuietLog::Write(QStringLiteral("Cabine"), ErrorText(error));
    }
    id_ = 0;
}

void TBoothRegistry::Rename(const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return;
    SetPreferredName(trimmed);
    if (id_ != 0)
        TQuery::New()
            ->SQL(QStringLiteral("update cabines set NOME = :NOME where ID = :ID"))
            .SetParam(QStringLiteral("NOME"), trimmed)
            .SetParamInt(QStringLiteral("ID"), id_)
            .ExecSQL();
    name_ = trimmed;
}
