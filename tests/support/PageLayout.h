#pragma once

#include <QString>
#include <QStringList>

// Where SQLite put each row inside the pages of a database file, read from the file's bytes.
// New and changed rows are written at the top of their page's free gap, so a leaf page whose
// cells do not lie in key order still shows the order in which they were written; a rebuilt
// page lays them out in key order.
namespace PageLayout {

struct Report {
    int leafPages = 0;
    // "página N: ..." for every leaf page whose cell offsets are not monotonic in key order.
    QStringList outOfOrder;
};

// Walks the b-tree of `tree` (a table or an index of the file's schema) from its root page.
// Fails the running test when the file or the tree cannot be read.
Report Read(const QString& path, const QString& tree);

// The trees of `table` itself and of its indexes.
QStringList TreesOf(const QString& path, const QString& table);

// Every out-of-order leaf page of the tables and their indexes ("votacao página N: ..."),
// empty when all of them are in key order. Fails the running test when a table has no leaf
// page to look at.
QStringList OutOfKeyOrder(const QString& path,
                          const QStringList& tables = {QStringLiteral("votacao"),
                                                       QStringLiteral("eleitores")});

} // namespace PageLayout
