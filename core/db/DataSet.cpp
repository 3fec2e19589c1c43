/*
 * Holds every row of one statement in memory, read at once by FromQuery, with current_ as a cursor
 * into rows_. Value checks the row bounds and returns an invalid QVariant outside them, so
 * FieldByName and FieldValue give empty values at Eof. SortBy reorders rows_ in place and moves
 * the cursor back to the first row.
 */
#include "core/db/DataSet.h"

#include <QCollator>
#include <QSqlQuery>
#include <algorithm>

DataSet::DataSet(const QSqlRecord& columns, QVector<QSqlRecord> rows)
    : columns_(columns), rows_(std::move(rows)) {}

DataSet DataSet::FromQuery(QSqlQuery& query) {
    QVector<QSqlRecord> rows;
    while (query.next())
        rows.push_back(query.record());
    // The record is read after the loop, only for the column layout.
    return DataSet(query.record(), std::move(rows));
}

QStringList DataSet::FieldNames() const {
    QStringList names;
    for (int i = 0; i < columns_.count(); ++i)
        names << columns_.fieldName(i);
    return names;
}

int DataSet::FieldIndex(const QString& field) const {
    return columns_.indexOf(field);
}

QVariant DataSet::Value(int row, const QString& field) const {
    if (row < 0 || row >= RecordCount())
        return {};
    return rows_.at(row).value(field);
}

bool DataSet::Next() {
    // current_ stops at RecordCount. With 2 rows, Next goes 0→1 (true), then 1→2 (false), and
    // stays at 2 on later calls.
    if (current_ < RecordCount())
        ++current_;
    return !Eof();
}

QString DataSet::FieldByName(const QString& field) const {
    return FieldValue(field).toString();
}

QVariant DataSet::FieldValue(const QString& field) const {
    return Value(current_, field);
}

void DataSet::SortBy(const QString& field, bool ascending) {
    QCollator collator(QLocale(QLocale::Portuguese, QLocale::Brazil));
    collator.setNumericMode(true);
    // With numeric mode, "item2" sorts before "item10". The stable sort keeps the earlier order of
    // rows whose keys are equal.
    std::stable_sort(rows_.begin(), rows_.end(), [&](const QSqlRecord& a, const QSqlRecord& b) {
        const int order = collator.compare(a.value(field).toString(), b.value(field).toString());
        return ascending ? order < 0 : order > 0;
    });
    current_ = 0;
}
