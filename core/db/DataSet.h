#pragma once

#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class QSqlQuery;

// The rows of one statement, read to the end at once, with a current row.
// QSqlQuery::size() is -1 on SQLite: count here instead.
class DataSet {
public:
    DataSet() = default;
    DataSet(const QSqlRecord& columns, QVector<QSqlRecord> rows);

    // Reads every remaining row of an executed SELECT.
    static DataSet FromQuery(QSqlQuery& query);

    int RecordCount() const { return static_cast<int>(rows_.size()); }
    bool IsEmpty() const { return rows_.isEmpty(); }
    QStringList FieldNames() const;
    int FieldIndex(const QString& field) const;
    const QSqlRecord& Row(int row) const { return rows_.at(row); }
    QVariant Value(int row, const QString& field) const;

    // Cursor. A fresh or re-sorted dataset stands on its first row.
    void First() { current_ = 0; }
    bool Next();
    bool Eof() const { return current_ >= RecordCount(); }
    int CurrentRow() const { return current_; }
    void MoveTo(int row) { current_ = row; }

    // The current row's field as text; empty when there is no current row or no such field.
    QString FieldByName(const QString& field) const;
    QVariant FieldValue(const QString& field) const;

    // Orders the rows by one field, as text compares in the locale, numbers as numbers.
    void SortBy(const QString& field, bool ascending);

private:
    QSqlRecord columns_;
    QVector<QSqlRecord> rows_;
    int current_ = 0;
};
