#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr qint64 kFileBytes = 2 * 1024 * 1024;

struct Reading {
    qint64 voters = -2;
    qint64 peakKilobytes = -1;
};

// Reads the file in a process of its own and reports the most memory that process held. The
// sanitizer keeps freed memory aside unless told not to, which would count as held.
Reading ReadInOwnProcess(const QString& path) {
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString asan = environment.value(QStringLiteral("ASAN_OPTIONS"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       asan + (asan.isEmpty() ? QString() : QStringLiteral(":")) +
                           QStringLiteral("quarantine_size_mb=0:detect_leaks=0"));
    probe.setProcessEnvironment(environment);
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    probe.start(QStringLiteral(QUORVIX_VOTERFILE_PROBE), {path});
    Reading reading;
    if (!probe.waitForFinished(240000) || probe.exitCode() != 0)
        return reading;
    const QByteArray output = probe.readAllStandardOutput().trimmed();
    const QList<QByteArray> parts = output.split(' ');
    if (parts.size() == 2) {
        reading.voters = parts[0].mid(7).toLongLong();
        reading.peakKilobytes = parts[1].mid(5).toLongLong();
    }
    return reading;
}

QByteArray Repeated(const QByteArray& head, const QByteArray& line) {
    QByteArray content = head;
    content.reserve(kFileBytes + line.size());
    while (content.size() < kFileBytes)
        content += line;
    return content;
}

} // namespace

class TestVoterFileMemory : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // What reading a two-line file takes: the program itself, measured once.
    void initTestCase() {
        QVERIFY(folder_.isValid());
        const QString small = folder_.filePath(QStringLiteral("pequeno.csv"));
        QFile file(small);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("SERIE;NOME;RA;DIGITO\n1A;ANA;1;7\n");
        file.close();
        baseline_ = ReadInOwnProcess(small);
        QCOMPARE(baseline_.voters, 1);
        QVERIFY(baseline_.peakKilobytes > 0);
    }

    void memoryStaysNearTheFileSize_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("accepted");
        const QByteArray title = "SERIE;NOME;RA;DIGITO\n";
        QTest::newRow("blank lines") << Repeated(title, "\n") << true;
        QTest::newRow("blank lines ending in CR") << Repeated(title, "\r") << true;
        QTest::newRow("lines of bare delimiters") << Repeated(title, ";;;;;;;;;;;;;;;\n") << true;
        QTest::newRow("one line of delimiters") << Repeated(title + "1A;A;1;7", ";") << true;
        QTest::newRow("blank lines, then a voter") << Repeated(title, "\n") + "1A;ANA;1;7\n"
                                                   << false;
        // Voters themselves cost what their records cost; their number is capped.
        QTest::newRow("voters, then blank lines")
            << Repeated(title + "1A;ANA;1;7\n2B;BETO;2;8\n", "\n") << true;
    }

    // Whatever the file holds, reading it takes a small multiple of its size: a file of blank
    // lines once took more than a hundred times its size.
    void memoryStaysNearTheFileSize() {
        QFETCH(QByteArray, content);
        QFETCH(bool, accepted);
        const QString large = folder_.filePath(QStringLiteral("grande.csv"));
        QFile file(large);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(content), content.size());
        file.close();

        const Reading reading = ReadInOwnProcess(large);

        QVERIFY(reading.peakKilobytes > 0);
        QCOMPARE(reading.voters > 0 || (reading.voters == 0 && accepted), accepted);
        const qint64 used = reading.peakKilobytes - baseline_.peakKilobytes;
        // Twenty times, as measured under the sanitizer, which pads every allocation.
        const qint64 allowed = 20 * content.size() / 1024;
        QVERIFY2(used <= allowed, qPrintable(QStringLiteral("%1 kB para um arquivo de %2 kB")
                                                 .arg(used)
                                                 .arg(content.size() / 1024)));
    }

private:
    QTemporaryDir folder_;
    Reading baseline_;
};

QTEST_MAIN(TestVoterFileMemory)
#include "tst_voterfilememory.moc"
