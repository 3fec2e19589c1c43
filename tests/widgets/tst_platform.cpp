/*
 * Tests the platform helpers against the real system. Process ending by name pattern is tested
 * with renamed copies of /bin/sleep, and folder and document opening through QDesktopServices URL
 * handlers that record the URLs. Sound playback uses generated WAV files; the screen check and the
 * architecture text are fed chosen inputs. The test binary also works as a helper: started with
 * the end-processes switch and a pattern, main ends the matching processes and prints how many
 * instead of running the tests. This lets a copy named to match the pattern show that the process
 * killer never ends its caller.
 */
#include "core/platform/MachineInfo.h"
#include "core/platform/ProcessKiller.h"
#include "tests/support/TempInstallation.h"
#include "widgets/platform/DocumentOpener.h"
#include "widgets/platform/FolderOpener.h"
#include "widgets/platform/ScreenPresence.h"
#include "widgets/platform/SoundPlayer.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUrl>
#include <QtEndian>
#include <QtTest>

#include <unistd.h>

namespace {

// Run as "<copy of this test> --end-processes PATTERN", the test ends processes by a pattern
// that matches its own name, and prints how many it ended.
const char* const kEndProcessesSwitch = "--end-processes";

// A random hex suffix makes it unlikely that the name clashes with any other process on the
// machine.
QString UniqueName(const QString& prefix) {
    return prefix + QString::number(QRandomGenerator::global()->generate(), 16);
}

// Copies of /bin/sleep under names of the test's own, so a pattern reaches nothing else.
class Sleepers {
public:
    Sleepers() {
        // Readable by everyone: one sleeper runs as another user.
        QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                               QFileDevice::ExeOther | QFileDevice::ReadGroup |
                                               QFileDevice::ExeGroup);
    }
    // Kills and waits for each process this object started, so no sleeper outlives the test that
    // made it.
    ~Sleepers() {
        for (QProcess* process : processes_) {
            process->kill();
            process->waitForFinished();
            delete process;
        }
    }

    // Copies sleep once per name. Later calls with the same name reuse the copy, so several
    // processes can share one program name.
    QString Program(const QString& name) {
        const QString path = dir_.filePath(name);
        if (!QFile::exists(path))
            QFile::copy(QStringLiteral("/bin/sleep"), path);
        return path;
    }

    // Each sleeper waits 300 seconds, long enough to still be running when a test checks it. By
    // default it runs as the current effective user.
    QProcess* Start(const QString& name, uid_t user = ::geteuid()) {
        auto* process = new QProcess;
        processes_ << process;
        process->setProgram(Program(name));
        process->setArguments({QStringLiteral("300")});
        // For another user, the child drops its group and then its user before running the
        // program. The group has to go first, since after setuid it could no longer change it. If
        // either call fails, the child exits with 99.
        if (user != ::geteuid())
            process->setChildProcessModifier([user] {
                if (::setgid(user) != 0 || ::setuid(user) != 0)
                    ::_exit(99);
            });
        process->start();
        process->waitForStarted();
        return process;
    }

    QString Folder() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QList<QProcess*> processes_;
};

// Builds a PCM WAV with a 44-byte header followed by 800 sample bytes: mono, 8 bits at 8000
// samples per second, so 0.1 s of sound. The RIFF size 36 + 800 = 836 counts every byte after the
// first eight.
QByteArray WavFile() {
    const QByteArray samples(800, '\x80');
    QByteArray wav("RIFF");
    // Writes the value as four little-endian bytes and keeps the first size of them, so size 2
    // gives a 16-bit field.
    auto number = [&wav](quint32 value, int size) {
        char bytes[4];
        qToLittleEndian(value, bytes);
        wav.append(bytes, size);
    };
    number(36 + samples.size(), 4);
    wav.append("WAVEfmt ");
    number(16, 4);
    number(1, 2);    // PCM
    number(1, 2);    // mono
    number(8000, 4); // samples per second
    number(8000, 4); // bytes per second
    number(1, 2);    // block size
    number(8, 2);    // bits per sample
    wav.append("data");
    number(samples.size(), 4);
    return wav + samples;
}

// Registers itself as the QDesktopServices handler for one URL scheme while it exists, recording
// each URL it receives in urls. The handler slot is looked up by the name "open", so open must
// stay a slot with that name.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    explicit UrlCatcher(const QString& scheme) : scheme_(scheme) {
        QDesktopServices::setUrlHandler(scheme_, this, "open");
    }
    ~UrlCatcher() override { QDesktopServices::unsetUrlHandler(scheme_); }
    QList<QUrl> urls;
public Q_SLOTS:
    void open(const QUrl& url) { urls << url; }

private:
    QString scheme_;
};

} // namespace

class TestPlatform : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Three sleepers match the pattern, one has an unrelated name and one has the name after an
    // extra leading x.
    void processKillerEndsOnlyMatchingProcesses() {
        Sleepers sleepers;
        const QString name = UniqueName(QStringLiteral("qvxkill-"));
        QProcess* first = sleepers.Start(name + QStringLiteral("-a"));
        QProcess* second = sleepers.Start(name + QStringLiteral("-a"));
        QProcess* third = sleepers.Start(name + QStringLiteral("-b"));
        QProcess* other = sleepers.Start(UniqueName(QStringLiteral("qvxkeep-")));
        // A prefix of the pattern is no match: the whole name must match.
        QProcess* longer = sleepers.Start(QStringLiteral("x") + name + QStringLiteral("-a"));
        for (QProcess* process : {first, second, third, other, longer})
            QCOMPARE(process->state(), QProcess::Running);
        // Counting ends nothing; the same three are ended by the next call.
        QCOMPARE(ProcessKiller::CountProcessesByName(name + QStringLiteral("*")), 3);

        // Returns how many were ended: the two -a copies and the -b copy.
        QCOMPARE(ProcessKiller::EndProcessesByName(name + QStringLiteral("*"), true), 3);
        // Ended, even where nobody has collected them yet.
        QCOMPARE(ProcessKiller::CountProcessesByName(name + QStringLiteral("*")), 0);

        // A sleeper ended by a signal reports CrashExit through QProcess.
        for (QProcess* process : {first, second, third}) {
            QVERIFY(process->waitForFinished(60000));
            QCOMPARE(process->exitStatus(), QProcess::CrashExit);
        }
        QCOMPARE(other->state(), QProcess::Running);
        QCOMPARE(longer->state(), QProcess::Running);
        // A second call finds nothing left to end and returns 0.
        QCOMPARE(ProcessKiller::EndProcessesByName(name + QStringLiteral("*"), true), 0);
    }

    // Needs root because the child has to switch to uid 65534 before running.
    void processKillerSparesOtherUsers() {
        if (::geteuid() != 0)
            QSKIP("Starting a process as another user needs root");
        Sleepers sleepers;
        const QString name = UniqueName(QStringLiteral("qvxkill-"));
        const uid_t nobody = 65534;
        QProcess* foreign = sleepers.Start(name, nobody);
        QProcess* mine = sleepers.Start(name);
        QCOMPARE(foreign->state(), QProcess::Running);

        // Both sleepers have the same name, but only the one owned by the caller's user is ended.
        QCOMPARE(ProcessKiller::EndProcessesByName(name, true), 1);

        QVERIFY(mine->waitForFinished(60000));
        QCOMPARE(foreign->state(), QProcess::Running);
    }

    // A copy of this test, named to match the pattern, ends its fellows and lives on.
    void processKillerNeverEndsItsCaller() {
        Sleepers sleepers;
        const QString name = UniqueName(QStringLiteral("qvxkill-"));
        QProcess* sleeper = sleepers.Start(name + QStringLiteral("-sono"));
        // The copy sits beside the sleeper and is named name-eu, so the pattern name* matches both
        // the copy and the sleeper.
        const QString caller =
            sleepers.Folder() + QStringLiteral("/") + name + QStringLiteral("-eu");
        QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), caller));

        QProcess self;
        // main sees argc 3 and the switch, so the copy only calls EndProcessesByName and prints
        // the result.
        self.start(caller, {QString::fromLatin1(kEndProcessesSwitch), name + QStringLiteral("*")});
        QVERIFY(self.waitForFinished(120000));

        QCOMPARE(self.exitStatus(), QProcess::NormalExit);
        QCOMPARE(self.exitCode(), 0);
        // 1 means the sleeper alone was ended and the copy did not count itself.
        QCOMPARE(self.readAllStandardOutput().trimmed(), QByteArray("1"));
        QVERIFY(sleeper->waitForFinished(60000));
    }

    // The expected URLs show that relative names resolve inside the installation folder and reach
    // the handler as absolute file URLs.
    void openFolder() {
        TempInstallation install;
        UrlCatcher files(QStringLiteral("file"));
        QVERIFY(QDir().mkdir(QStringLiteral("pasta com espaço")));

        // A name with spaces still reaches the handler as one local-file URL.
        QVERIFY(FolderOpener::OpenFolder(QStringLiteral("pasta com espaço")));
        QVERIFY(FolderOpener::OpenFolder(install.Path()));
        // A missing path and a plain file both return false and send nothing, so only two URLs are
        // recorded.
        QVERIFY(!FolderOpener::OpenFolder(QStringLiteral("nao-existe")));
        QFile(QStringLiteral("arquivo")).open(QIODevice::WriteOnly);
        QVERIFY(!FolderOpener::OpenFolder(QStringLiteral("arquivo")));

        QCOMPARE(
            files.urls,
            (QList<QUrl>{QUrl::fromLocalFile(install.FilePath(QStringLiteral("pasta com espaço"))),
                         QUrl::fromLocalFile(install.Path())}));
    }

    void openDocument() {
        TempInstallation install;
        UrlCatcher files(QStringLiteral("file"));
        UrlCatcher web(QStringLiteral("https"));
        QFile(QStringLiteral("leiame.pdf")).open(QIODevice::WriteOnly);
        // Without xdg-open the desktop services take the address, and the catchers see it.
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", install.Path().toUtf8());

        QVERIFY(DocumentOpener::OpenDocument(QStringLiteral("https://exemplo.com.br/manual.pdf")));
        QVERIFY(DocumentOpener::OpenDocument(QStringLiteral("leiame.pdf")));
        // A relative name with no such file returns false instead of being opened as an address,
        // and so does a blank name.
        QVERIFY(!DocumentOpener::OpenDocument(QStringLiteral("manual.pdf")));
        QVERIFY(!DocumentOpener::OpenDocument(QStringLiteral("  ")));
        qputenv("PATH", path);

        // The web address reaches its handler unchanged, while the existing local file becomes an
        // absolute file URL.
        QCOMPARE(web.urls, QList<QUrl>{QUrl(QStringLiteral("https://exemplo.com.br/manual.pdf"))});
        QCOMPARE(files.urls,
                 QList<QUrl>{QUrl::fromLocalFile(install.FilePath(QStringLiteral("leiame.pdf")))});
    }

    // The call returns at once whether or not an audio device plays the sound.
    void soundNeverWaits() {
        // Three files: a valid WAV, an empty one, and one cut to its first 60 bytes, which keeps
        // the 44-byte header and 16 samples.
        TempInstallation install;
        QFile wav(QStringLiteral("confirma.wav"));
        QVERIFY(wav.open(QIODevice::WriteOnly));
        wav.write(WavFile());
        wav.close();
        QFile(QStringLiteral("quebrado.wav")).open(QIODevice::WriteOnly);
        QFile cut(QStringLiteral("cortado.wav"));
        QVERIFY(cut.open(QIODevice::WriteOnly));
        cut.write(WavFile().left(60));
        cut.close();

        // A missing file and an empty one fall back to the default sound, while the cut file still
        // counts as a file.
        QCOMPARE(SoundPlayer::PlaySoundAsync(QStringLiteral("ausente.wav")),
                 SoundStarted::DefaultSound);
        QCOMPARE(SoundPlayer::PlaySoundAsync(QStringLiteral("confirma.wav")), SoundStarted::File);
        // Asking for the same file again while it may still be playing also returns at once.
        QCOMPARE(SoundPlayer::PlaySoundAsync(QStringLiteral("confirma.wav")), SoundStarted::File);
        QCOMPARE(SoundPlayer::PlaySoundAsync(QStringLiteral("quebrado.wav")),
                 SoundStarted::DefaultSound);
        QCOMPARE(SoundPlayer::PlaySoundAsync(QStringLiteral("cortado.wav")), SoundStarted::File);
        QCOMPARE(SoundPlayer::PlaySoundAsync(QStringLiteral("confirma.wav")), SoundStarted::File);
        // Delivers events posted by the calls before the test returns.
        QCoreApplication::processEvents();
    }

    // A replacement player receives the file name, and its result is returned as it is, even for a
    // missing file. An empty function puts the real player back, which falls back to the default
    // sound again.
    void soundCanBeReplacedInTests() {
        QStringList played;
        SoundPlayer::SetPlayerForTests([&played](const QString& file) {
            played << file;
            return SoundStarted::File;
        });
        const SoundStarted started = SoundPlayer::PlaySoundAsync(QStringLiteral("ausente.wav"));
        SoundPlayer::SetPlayerForTests({});

        QCOMPARE(started, SoundStarted::File);
        QCOMPARE(played, QStringList{QStringLiteral("ausente.wav")});
        QCOMPARE(SoundPlayer::PlaySoundAsync(QStringLiteral("ausente.wav")),
                 SoundStarted::DefaultSound);
    }

    // Each row gives the program arguments, the environment entries and whether a screen is
    // expected.
    void screenPresence_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("variables"); // NAME=value
        QTest::addColumn<bool>("available");
        const QStringList program{QStringLiteral("quorvix"), QStringLiteral("-clear")};
        QTest::newRow("X display") << program << QStringList{"DISPLAY=:0"} << true;
        QTest::newRow("Wayland display")
            << program << QStringList{"WAYLAND_DISPLAY=wayland-0"} << true;
        QTest::newRow("no display at all") << program << QStringList() << false;
        // Offscreen and minimal reach no screen even with DISPLAY set, and options after the colon
        // do not change that.
        QTest::newRow("offscreen, display present")
            << program << QStringList{"DISPLAY=:0", "QT_QPA_PLATFORM=offscreen"} << false;
        QTest::newRow("minimal with options")
            << program << QStringList{"DISPLAY=:0", "QT_QPA_PLATFORM=minimal:enable_fonts"}
            << false;
        // With xcb named explicitly, a Wayland display alone is not enough.
        QTest::newRow("xcb without X")
            << program << QStringList{"WAYLAND_DISPLAY=w", "QT_QPA_PLATFORM=xcb"} << false;
        // Wayland has no display here, but the xcb entry with DISPLAY is enough for true.
        QTest::newRow("wayland, then xcb")
            << program << QStringList{"DISPLAY=:0", "QT_QPA_PLATFORM=wayland;xcb"} << true;
        // The -platform argument outranks the environment, so DISPLAY does not help.
        QTest::newRow("-platform offscreen argument")
            << (program + QStringList{"-platform", "offscreen"}) << QStringList{"DISPLAY=:0"}
            << false;
        // linuxfb counts as available with no display variable at all.
        QTest::newRow("framebuffer console")
            << program << QStringList{"QT_QPA_PLATFORM=linuxfb"} << true;
    }

    // Whether a window reaches a screen, from what Qt itself reads to choose its platform.
    void screenPresence() {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, variables);
        QFETCH(bool, available);
        // Starts empty rather than from the system, so only the row's variables are seen.
        QProcessEnvironment environment;
        // section splits at the first =, so any later = stays in the value.
        for (const QString& variable : variables)
            environment.insert(variable.section(QLatin1Char('='), 0, 0),
                               variable.section(QLatin1Char('='), 1));
        QCOMPARE(ScreenPresence::Available(arguments, environment), available);
    }

    // The text pairs the word size with a short name: x86_64 and i386 become x64 and x86, and the
    // other rows keep the name given.
    void architectureText_data() {
        QTest::addColumn<QString>("cpu");
        QTest::addColumn<QString>("text");
        QTest::newRow("x86-64") << QStringLiteral("x86_64") << QStringLiteral("64 bits (x64)");
        QTest::newRow("x86") << QStringLiteral("i386") << QStringLiteral("32 bits (x86)");
        QTest::newRow("arm64") << QStringLiteral("arm64") << QStringLiteral("64 bits (arm64)");
        QTest::newRow("arm") << QStringLiteral("arm") << QStringLiteral("32 bits (arm)");
        QTest::newRow("riscv64") << QStringLiteral("riscv64")
                                 << QStringLiteral("64 bits (riscv64)");
        QTest::newRow("s390x") << QStringLiteral("s390x") << QStringLiteral("64 bits (s390x)");
    }

    void architectureText() {
        QFETCH(QString, cpu);
        QFETCH(QString, text);
        QCOMPARE(MachineInfo::ArchitectureText(cpu), text);
    }

    // The form without an argument uses the running CPU as QSysInfo reports it.
    void architectureOfThisMachine() {
        QCOMPARE(MachineInfo::ArchitectureText(),
                 MachineInfo::ArchitectureText(QSysInfo::currentCpuArchitecture()));
        if (QSysInfo::currentCpuArchitecture() == QLatin1String("x86_64"))
            QCOMPARE(MachineInfo::ArchitectureText(), QStringLiteral("64 bits (x64)"));
    }
};

// Qt Multimedia's sample loader may still hold a load when the process ends; full stacks let the
// suppressions in lsan.supp recognise those allocations.
extern "C" const char* __asan_default_options() {
    // Full unwinding on every allocation slows a run under AddressSanitizer but gives complete
    // stacks.
    return "fast_unwind_on_malloc=0";
}

// With exactly the switch and a pattern, the binary is the helper for
// processKillerNeverEndsItsCaller: it uses a QCoreApplication without a window system and exits 0
// after printing the count. Otherwise a QApplication is created for the test slots.
int main(int argc, char** argv) {
    if (argc == 3 && qstrcmp(argv[1], kEndProcessesSwitch) == 0) {
        QCoreApplication app(argc, argv);
        QTextStream(stdout) << ProcessKiller::EndProcessesByName(QString::fromLocal8Bit(argv[2]),
                                                                 true)
                            << Qt::endl;
        return 0;
    }
    QApplication app(argc, argv);
    TestPlatform test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_platform.moc"
