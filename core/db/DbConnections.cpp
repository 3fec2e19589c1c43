#include "core/db/DbConnections.h"

#include "core/Errors.h"
#include "core/LibMessages.h"
#include "core/db/ConnectionSetup.h"
#include "core/db/DbEngine.h"
#include "core/db/SQLiteDirectStatement.h"
#include "core/db/SchemaIndexes.h"
#include "core/db/TransactionState.h"
#include "core/platform/FileIdentity.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <memory>

namespace {

// Statements kept prepared per connection; the programs run a few dozen distinct ones.
constexpr int PreparedLimit = 64;

// A MariaDB session left unused this long is pinged before it is handed out again: a restart or
// the server's idle timeout may have ended it, and only reads are sent again after a loss.
// Booths and release stations poll more often than this and never pay for the ping.
constexpr qint64 IdlePingMs = 30000;

// Client and server codes for a session the server no longer has: gone away, lost during the
// query, lost (extended), killed, idle timeout, shutting down.
const QStringList LostSessionCodes{QStringLiteral("2006"), QStringLiteral("2013"),
                                   QStringLiteral("2055"), QStringLiteral("1927"),
                                   QStringLiteral("4031"), QStringLiteral("1053")};

struct AppliedSettings {
    QString driver;
    DatabaseSettings settings;
    QString folder; // SQLite: a relative name means another file from another working folder

    bool Matches(const QString& otherDriver, const DatabaseSettings& other,
                 const QString& otherFolder) const {
        return !driver.isEmpty() && driver == otherDriver && settings.database == other.database &&
               folder == otherFolder && settings.host == other.host &&
               settings.port == other.port && settings.user == other.user &&
               settings.password == other.password;
    }
};

struct Slot {
    QString name;
    QStringList parameters;
    // What the open connection was made with; empty driver: nothing applied.
    AppliedSettings applied;
    QHash<QString, QSqlQuery> prepared;
    // SQLite: the same statements through the engine's own interface; null where it cannot take
    // one, so the statement goes through Qt.
    QHash<QString, std::shared_ptr<TSQLiteDirectStatement>> direct;
    QString file;       // SQLite: which file the path led to when the connection was opened
    QElapsedTimer used; // since the connection was last handed out
};

int ThreadOrdinal() {
    static std::atomic<int> next{0};
    thread_local const int ordinal = ++next;
    return ordinal;
}

Slot& SlotOf(ConnectionRole role) {
    thread_local Slot record;
    thread_local Slot form;
    Slot& slot = role == ConnectionRole::Record ? record : form;
    if (slot.name.isEmpty()) {
        slot.name = (role == ConnectionRole::Record ? QStringLiteral("quorvix-record-")
                                                    : QStringLiteral("quorvix-form-")) +
                    QString::number(ThreadOrdinal());
    }
    return slot;
}

QSqlDatabase HandleFor(const QString& name, const QString& driver) {
    if (QSqlDatabase::contains(name)) {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.driverName() == driver)
            return db;
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }
    return QSqlDatabase::addDatabase(driver, name);
}

bool Answers(QSqlDatabase& db) {
    QSqlQuery ping(db);
    return ping.exec(QStringLiteral("SELECT 1")) && ping.next();
}

void Exec(QSqlDatabase& db, const QString& statement) {
    QSqlQuery query(db);
    if (!query.exec(statement))
        throw QuorvixError(query.lastError().text());
}

void PrepareSQLite(QSqlDatabase& db, const QStringList& parameters) {
    if (parameters.contains(DbConnections::ForeignKeysParameter))
        Exec(db, QStringLiteral("PRAGMA foreign_keys = ON"));
    // Files may live on a shared network folder: keep the rollback journal.
    QSqlQuery mode(db);
    if (mode.exec(QStringLiteral("PRAGMA journal_mode")) && mode.next() &&
        mode.value(0).toString().compare(QStringLiteral("wal"), Qt::CaseInsensitive) == 0) {
        mode.finish();
        Exec(db, QStringLiteral("PRAGMA journal_mode = DELETE"));
    }
}

void ForgetStatements(Slot& slot) {
    slot.prepared.clear();
    slot.direct.clear();
}

Slot* ManagedSlot(const QString& connectionName) {
    for (ConnectionRole role : {ConnectionRole::Record, ConnectionRole::Form}) {
        Slot& slot = SlotOf(role);
        if (slot.name == connectionName)
            return &slot;
    }
    return nullptr;
}

// Closing a connection ends its transaction: the transaction's owner must not commit.
void Close(QSqlDatabase& db) {
    // Prepared statements belong to the session that is closing; SQLite closes no file that
    // still has one.
    if (Slot* slot = ManagedSlot(db.connectionName()))
        ForgetStatements(*slot);
    // A failed ping may already have marked it closed: check the transaction regardless.
    if (TransactionState::IsActive(db.connectionName()))
        TransactionState::MarkLost(db.connectionName());
    db.close();
}

void Open(QSqlDatabase& db, const Slot& slot, bool sqlite) {
    if (!db.open())
        throw QuorvixError(db.lastError().text());
    if (sqlite)
        PrepareSQLite(db, slot.parameters);
    else if (!Answers(db))
        throw QuorvixError(LibMessages::ms_not_connected);
    SchemaIndexes::Ensure(db);
}

} // namespace

namespace DbConnections {

QString ConnectionName(ConnectionRole role) {
    return SlotOf(role).name;
}

QStringList Parameters(ConnectionRole role) {
    return SlotOf(role).parameters;
}

void EnsureSQLiteParameters(ConnectionRole role) {
    Slot& slot = SlotOf(role);
    for (const QString& parameter : {ForeignKeysParameter, CodepageParameter}) {
        if (!slot.parameters.contains(parameter))
            slot.parameters << parameter;
    }
}

QSqlDatabase Apply(ConnectionRole role, const DatabaseSettings& settings) {
    Slot& slot = SlotOf(role);
    const QString driver = ConnectionSetup::DriverName(settings);
    const bool sqlite = !settings.IsMariaDB();
    if (sqlite)
        EnsureSQLiteParameters(role);
    else
        slot.parameters.clear();
    const QString folder = !sqlite                     ? QString()
                           : settings.folder.isEmpty() ? QDir::currentPath()
                                                       : settings.folder;
    // A connection to the other engine is about to be replaced: SQLite closes no file that still
    // has a statement.
    if (slot.applied.driver != driver)
        ForgetStatements(slot);
    QSqlDatabase db = HandleFor(slot.name, driver);
    if (db.isOpen() && slot.applied.Matches(driver, settings, folder)) {
        // A database file replaced under the same name (a backup put in its place, a new empty
        // database) would otherwise be served from the old, deleted file until the program ends.
        const bool sameFile = !sqlite || FileIdentity::Of(db.databaseName()) == slot.file;
        const bool recent = slot.used.isValid() && slot.used.elapsed() < IdlePingMs;
        if (sameFile && (sqlite || recent || Answers(db))) {
            slot.used.start();
            return db;
        }
        if (sameFile) {
            // The server dropped the connection (restart, timeout): one new attempt.
            Close(db);
            if (!db.open() || !Answers(db))
                throw QuorvixError(LibMessages::ms_not_connected);
            slot.used.start();
            return db;
        }
    }

    const QString target = ConnectionSetup::Target(settings);
    const QString file = sqlite ? FileIdentity::Of(target) : QString();
    Close(db);
    slot.applied = AppliedSettings();
    ConnectionSetup::Configure(db, settings);
    Open(db, slot, sqlite);
    slot.applied = AppliedSettings{driver, settings, folder};
    slot.used.start();
    // Read before opening: a file replaced in between is noticed at the next request.
    slot.file = file;
    return db;
}

QSqlDatabase Held(ConnectionRole role) {
    Slot& slot = SlotOf(role);
    if (slot.applied.driver.isEmpty() || !TransactionState::IsActive(slot.name) ||
        TransactionState::IsLost(slot.name) || !QSqlDatabase::contains(slot.name))
        return QSqlDatabase();
    QSqlDatabase db = QSqlDatabase::database(slot.name, false);
    if (!db.isOpen())
        return QSqlDatabase();
    slot.used.start();
    return db;
}

QSqlQuery* Prepared(const QSqlDatabase& db, const QString& statement) {
    Slot* slot = ManagedSlot(db.connectionName());
    if (!slot || !db.isOpen())
        return nullptr;
    auto found = slot->prepared.find(statement);
    if (found != slot->prepared.end())
        return &found.value();
    if (slot->prepared.size() >= PreparedLimit)
        slot->prepared.clear();
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(statement)) {
        // Left to the caller's own preparing, which meets the same loss and may reconnect.
        if (IsSessionLost(db, query.lastError()))
            return nullptr;
        throw QuorvixError(query.lastError().text());
    }
    return &slot->prepared.insert(statement, query).value();
}

TSQLiteDirectStatement* PreparedDirect(const QSqlDatabase& db, const QString& statement) {
    Slot* slot = ManagedSlot(db.connectionName());
    if (!slot || slot->applied.driver != QLatin1String("QSQLITE") || !db.isOpen())
        return nullptr;
    // Qt closes its connections as the application object goes, before this thread's slots
    // are destroyed: the statements go first (routines run last registered, first run).
    static const bool forgottenAtTheEnd = [] {
        qAddPostRoutine([] {
            for (ConnectionRole role : {ConnectionRole::Record, ConnectionRole::Form})
                ForgetStatements(SlotOf(role));
        });
        return true;
    }();
    Q_UNUSED(forgottenAtTheEnd);
    auto found = slot->direct.constFind(statement);
    if (found != slot->direct.constEnd())
        return found.value().get();
    if (slot->direct.size() >= PreparedLimit)
        slot->direct.clear();
    std::shared_ptr<TSQLiteDirectStatement> prepared =
        TSQLiteDirectStatement::Prepare(db, statement);
    return slot->direct.insert(statement, prepared).value().get();
}

bool IsSessionLost(const QSqlDatabase& db, const QSqlError& error) {
    return !DbDialect::IsSQLite(db) && LostSessionCodes.contains(error.nativeErrorCode());
}

void Drop(QSqlDatabase db) {
    Close(db);
}

bool Reconnect(QSqlDatabase db) {
    Close(db);
    return db.open() && Answers(db);
}

void NoteFailure(const QString& connectionName) {
    // A statement the engine refused may have left its prepared form unusable.
    if (Slot* slot = ManagedSlot(connectionName))
        ForgetStatements(*slot);
}

QSqlDatabase Current(ConnectionRole role) {
    const QString name = SlotOf(role).name;
    if (QSqlDatabase::contains(name))
        return QSqlDatabase::database(name, false);
    return QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
}

void Disconnect(ConnectionRole role) {
    Slot& slot = SlotOf(role);
    if (!QSqlDatabase::contains(slot.name))
        return;
    QSqlDatabase db = QSqlDatabase::database(slot.name, false);
    Close(db);
    slot.applied = AppliedSettings();
}

void ReleaseThisThread() {
    for (ConnectionRole role : {ConnectionRole::Record, ConnectionRole::Form}) {
        Slot& slot = SlotOf(role);
        if (!QSqlDatabase::contains(slot.name))
            continue;
        {
            QSqlDatabase db = QSqlDatabase::database(slot.name, false);
            Close(db);
        }
        QSqlDatabase::removeDatabase(slot.name);
        slot.applied = AppliedSettings();
    }
}

} // namespace DbConnections
