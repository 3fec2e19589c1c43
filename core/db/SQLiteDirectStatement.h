#pragma once

#include <QByteArray>
#include <QList>
#include <QSqlDatabase>
#include <QSqlField>
#include <QSqlRecord>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// One statement prepared through SQLite's own interface on the handle of an open Qt connection,
// run many times: each text is bound as the UTF-8 the file stores, written into a buffer that is
// kept from one run to the next, where Qt's driver wraps, copies and converts every value. Values
// are bound and read as Qt's SQLite driver binds and reads them, so a row reads the same whichever
// way it came. It must go before the connection closes.
class TSQLiteDirectStatement {
public:
    // Null where the connection is not an open SQLite one, or the text holds more than one
    // statement (left to Qt's driver, which refuses it with its own error). Errors of the
    // preparing are QuorvixError with the engine's text, worded as Qt's driver words it.
    static std::unique_ptr<TSQLiteDirectStatement> Prepare(const QSqlDatabase& db,
                                                           const QString& sql);
    ~TSQLiteDirectStatement();
    TSQLiteDirectStatement(const TSQLiteDirectStatement&) = delete;
    TSQLiteDirectStatement& operator=(const TSQLiteDirectStatement&) = delete;

    int ParameterCount() const { return int(buffers_.size()); }
    // `position` counts from 1, as the engine's placeholders do. A null text binds NULL.
    void BindText(int position, QStringView text, bool isNull = false);
    // False, with nothing bound, for a value of a type Qt's driver would bind some other way
    // (dates, times): the caller then runs the statement through Qt.
    bool Bind(int position, const QVariant& value);

    // Runs the statement once (Step, then Reset) and makes it ready for the next values; false
    // with Error() when the engine refused it.
    bool Run();

    // Row by row: Step() until it stops giving rows, then Reset() (which also lets go of the
    // file's read lock). After Failed, Error() holds the engine's text as Qt's driver words it.
    enum class StepResult { Row, Done, Failed };
    StepResult Step();
    void Reset();
    int ColumnCount() const;
    // The columns as Qt's driver describes them: each its declared type, or, for an expression,
    // the type of the first row's value (unknown without a row); `types` their type IDs. Kept
    // from one run to the next while the first row's values keep their types.
    struct Columns {
        QSqlRecord record;
        QList<int> types;
    };
    const Columns& Describe(bool hasRow);
    QVariant Value(int column) const;
    int Changes() const;
    qint64 LastInsertRowId() const;

    QString Error() const { return error_; }

private:
    TSQLiteDirectStatement(sqlite3* connection, sqlite3_stmt* statement, int parameters);
    void CheckPosition(int position) const;
    void BindUtf8(int position, QStringView text);

    sqlite3* connection_;
    sqlite3_stmt* statement_;
    std::vector<QByteArray> buffers_; // one per placeholder, reused
    Columns columns_;
    std::vector<int> describedFrom_; // each column's stored type when columns_ was made
    QString error_;
};
