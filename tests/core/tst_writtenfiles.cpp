/*
 * Checks two helpers for files the program writes. OwnerOnlyFiles replaces files and makes folders
 * with owner-only modes, and CsvText turns texts into semicolon-separated cells. A umask of 022
 * holds for the whole case, and the file tests check the octal mode each call leaves behind. They
 * also check the folder listing, so a leftover temporary file fails them too. Each CSV data row
 * goes through Cell alone and through Row after a plain first cell.
 */
#include "core/CsvText.h"
#include "core/OwnerOnlyFiles.h"
#include "tests/support/FileMode.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// True only when the file opens and every byte of content is written. The file gets the process
// umask, so under the 022 set in initTestCase it is 0644.
bool WriteFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// A file that cannot be opened, including a missing one, reads as an empty array.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Formats FileMode's result in base 8, so mode 0600 compares as "600".
QString Mode(const QString& path) {
    return QString::number(FileMode(path), 8);
}

} // namespace

class TestWrittenFiles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The usual umask, under which a file made without a mode of its own is readable by all.
    void initTestCase() { previousUmask_ = ::umask(022); }
    // Puts back the umask saved in initTestCase so the change does not outlive this test case.
    void cleanupTestCase() { ::umask(previousUmask_); }

    void replaceWritesANewFileOwnerOnly() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("qxa"));
        QString error;
        // The content has a CRLF ending and non-ASCII bytes and must read back byte for byte.
        QVERIFY2(OwnerOnlyFiles::Replace(path, "APURAÇÃO\r\n", &error), qPrintable(error));
        QCOMPARE(ReadFile(path), QByteArray("APURAÇÃO\r\n"));
        QCOMPARE(Mode(path), QStringLiteral("600"));
        // Only the target is in the folder, so Replace left no temporary file next to it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("qxa")});
    }

    // A file an older version left readable by all is replaced by one that is not.
    void replaceNarrowsAnOlderFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("apuracao.csv"));
        QVERIFY(WriteFile(path, "antigo"));
        // Under umask 022 a plain QFile write yields 0666 & ~022 = 0644, the mode Replace must
        // narrow.
        QCOMPARE(Mode(path), QStringLiteral("644"));
        QString error;
        QVERIFY2(OwnerOnlyFiles::Replace(path, "novo", &error), qPrintable(error));
        QCOMPARE(ReadFile(path), QByteArray("novo"));
        QCOMPARE(Mode(path), QStringLiteral("600"));
    }

    // A writer that gives up (a PDF that could not be drawn) leaves the old file, or nothing.
    void uncommittedWritingLeavesTheOldFile() {
        QTemporaryDir dir;
        const QString kept = dir.filePath(QStringLiteral("zeresima.pdf"));
        QVERIFY(WriteFile(kept, "velho"));
        const QString fresh = dir.filePath(QStringLiteral("apuracao.pdf"));
        // Each SaveFile is destroyed at the end of its iteration without being committed, once
        // over an existing file and once over a new path.
        for (const QString& path : {kept, fresh}) {
            OwnerOnlyFiles::SaveFile file(path);
            QString error;
            QVERIFY2(file.Open(&error), qPrintable(error));
            QCOMPARE(file.Device()->write("meio"), qint64(4));
        }
        QCOMPARE(ReadFile(kept), QByteArray("velho"));
        QVERIFY(!QFileInfo::exists(fresh));
        // The listing also proves that neither abandoned write left a temporary file behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"zeresima.pdf"});
    }

    void replaceInAMissingFolderFails() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("img/CHAPA.png"));
        QString error;
        // Replace does not create a missing parent folder: it fails, fills in the error and
        // creates no folder.
        QVERIFY(!OwnerOnlyFiles::Replace(path, "png", &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("img"))));
    }

    // Every folder made on the way is owner-only; MakeFolder narrows the one it was asked for,
    // MakeMissingFolders leaves a folder that was there as it was.
    void foldersOnTheWayAreOwnerOnly_data() {
        QTest::addColumn<bool>("narrow");
        QTest::newRow("MakeFolder") << true;
        QTest::newRow("MakeMissingFolders") << false;
    }
    void foldersOnTheWayAreOwnerOnly() {
        QFETCH(bool, narrow);
        QTemporaryDir dir;
        // The trailing slash still names folder c, and all three levels are missing beforehand.
        // Under umask 022 a plain mkdir would give 0755, so a 700 result shows the mode is set
        // explicitly.
        const QString deep = dir.filePath(QStringLiteral("a/b/c/"));
        QVERIFY(narrow ? OwnerOnlyFiles::MakeFolder(deep)
                       : OwnerOnlyFiles::MakeMissingFolders(deep));
        for (const char* folder : {"a", "a/b", "a/b/c"})
            QCOMPARE(Mode(dir.filePath(QString::fromLatin1(folder))), QStringLiteral("700"));

        const QString existing = dir.filePath(QStringLiteral("backup"));
        QVERIFY(QDir().mkdir(existing));
        QCOMPARE(Mode(existing), QStringLiteral("755"));
        // Both calls succeed on a folder that already exists, but only the MakeFolder row changes
        // its mode.
        QVERIFY(narrow ? OwnerOnlyFiles::MakeFolder(existing)
                       : OwnerOnlyFiles::MakeMissingFolders(existing));
        QCOMPARE(Mode(existing), narrow ? QStringLiteral("700") : QStringLiteral("755"));
    }

    void folderInAFilesPlaceIsRefused() {
        QTemporaryDir dir;
        // A regular file named backup stands where the folder would go. MakeFolder refuses it, and
        // MakeMissingFolders refuses a path that runs through it.
        QVERIFY(WriteFile(dir.filePath(QStringLiteral("backup")), "arquivo"));
        QVERIFY(!OwnerOnlyFiles::MakeFolder(dir.filePath(QStringLiteral("backup"))));
        QVERIFY(!OwnerOnlyFiles::MakeMissingFolders(dir.filePath(QStringLiteral("backup/x"))));
    }

    // Cells as a spreadsheet reads them back: what it would take for a formula starts with an
    // apostrophe; anything else, the program's own figures among them, is written as it is.
    void csvCells_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cell");
        // These rows show the rule: a leading =, +, -, @ or tab gets an apostrophe. A cell that
        // holds a semicolon, a double quote or a carriage return is also wrapped in quotes, with
        // each inner quote doubled.
        QTest::newRow("=") << QStringLiteral("=1+1") << QStringLiteral("'=1+1");
        QTest::newRow("= with ; and quotes")
            << QStringLiteral("=HYPERLINK(\"http://x\";\"ok\")")
            << QStringLiteral("\"'=HYPERLINK(\"\"http://x\"\";\"\"ok\"\")\"");
        QTest::newRow("+") << QStringLiteral("+55 11") << QStringLiteral("'+55 11");
        QTest::newRow("-") << QStringLiteral("-2+3") << QStringLiteral("'-2+3");
        QTest::newRow("- alone") << QStringLiteral("-") << QStringLiteral("'-");
        QTest::newRow("@") << QStringLiteral("@SUM(A1)") << QStringLiteral("'@SUM(A1)");
        QTest::newRow("tab") << QStringLiteral("\t=1") << QStringLiteral("'\t=1");
        QTest::newRow("carriage return") << QStringLiteral("\r=1") << QStringLiteral("\"'\r=1\"");
        // Text whose first character is none of those is left as it is. That covers a leading
        // space or apostrophe, an = further in, leading zeros and a decimal comma.
        QTest::newRow("class") << QStringLiteral("3º A") << QStringLiteral("3º A");
        QTest::newRow("= inside") << QStringLiteral("A=B") << QStringLiteral("A=B");
        QTest::newRow("space first") << QStringLiteral(" =1") << QStringLiteral(" =1");
        QTest::newRow("apostrophe first") << QStringLiteral("'x") << QStringLiteral("'x");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("slate number") << QStringLiteral("07") << QStringLiteral("07");
        QTest::newRow("percentage") << QStringLiteral("33,33") << QStringLiteral("33,33");
        QTest::newRow("; only quoted") << QStringLiteral("A;B") << QStringLiteral("\"A;B\"");
    }
    void csvCells() {
        QFETCH(QString, text);
        QFETCH(QString, cell);
        // Row joins its cells with a semicolon and ends with CRLF, so {"1A", "=1+1"} must give
        // 1A;'=1+1 and then CRLF.
        QCOMPARE(CsvText::Cell(text), cell);
        QCOMPARE(CsvText::Row({QStringLiteral("1A"), text}),
                 QStringLiteral("1A;") + cell + QStringLiteral("\r\n"));
    }

private:
    // Holds the umask found by initTestCase until cleanupTestCase puts it back.
    mode_t previousUmask_ = 022;
};

QTEST_GUILESS_MAIN(TestWrittenFiles)
#include "tst_writtenfiles.moc"
