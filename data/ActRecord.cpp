/*
 * Keeps the chained record of acts: rows are built and hashed here and stored through
 * OcorrenciasTable. Prepare creates the table and the first row once per database in this process,
 * remembering each database in a mutex-guarded set that Forget clears. Append and StartNewChain
 * write inside the caller's transaction when TransactionState reports one open, otherwise inside a
 * TTransaction of their own. Each new row takes its next ID, the engine's time and the previous
 * hash from the locked head. Verify recomputes the chain, AsText exports it, and AtStart and
 * AtClose find anchors by scanning from the end.
 */
#include "data/ActRecord.h"

#include "core/Errors.h"
#include "core/db/Connection.h"
#include "core/db/DbDialect.h"
#include "core/db/Transaction.h"
#include "core/db/TransactionState.h"

#include <QCryptographicHash>
#include <QMutex>
#include <QSet>
#include <QSysInfo>
#include <optional>

namespace {

// The widest DETALHE the table holds; longer details are cut before hashing, so that the stored
// row is the hashed one.
constexpr int DetailLimit = 1000;
// Twelve of a hash's 64 hex digits.
constexpr int ShortLength = 12;

// Shared by every thread of the process, so it is read and written only under userLock.
QMutex userLock;
QString currentUser;
// The databases whose record this process has seen begun (no statement after the first time).
QMutex preparedLock;
QSet<QString> prepared;

// The connection name is part of the key, so the same database opened under another connection
// name is prepared again.
QString PreparedKey(const QSqlDatabase& db) {
    return db.connectionName() + QLatin1Char('\n') + db.hostName() + QLatin1Char('\n') +
           QString::number(db.port()) + QLatin1Char('\n') + db.databaseName();
}

// The length prefix keeps field boundaries unambiguous: "ab","c" gives "2:ab\n1:c\n", while
// "a","bc" gives "1:a\n2:bc\n".
void AddField(QByteArray& payload, const QString& field) {
    const QByteArray bytes = field.toUtf8();
    payload += QByteArray::number(bytes.size());
    payload += ':';
    payload += bytes;
    payload += '\n';
}

QString MissingTable() {
    return QStringLiteral("O registro de ocorrências (tabela ocorrencias) não existe neste banco "
                          "de dados: abra o Quorvix ou as Ferramentas uma vez para criá-lo.");
}

// Must run inside a transaction, because the lock LockHead takes lasts only as long as that
// transaction. A non-empty `after` overrides the previous hash. Otherwise the head's hash is used,
// or Origin when the table is empty.
OcorrenciaRow AppendLocked(QSqlDatabase db, const QString& act, const QString& detail,
                           const QString& user, const QString& after) {
    const OcorrenciasTable::Head head = OcorrenciasTable::LockHead(db);
    OcorrenciaRow row;
    // If the head is row 41 with hash H, the new row is 42 with anterior H and the engine's
    // current time.
    row.id = head.id + 1;
    row.anterior = !after.isEmpty() ? after : head.hash.isEmpty() ? ActRecord::Origin() : head.hash;
    row.momento = head.now;
    row.computador = ActRecord::ThisComputer();
    row.usuario = user;
    row.ato = act;
    row.detalhe = detail.left(DetailLimit);
    row.hash = ActRecord::HashOf(row);
    OcorrenciasTable::Insert(db, row);
    return row;
}

void RequireTable(QSqlDatabase db) {
    // Creating a table on MariaDB would end the caller's transaction: there it must exist.
    if (!DbDialect::IsSQLite(db) && TransactionState::IsActive(db.connectionName())) {
        if (!OcorrenciasTable::Exists(db))
            throw QuorvixError(MissingTable());
        return;
    }
    // On SQLite, or with no transaction open, EnsureTable may create the table.
    OcorrenciasTable::EnsureTable(db);
}

void Begin(QSqlDatabase db) {
    try {
        TTransaction transaction(db);
        // The first row is written only while the locked head reports an empty table.
        if (OcorrenciasTable::LockHead(db).id == 0)
            AppendLocked(db, ActRecord::Act::RegistroIniciado, QString(), QString(), QString());
        transaction.Commit();
    } catch (const std::exception&) {
        // Another computer began the record at the same moment: its first row stands.
        if (OcorrenciasTable::Last(db).id == 0)
            throw;
    }
}

} // namespace

namespace ActRecord {

// 64 is the length of a SHA-256 digest in hex.
QString Origin() {
    return QString(64, QLatin1Char('0'));
}

// The HASH field itself is left out of the payload. Changing the prefix, the field order or the
// encoding would make every stored row fail Verify.
QString HashOf(const OcorrenciaRow& row) {
    QByteArray payload = QByteArrayLiteral("quorvix-ocorrencia-v1\n");
    AddField(payload, row.anterior);
    AddField(payload, QString::number(row.id));
    AddField(payload, row.momento);
    AddField(payload, row.computador);
    AddField(payload, row.usuario);
    AddField(payload, row.ato);
    AddField(payload, row.detalhe);
    return QString::fromLatin1(
        QCryptographicHash::hash(payload, QCryptographicHash::Sha256).toHex());
}

// A string shorter than twelve characters is returned whole.
QString Short(const QString& hash) {
    return hash.left(ShortLength);
}

void SetUser(const QString& login) {
    QMutexLocker locker(&userLock);
    currentUser = login.trimmed();
}

QString User() {
    QMutexLocker locker(&userLock);
    return currentUser;
}

// A blank host name is recorded as "localhost".
QString ThisComputer() {
    const QString host = QSysInfo::machineHostName().trimmed();
    return host.isEmpty() ? QStringLiteral("localhost") : host;
}

// The set is checked and then the lock is released, so two threads can both run EnsureTable and
// Begin, and Begin tolerates a first row written meanwhile. When anything throws, the key is not
// added, so the next call tries again.
void Prepare(QSqlDatabase db) {
    const QString key = PreparedKey(db);
    {
        QMutexLocker locker(&preparedLock);
        if (prepared.contains(key))
            return;
    }
    OcorrenciasTable::EnsureTable(db);
    if (OcorrenciasTable::Last(db).id == 0)
        Begin(db);
    QMutexLocker locker(&preparedLock);
    prepared.insert(key);
}

// Clears both the table module's memory of created tables and this module's prepared set.
void Forget() {
    OcorrenciasTable::ForgetEnsured();
    QMutexLocker locker(&preparedLock);
    prepared.clear();
}

// Inside the caller's transaction the row is written but committing is left to the caller;
// otherwise the row is committed here before returning.
OcorrenciaRow Append(QSqlDatabase db, const QString& act, const QString& detail,
                     const QString& user) {
    RequireTable(db);
    if (TransactionState::IsActive(db.connectionName()))
        return AppendLocked(db, act, detail, user, QString());
    TTransaction transaction(db);
    const OcorrenciaRow row = AppendLocked(db, act, detail, user, QString());
    transaction.Commit();
    return row;
}

// The user is read at the moment of the call, so a later SetUser does not affect rows already
// written.
OcorrenciaRow Append(QSqlDatabase db, const QString& act, const QString& detail) {
    return Append(db, act, detail, User());
}

OcorrenciaRow Record(const QString& act, const QString& detail) {
    return Append(TConnection::New()->GetConnection(), act, detail);
}

// The optional holds a transaction only when none was open, and it is committed only in that case.
// The old rows are deleted while the head's lock is still held.
OcorrenciaRow StartNewChain(QSqlDatabase db, const QString& act, const QString& detail,
                            const QString& previousHead) {
    RequireTable(db);
    std::optional<TTransaction> own;
    if (!TransactionState::IsActive(db.connectionName()))
        own.emplace(db);
    const OcorrenciasTable::Head head = OcorrenciasTable::LockHead(db);
    const QString previous = !previousHead.isEmpty() ? previousHead
                             : head.hash.isEmpty()   ? Origin()
                                                     : head.hash;
    OcorrenciasTable::DeleteAll(db);
    // With detail "x" and previous hash H, the stored detail reads "x; registro anterior: último
    // hash H".
    QString named = QStringLiteral("registro anterior: último hash ") + previous;
    if (!detail.isEmpty())
        named = detail + QStringLiteral("; ") + named;
    // The chain numbers its acts from 1 again; the lock above still holds the database.
    OcorrenciaRow row;
    row.id = 1;
    row.anterior = previous;
    row.momento = head.now;
    row.computador = ThisComputer();
    row.usuario = User();
    row.ato = act;
    row.detalhe = named.left(DetailLimit);
    row.hash = HashOf(row);
    OcorrenciasTable::Insert(db, row);
    if (own)
        own->Commit();
    return row;
}

// Each row is checked in order for its ID, its link to the previous row and its own hash, and the
// check stops at the first break. Rows 1, 2, 4 give brokenAt 3, "falta"; rows 1, 2, 2 give
// brokenAt 2, "fora de ordem". The first row's anterior is never checked, so a chain that follows
// an archived head still passes. An empty list is intact, with an empty head.
Check Verify(const QList<OcorrenciaRow>& rows) {
    Check check;
    check.rows = rows;
    if (!rows.isEmpty())
        check.head = rows.last().hash;
    for (int i = 0; i < rows.size(); ++i) {
        const OcorrenciaRow& row = rows.at(i);
        const qint64 expectedId = i == 0 ? 1 : rows.at(i - 1).id + 1;
        if (row.id > expectedId) {
            check.brokenAt = expectedId;
            check.problem =
                QStringLiteral("O ato nº %1 falta no registro: foi apagado.").arg(expectedId);
            return check;
        }
        if (row.id < expectedId) {
            check.brokenAt = row.id;
            check.problem = QStringLiteral("O ato nº %1 está fora de ordem.").arg(row.id);
            return check;
        }
        if (i > 0 && row.anterior != rows.at(i - 1).hash) {
            check.brokenAt = row.id;
            check.problem = QStringLiteral("O ato nº %1 não segue o ato anterior: foi inserido, "
                                           "ou o anterior foi alterado.")
                                .arg(row.id);
            return check;
        }
        if (row.hash != HashOf(row)) {
            check.brokenAt = row.id;
            check.problem =
                QStringLiteral("O ato nº %1 foi alterado depois de gravado.").arg(row.id);
            return check;
        }
    }
    return check;
}

// A database without the table reads as an intact empty record.
Check Verify(QSqlDatabase db) {
    if (!OcorrenciasTable::Exists(db))
        return Verify(QList<OcorrenciaRow>());
    return Verify(OcorrenciasTable::All(db));
}

// Rows appear in the given order. With no rows, the footer has "Atos: 0" and an empty last hash.
QByteArray AsText(const QList<OcorrenciaRow>& rows) {
    QString text = QStringLiteral("REGISTRO DE OCORRÊNCIAS\r\n");
    text += QStringLiteral("nº;momento (UTC);computador;usuário;ato;detalhe;anterior;hash\r\n");
    for (const OcorrenciaRow& row : rows)
        text += QStringList{QString::number(row.id),
                            row.momento,
                            row.computador,
                            row.usuario,
                            row.ato,
                            row.detalhe,
                            row.anterior,
                            row.hash}
                    .join(QLatin1Char(';')) +
                QStringLiteral("\r\n");
    text += QStringLiteral("Atos: %1\r\nÚltimo hash: %2\r\n")
                .arg(rows.size())
                .arg(rows.isEmpty() ? QString() : rows.last().hash);
    return text.toUtf8();
}

// Finds the last start. At index 5 the anchor is rows[4].hash with 5 acts; at index 0 it is the
// start row's own anterior with 0 acts. With no start, it is the last hash and the row count; with
// no rows, an empty head and 0.
Anchor AtStart(const QList<OcorrenciaRow>& rows) {
    for (int i = static_cast<int>(rows.size()) - 1; i >= 0; --i)
        if (rows.at(i).ato == Act::EleicaoIniciada)
            return i == 0 ? Anchor{rows.at(i).anterior, 0} : Anchor{rows.at(i - 1).hash, i};
    return rows.isEmpty() ? Anchor() : Anchor{rows.last().hash, rows.size()};
}

// A close at index 7 gives its own hash and 8 acts.
Anchor AtClose(const QList<OcorrenciaRow>& rows) {
    const int close = LastCloseIndex(rows);
    if (close >= 0)
        return Anchor{rows.at(close).hash, close + 1};
    return rows.isEmpty() ? Anchor() : Anchor{rows.last().hash, rows.size()};
}

// The act name must match exactly, including its accent and case.
int LastCloseIndex(const QList<OcorrenciaRow>& rows) {
    for (int i = static_cast<int>(rows.size()) - 1; i >= 0; --i)
        if (rows.at(i).ato == Act::EleicaoEncerrada)
            return i;
    return -1;
}

} // namespace ActRecord
