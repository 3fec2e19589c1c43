/*
 * Checks how SQLite laid out the cells inside the leaf pages of a table or index, by reading the
 * database file's raw bytes. Column asks SQLite, on a read-only connection of its own, for root
 * pages and tree names from sqlite_master. Walker then descends the b-tree from that root,
 * counting leaves and listing each leaf whose cell offsets are neither strictly rising nor
 * strictly falling. Read fails the running test when the tree, the file or a page cannot be read,
 * and OutOfKeyOrder runs Read over every tree of each table.
 */
#include "tests/support/PageLayout.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QUuid>

namespace {

quint32 BigEndian(const QByteArray& bytes, qsizetype at, int size) {
    quint32 value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | quint8(bytes.at(at + i));
    return value;
}

// The schema's own view of the file, on a connection of its own.
QStringList Column(const QString& path, const QString& sql, const QString& name) {
    // A fresh UUID name keeps this connection apart from every other, the fixture's included, so
    // removing it disturbs none of them.
    const QString connection = QUuid::createUuid().toString();
    QStringList values;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery query(db);
            query.prepare(sql);
            query.bindValue(QStringLiteral(":NAME"), name);
            if (query.exec())
                while (query.next())
                    values << query.value(0).toString();
        }
        db.close();
    }
    // The inner block ends the handle's copy before removeDatabase is called.
    QSqlDatabase::removeDatabase(connection);
    return values;
}

class Walker {
public:
    explicit Walker(const QByteArray& file) : file_(file) {
        // The page size is the two bytes at offset 16 of the SQLite header. The value 1 stands for
        // 65536, which two bytes cannot hold.
        const quint32 size = BigEndian(file_, 16, 2);
        pageSize_ = size == 1 ? 65536 : int(size);
    }

    bool Walk(quint32 page, PageLayout::Report& report, int depth = 0) {
        // Page numbers start at 1. A page past the file's end, or nesting deeper than 20, makes
        // the tree unreadable instead of reading out of range or looping.
        if (page == 0 || depth > 20 || qsizetype(page) * pageSize_ > file_.size())
            return false;
        const qsizetype start = qsizetype(page - 1) * pageSize_;
        // Page 1 begins with the 100-byte file header.
        const qsizetype header = start + (page == 1 ? 100 : 0);
        const quint8 type = quint8(file_.at(header));
        // These are page types from the SQLite format: 0x0D and 0x0A are table and index leaves,
        // and 0x05 and 0x02 are their interior pages.
        const bool leaf = type == 0x0D || type == 0x0A;
        const bool interior = type == 0x05 || type == 0x02;
        if (!leaf && !interior)
            return false;
        const int cells = int(BigEndian(file_, header + 3, 2));
        const qsizetype pointers = header + (leaf ? 8 : 12);
        QList<quint32> offsets;
        for (int cell = 0; cell < cells; ++cell)
            offsets << BigEndian(file_, pointers + 2 * cell, 2);
        if (interior) {
            // Each interior cell starts with a 4-byte left child page number. The right-most
            // child, stored in the header at offset 8, is visited last.
            for (const quint32 offset : offsets)
                if (!Walk(BigEndian(file_, start + offset, 4), report, depth + 1))
                    return false;
            return Walk(BigEndian(file_, header + 8, 4), report, depth + 1);
        }
        ++report.leafPages;
        if (!Monotonic(offsets))
            report.outOfOrder << QStringLiteral("página %1: %2 células, deslocamentos %3")
                                     .arg(page)
                                     .arg(cells)
                                     .arg(Listed(offsets));
        return true;
    }

private:
    // The cells' pointer array is in key order; a rebuilt page has their content in that order
    // too, one after the other.
    static bool Monotonic(const QList<quint32>& offsets) {
        // Both flags start true, so zero or one cell counts as ordered. Offsets 300 200 100 keep
        // down true, while 100 300 200 clear both flags.
        bool down = true;
        bool up = true;
        for (qsizetype i = 1; i < offsets.size(); ++i) {
            down = down && offsets[i] < offsets[i - 1];
            up = up && offsets[i] > offsets[i - 1];
        }
        return down || up;
    }
    static QString Listed(const QList<quint32>& offsets) {
        QStringList texts;
        for (const quint32 offset : offsets)
            texts << QString::number(offset);
        return texts.join(QLatin1Char(' '));
    }

    QByteArray file_;
    int pageSize_ = 4096;
};

} // namespace

namespace PageLayout {

Report Read(const QString& path, const QString& tree) {
    Report report;
    const QStringList root =
        Column(path, QStringLiteral("select rootpage from sqlite_master where name = :NAME"), tree);
    if (root.size() != 1) {
        QTest::qFail(
            qPrintable(QStringLiteral("sem a árvore ") + tree + QStringLiteral(" em ") + path),
            __FILE__, __LINE__);
        return report;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        QTest::qFail(qPrintable(file.errorString()), __FILE__, __LINE__);
        return report;
    }
    // A non-numeric rootpage converts to 0, which Walk rejects.
    if (!Walker(file.readAll()).Walk(root.first().toUInt(), report))
        QTest::qFail(qPrintable(QStringLiteral("páginas ilegíveis da árvore ") + tree), __FILE__,
                     __LINE__);
    return report;
}

QStringList TreesOf(const QString& path, const QString& table) {
    return Column(path,
                  QStringLiteral("select name from sqlite_master where tbl_name = :NAME and "
                                 "rootpage > 0 order by name"),
                  table);
}

QStringList OutOfKeyOrder(const QString& path, const QStringList& tables) {
    QStringList found;
    for (const QString& table : tables) {
        const QStringList trees = TreesOf(path, table);
        if (trees.isEmpty())
            QTest::qFail(qPrintable(QStringLiteral("sem a tabela ") + table), __FILE__, __LINE__);
        for (const QString& tree : trees) {
            const Report report = Read(path, tree);
            for (const QString& page : report.outOfOrder)
                found << tree + QLatin1Char(' ') + page;
        }
    }
    return found;
}

} // namespace PageLayout
