/*
 * Opens its own QMYSQL connection, under its own connection name, to the given database on the
 * test server that the environment names. It keeps each prepared statement in a hash keyed by its
 * SQL text, so later calls with the same text reuse it. Callers fetch a statement with Prepare,
 * bind values on it and then Run it. Run counts the rows read or affected and finishes the query,
 * so the same statement can run again.
 */
#pragma once

#include "tests/support/TestDatabase.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <stdexcept>

// The engine alone on MariaDB: one client session of its own with the same statements,
// prepared once and kept.
class MariaDbFloor {
public:
    explicit MariaDbFloor(const QString& database,
                          const QString& name = QStringLiteral("quorvix-bench-floor"))
        : name_(name) {
        db_ = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name_);
        const TestMariaDBServer server = TestMariaDBServer::FromEnvironment();
        db_.setHostName(server.host);
        db_.setPort(server.port);
        db_.setUserName(server.user);
        db_.setPassword(server.password);
        db_.setDatabaseName(database);
        // CLIENT_FOUND_ROWS makes an update report the rows it matched rather than the rows it
        // changed, so an update that writes the same values still counts.
        db_.setConnectOptions(QStringLiteral("CLIENT_FOUND_ROWS=1"));
        if (!db_.open())
            throw std::runtime_error(db_.lastError().text().toStdString());
    }
    ~MariaDbFloor() {
        // Queries are dropped before the connection closes, and the handle is released before
        // removeDatabase, which Qt expects to find with no live copies of the connection.
        statements_.clear();
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
    }
    MariaDbFloor(const MariaDbFloor&) = delete;
    MariaDbFloor& operator=(const MariaDbFloor&) = delete;

    QSqlQuery& Prepare(const QString& sql) {
        auto found = statements_.find(sql);
        if (found != statements_.end())
            return found.value();
        QSqlQuery query(db_);
        query.setForwardOnly(true);
        // A failed prepare throws before anything is cached, so the next call with that text tries
        // to prepare again.
        if (!query.prepare(sql))
            throw std::runtime_error(query.lastError().text().toStdString());
        return statements_.insert(sql, query).value();
    }

    // Runs a prepared statement and reads every row; the number of rows (or of rows matched).
    int Run(QSqlQuery& query) {
        if (!query.exec())
            throw std::runtime_error(query.lastError().text().toStdString());
        int rows = 0;
        if (query.isSelect()) {
            while (query.next())
                ++rows;
        } else {
            rows = query.numRowsAffected();
        }
        // finish releases the result set, so the kept statement can be executed again.
        query.finish();
        return rows;
    }

    QSqlDatabase& Db() { return db_; }

private:
    QString name_;
    QSqlDatabase db_;
    QHash<QString, QSqlQuery> statements_;
};
