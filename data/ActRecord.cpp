#include "data/ActRecord.h"

#include "core/Errors.h"
#include "core/db/Connection.h"
#include "core/db/DbDialect.h"
#include "core/db/Transaction.h"
#include "core/db/TransactionState.h"

#include <QCryptographicHash>
#include <QMutex>
#include <QSysInfo>

namespace {

// The widest DETALHE the table holds; longer details are cut before hashing, so that the stored
// row is the hashed one.
constexpr int DetailLimit = 1000;
constexpr int ShortLength = 12;

QMutex userLock;
QString currentUser;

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

OcorrenciaRow AppendLocked(QSqlDatabase db, const QString& act, const QString& detail,
                           const QString& user, const QString& after) {
    const OcorrenciasTable::Head head = OcorrenciasTable::LockHead(db);
    OcorrenciaRow row;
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
    OcorrenciasTable::EnsureTable(db);
}

} // namespace

namespace ActRecord {

QString Origin() {
    return QString(64, QLatin1Char('0'));
}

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

QString ThisComputer() {
    const QString host = QSysInfo::machineHostName().trimmed();
    return host.isEmpty() ? QStringLiteral("localhost") : host;
}

void Prepare(QSqlDatabase db) {
    OcorrenciasTable::EnsureTable(db);
    if (OcorrenciasTable::Last(db).id != 0)
        return;
    try {
        TTransaction transaction(db);
        if (OcorrenciasTable::LockHead(db).id == 0)
            AppendLocked(db, Act::RegistroIniciado, QString(), QString(), QString());
        transaction.Commit();
    } catch (const std::exception&) {
        // Another computer began the record at the same moment: its first row stands.
        if (OcorrenciasTable::Last(db).id == 0)
            throw;
    }
}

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

OcorrenciaRow Append(QSqlDatabase db, const QString& act, const QString& detail) {
    return Append(db, act, detail, User());
}

OcorrenciaRow Record(const QString& act, const QString& detail) {
    return Append(TConnection::New()->GetConnection(), act, detail);
}

OcorrenciaRow StartNewChain(QSqlDatabase db, const QString& act, const QString& detail) {
    RequireTable(db);
    if (!TransactionState::IsActive(db.connectionName()))
        throw QuorvixError(QStringLiteral("Um novo registro de ocorrências só começa dentro de "
                                          "uma transação"));
    const OcorrenciasTable::Head head = OcorrenciasTable::LockHead(db);
    const QString previous = head.hash.isEmpty() ? Origin() : head.hash;
    OcorrenciasTable::DeleteAll(db);
    QString named = QStringLiteral("registro anterior: ") + QString::number(head.id) +
                    QStringLiteral(" atos, último hash ") + previous;
    if (!detail.isEmpty())
        named = detail + QStringLiteral("; ") + named;
    // The deleted rows' IDs start again at 1: the lock read above found the old head only.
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
    return row;
}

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

Check Verify(QSqlDatabase db) {
    if (!OcorrenciasTable::Exists(db))
        return Verify(QList<OcorrenciaRow>());
    return Verify(OcorrenciasTable::All(db));
}

int LastCloseIndex(const QList<OcorrenciaRow>& rows) {
    for (int i = static_cast<int>(rows.size()) - 1; i >= 0; --i)
        if (rows.at(i).ato == Act::EleicaoEncerrada)
            return i;
    return -1;
}

} // namespace ActRecord
