/*
 * Checks four core helpers: the uppercase MD5 text from TFilesEDCrypt, the exact line forms and
 * length limit of the log that TFilesLogsUtils writes, that a failed log write throws QuorvixError
 * to the caller, and the compact date-time text from Clock. Some tests fix the current time
 * through Clock::SetNowForTests, and cleanup clears it after each test. The log tests run inside a
 * TempInstallation and read back a file named after the application title each test sets.
 */
#include "core/AppInfo.h"
#include "core/Clock.h"
#include "core/Errors.h"
#include "core/FilesEDCrypt.h"
#include "core/FilesLogsUtils.h"
#include "tests/support/TempInstallation.h"

#include <QFile>
#include <QtTest>

class TestCore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs after every test function, so a time fixed by logLineForms or gerarDataHora does not
    // carry into the tests that follow.
    void cleanup() { Clock::SetNowForTests({}); }

    // Each row pairs an input with its expected digest text, and a null QString serves as the
    // empty input.
    void encryptMd5_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("digest");
        // Bytes below 16 lose their leading zero: "" has three of them, "abc" one.
        QTest::newRow("empty") << QString() << QStringLiteral("D41D8CD98F0B24E980998ECF8427E");
        QTest::newRow("abc") << QStringLiteral("abc")
                             << QStringLiteral("90150983CD24FB0D6963F7D28E17F72");
        QTest::newRow("admin") << QStringLiteral("admin")
                               << QStringLiteral("21232F297A57A5A743894AE4A801FC3");
        QTest::newRow("utf8 bytes, no conversion")
            << QStringLiteral("ção") << QStringLiteral("28452896DC8896B5EC91899A8FC4143");
    }

    void encryptMd5() {
        QFETCH(QString, text);
        QFETCH(QString, digest);
        const QString result = TFilesEDCrypt::New()->EncryptMD5(text);
        QCOMPARE(result, digest);
        // Checks the uppercase rule on its own, apart from how the expected rows happen to be
        // written.
        QCOMPARE(result, result.toUpper());
    }

    void logLineForms() {
        TempInstallation install;
        AppInfo::SetApplicationTitle(QStringLiteral("Tolvek"));
        // The fixed time makes every timestamp predictable, with the day first: 14 March 2024 at
        // 15:30:12 prints as "14/03/2024 - 15:30:12".
        Clock::SetNowForTests([] { return QDateTime(QDate(2024, 3, 14), QTime(15, 30, 12)); });

        // The five calls cover context plus message, message alone, an error object, two empty
        // strings, and a message with an embedded CR LF.
        TFilesLogsUtils::New()->WriteLog(QStringLiteral("Insert"), QStringLiteral("falhou"));
        TFilesLogsUtils::New()->WriteLog(QStringLiteral("só a mensagem"));
        TFilesLogsUtils::New()->WriteLog(QuorvixError(QStringLiteral("erro do objeto")));
        TFilesLogsUtils::New()->WriteLog(QString(), QString());
        TFilesLogsUtils::New()->WriteLog(QStringLiteral("Read"), QStringLiteral("a\r\nb"));

        QFile log(install.FilePath(QStringLiteral("Tolvek.log")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        // Every line ends in CR LF. An empty context still prints its "[  ]" bracket, while the
        // message-only forms have no context bracket, and the CR LF inside a message is written
        // unchanged.
        QCOMPARE(QString::fromUtf8(log.readAll()),
                 QStringLiteral("[ 14/03/2024 - 15:30:12 ] [ Insert ] [ -> falhou <- ]\r\n"
                                "[ 14/03/2024 - 15:30:12 ] [ -> só a mensagem <- ]\r\n"
                                "[ 14/03/2024 - 15:30:12 ] [ -> erro do objeto <- ]\r\n"
                                "[ 14/03/2024 - 15:30:12 ] [  ] [ ->  <- ]\r\n"
                                "[ 14/03/2024 - 15:30:12 ] [ Read ] [ -> a\r\nb <- ]\r\n"));
    }

    // A message of any length leaves one line of bounded length, that says what it left out.
    void logLinesKeepABoundedLength() {
        TempInstallation install;
        AppInfo::SetApplicationTitle(QStringLiteral("Tolvek"));
        // Each argument has 1,000,000 characters, and the marker's count of 998000 means 1,000,000
        // − 998,000 = 2,000 characters of a shortened argument are kept.
        const QString huge = QStringLiteral("x").repeated(1000000);
        TFilesLogsUtils::New()->WriteLog(huge, huge);
        TFilesLogsUtils::New()->WriteLog(huge);
        QFile log(install.FilePath(QStringLiteral("Tolvek.log")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        // Splitting on LF leaves the CR at the end of each line, which is why the check below
        // expects " <- ]\r".
        const QList<QByteArray> lines = log.readAll().split('\n');
        QCOMPARE(lines.size(), 3); // two lines and the empty rest after the last break
        for (const QByteArray& line : lines.mid(0, 2)) {
            QVERIFY2(line.size() < 4200, QByteArray::number(line.size()).constData());
            QVERIFY(line.contains("[... 998000 caracteres omitidos]"));
            QVERIFY(line.endsWith(" <- ]\r"));
        }
    }

    void logFailureReachesCaller() {
        TempInstallation install;
        AppInfo::SetApplicationTitle(QStringLiteral("Tolvek"));
        // A folder in the log file's place cannot be opened for appending.
        QVERIFY(QDir().mkdir(install.FilePath(QStringLiteral("Tolvek.log"))));
        // The failed append must reach the caller as a QuorvixError instead of passing silently.
        QVERIFY_THROWS_EXCEPTION(QuorvixError,
                                 TFilesLogsUtils::New()->WriteLog(QStringLiteral("x")));
    }

    void gerarDataHora() {
        Clock::SetNowForTests([] { return QDateTime(QDate(2023, 3, 7), QTime(9, 5, 59)); });
        // Day, month, year, hour and minute are zero-padded with no separators or seconds: 7 March
        // 2023 at 09:05:59 gives 07 03 2023 09 05, and the 59 seconds are dropped.
        QCOMPARE(Clock::GerarDataHora(), QStringLiteral("070320230905"));
    }
};

QTEST_GUILESS_MAIN(TestCore)
#include "tst_core.moc"
