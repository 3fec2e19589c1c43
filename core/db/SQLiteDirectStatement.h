#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QStringView>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// One statement prepared through SQLite's own interface on the handle of an open Qt connection,
// run many times: each text is bound as the UTF-8 the file stores, written into a buffer that is
// kept from one run to the next, where Qt's driver wraps, copies and converts every value. For
// the rows of a long insert. It must go before the connection closes.
class TSQLiteDirectStatement {
public:
    // Null where the connection is not an open SQLite one. Errors of the preparing are
    // QuorvixError with the engine's text.
    static std::unique_ptr<TSQLiteDirectStatement> Prepare(const QSqlDatabase& db,
                                                           const QString& sql);
    ~TSQLiteDirectStatement();
    TSQLiteDirectStatement(const TSQLiteDirectStatement&) = delete;
    TSQLiteDirectStatement& operator=(const TSQLiteDirectStatement&) = delete;

    // `position` counts from 1, as the engine's placeholders do. A null text binds NULL.
    void BindText(int position, QStringView text, bool isNull = false);
    // Runs the statement once and makes it ready for the next values; false with Error() when
    // the engine refused it.
    bool Run();
    QString Error() const { return error_; }

private:
    TSQLiteDirectStatement(sqlite3* connection, sqlite3_stmt* statement, int parameters);

    sqlite3* connection_;
    sqlite3_stmt* statement_;
    std::vector<QByteArray> buffers_; // one per placeholder, reused
    QString error_;
};
