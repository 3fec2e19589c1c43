#include "core/db/SchemaIndexes.h"

#include "core/db/DbEngine.h"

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
    // The booth's poll compares exactly ("="): a NOCASE index, as earlier versions made, only
    // lets SQLite scan it, so that one is replaced.
    {QStringLiteral("eleitores"), QStringLiteral("eleitores_votou"), QStringLiteral("VOTOU"),
     QStringLiteral("VOTOU")},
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

enum class Found { Missing, Other, Same };

QString Definition(bool sqlite, const Index& index) {
    return QStringLiteral("CREATE INDEX ") + index.name + QStringLiteral(" ON ") + index.table +
           QStringLiteral(" (") + (sqlite ? index.sqliteColumns : index.mariaDbColumns) +
           QLatin1Char(')');
}

// Asked first: creating an index that exists would still wait for the table's locks.
Found Look(QSqlDatabase& db, bool sqlite, const Index& index) {
    QSqlQuery query(db);
    if (sqlite) {
        query.prepare(QStringLiteral("select sql from sqlite_master where type = 'index' and "
                                     "name = ?"));
        query.addBindValue(index.name);
        if (!query.exec() || !query.next())
            return Found::Missing;
        // SQLite keeps the statement as written; only the columns between the brackets count.
        const QString sql = query.value(0).toString().simplified();
        const QString columns = sql.mid(sql.indexOf(QLatin1Char('(')) + 1).chopped(1).trimmed();
        return columns.compare(index.sqliteColumns, Qt::CaseInsensitive) == 0 ? Found::Same
                                                                              : Found::Other;
    }
    query.prepare(QStringLiteral("select count(*) from information_schema.statistics where "
                                 "table_schema = database() and table_name = ? and "
                                 "index_name = ?"));
    query.addBindValue(index.table);
    query.addBindValue(index.name);
    return query.exec() && query.next() && query.value(0).toInt() > 0 ? Found::Same
                                                                      : Found::Missing;
}

// The old index goes and the new one comes in one transaction: a failure leaves the old one.
bool Replace(QSqlDatabase& db, const Index& index) {
    if (!db.transaction())
        return false;
    QSqlQuery query(db);
    if (query.exec(QStringLiteral("DROP INDEX ") + index.name) &&
        query.exec(Definition(true, index)) && db.commit())
        return true;
    db.rollback();
    return false;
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
        const Found found = Look(db, sqlite, index);
        if (found == Found::Same)
            continue;
        bool made = false;
        if (found == Found::Other) {
            made = Replace(db, index);
        } else {
            QSqlQuery create(db);
            made = create.exec(Definition(sqlite, index));
        }
        complete = complete && made;
    }
    if (complete) {
        QMutexLocker locker(&doneLock);
        Done().insert(key);
    }
}

} // namespace SchemaIndexes
