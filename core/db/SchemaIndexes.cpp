#include "core/db/SchemaIndexes.h"

#include "core/db/DbDialect.h"

#include <QMutex>
#include <QSet>
#include <QSqlQuery>
#include <QVariant>

namespace {

struct Index {
    QString table;
    QString name;
    QString sqliteColumns; // LIKE ignores case on SQLite: only a NOCASE index serves it
    QString mariaDbColumns;
};

const Index Indexes[] = {
    {QStringLiteral("eleitores"), QStringLiteral("eleitores_votou"),
     QStringLiteral("VOTOU COLLATE NOCASE"), QStringLiteral("VOTOU")},
    {QStringLiteral("eleitores"), QStringLiteral("eleitores_ra"),
     QStringLiteral("RA COLLATE NOCASE"), QStringLiteral("RA")},
    // Every vote asks whether the election runs; the events are two rows among the votes.
    {QStringLiteral("votacao"), QStringLiteral("votacao_situacao"), QStringLiteral("SITUACAO"),
     QStringLiteral("SITUACAO")},
};

QMutex doneLock;
QSet<QString>& Done() {
    static QSet<QString> done;
    return done;
}

QString DatabaseKey(const QSqlDatabase& db) {
    return db.driverName() + QChar(0) + db.hostName() + QChar(0) + QString::number(db.port()) +
           QChar(0) + db.databaseName();
}

bool Exists(QSqlDatabase& db, bool sqlite, const Index& index) {
    QSqlQuery query(db);
    // Asked first: creating an index that exists would still wait for the table's locks.
    query.prepare(sqlite ? QStringLiteral("select count(*) from sqlite_master where type = "
                                          "'index' and name = ?")
                         : QStringLiteral("select count(*) from information_schema.statistics "
                                          "where table_schema = database() and table_name = ? "
                                          "and index_name = ?"));
    if (!sqlite)
        query.addBindValue(index.table);
    query.addBindValue(index.name);
    return query.exec() && query.next() && query.value(0).toInt() > 0;
}

} // namespace

namespace SchemaIndexes {

void Ensure(QSqlDatabase& db) {
    const QString key = DatabaseKey(db);
    {
        QMutexLocker locker(&doneLock);
        if (Done().contains(key))
            return;
    }
    const bool sqlite = DbDialect::IsSQLite(db);
    bool complete = true;
    for (const Index& index : Indexes) {
        if (Exists(db, sqlite, index))
            continue;
        QSqlQuery create(db);
        const bool made =
            create.exec(QStringLiteral("CREATE INDEX ") + index.name + QStringLiteral(" ON ") +
                        index.table + QStringLiteral(" (") +
                        (sqlite ? index.sqliteColumns : index.mariaDbColumns) + QLatin1Char(')'));
        complete = complete && made;
    }
    if (complete) {
        QMutexLocker locker(&doneLock);
        Done().insert(key);
    }
}

} // namespace SchemaIndexes
