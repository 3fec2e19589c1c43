#pragma once

#include "core/db/DataSet.h"

#include <QString>
#include <QTemporaryDir>
#include <QVariantMap>
#include <memory>

// The election database a benchmark works on, in a fresh installation folder made under the
// given folder (its disk is the one measured), which becomes the working folder:
// - SQLite: "database.sqlite" copied from the shipped template;
// - MariaDB: a new database made from the shipped schema on the server named by
//   QUORVIX_TEST_MARIADB_HOST/PORT/USER/PASSWORD (the test server's variables), dropped at the
//   end.
// Either way "config/Tolvek.config" names it, so the programs' connections open it.
class BenchDatabase {
public:
    enum class Engine { SQLite, MariaDB };

    BenchDatabase(Engine engine, const QString& parentFolder);
    ~BenchDatabase();
    BenchDatabase(const BenchDatabase&) = delete;
    BenchDatabase& operator=(const BenchDatabase&) = delete;

    // Whether the MariaDB test server's variables are set.
    static bool MariaDBConfigured();
    // The folder of the built installation (void.sqlite, the MariaDB schema).
    static QString AppDir();

    bool IsReady() const { return problem_.isEmpty(); }
    QString Problem() const { return problem_; }
    Engine Kind() const { return engine_; }
    // The SQLite file's full path, or the MariaDB database's name.
    QString Name() const { return name_; }
    QString Folder() const { return folder_.path(); }

    // Statements on a connection of the benchmark's own, apart from the programs' connections.
    DataSet Select(const QString& sql, const QVariantMap& params = {});
    int Exec(const QString& sql, const QVariantMap& params = {});
    void Begin();
    void Commit();

    // The server settings from the environment.
    static QString Host();
    static int Port();
    static QString User();
    static QString Password();

private:
    void PrepareSQLite();
    void PrepareMariaDB();

    Engine engine_;
    QString previous_;
    QTemporaryDir folder_;
    QString name_;
    QString problem_;
    QString connection_;
    QString adminConnection_;
};
