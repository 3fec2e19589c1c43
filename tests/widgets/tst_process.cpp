/*
 * Tests the program launcher TProcsShellExecute and the command-line builder of ProgramStarter by
 * running real shell scripts written into a TempInstallation. Each test writes small executable
 * scripts with WriteProgram that leave a marker file behind. It starts them through the launcher,
 * then reads the marker, the messages caught by DialogRecorder and the log lines to see what
 * happened. Failed starts are expected to show exactly one message and write exactly one log line.
 * Refused empty input shows a message and writes no log. Tests that change PATH or install a URL
 * handler undo that once the call under test is done.
 */
#include "core/AppInfo.h"
#include "core/FilesLogsUtils.h"
#include "core/platform/ProgramStarter.h"
#include "core/process/PCUtils.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/ProgramRecorder.h"
#include "tests/support/TempInstallation.h"
#include "widgets/process/ProcsShellExecute.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

namespace {

// Expected texts of the plain message boxes: kNotExecuted for a program or folder that could not
// be started or opened, kParamVoid for an empty program name or process pattern.
const QString kNotExecuted = QStringLiteral("Comando não pode ser executado");
const QString kParamVoid = QStringLiteral("Parâmetros não podem ser vazios");

QString UniqueName(const QString& prefix) {
    // Appends a random 32-bit value in hex, so a generated value of 0x1a2b3c4d gives
    // "prefix1a2b3c4d". Such names do not collide with real programs on PATH or with earlier runs.
    return prefix + QString::number(QRandomGenerator::global()->generate(), 16);
}

// A small program: a shell script made executable.
QString WriteProgram(const QString& folder, const QString& name, const QByteArray& body) {
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    // An unwritable folder yields an empty path, which callers would then hand to the launcher as
    // an empty program name.
    if (!file.open(QIODevice::WriteOnly))
        return {};
    // The shebang line lets the system run the file directly with /bin/sh.
    file.write("#!/bin/sh\n" + body);
    file.close();
    // Execute bits for owner, group and others are added on top of whatever the umask left, so the
    // file can be run directly.
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                        QFileDevice::ExeOther);
    return path;
}

// Writes each argument it gets as "[argument]" on a line of `marker`, after a short delay so
// that a caller that does not wait finds nothing yet.
QByteArray ArgumentWriter(const QString& marker) {
    // The 0.3 s sleep means a launcher that returns before the script ends finds no marker yet.
    // Each argument is printed in brackets on its own line, so one argument "a b" gives "[a b]\n"
    // while two arguments would give two lines.
    return "sleep 0.3\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > '" +
           QFile::encodeName(marker) + "'\n";
}

QString ReadText(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as an empty string, so a missing marker compares as empty
    // instead of failing the read.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QStringList LogLines() {
    // Log entries are separated by CRLF. Empty pieces are dropped, so a missing or empty log file
    // gives an empty list.
    return ReadText(TFilesLogsUtils::LogFileName())
        .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

// Records the addresses QDesktopServices is asked to open, instead of opening them.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Registers this object's open slot as the handler for the scheme, so
    // QDesktopServices::openUrl delivers such URLs here instead of to the desktop.
    explicit UrlCatcher(const QString& scheme) : scheme_(scheme) {
        QDesktopServices::setUrlHandler(scheme_, this, "open");
    }
    // Unregistering on destruction keeps the handler from outliving the test that created it.
    ~UrlCatcher() override { QDesktopServices::unsetUrlHandler(scheme_); }
    // Every URL handed to the handler, in the order received.
    QList<QUrl> urls;
public Q_SLOTS:
    void open(const QUrl& url) { urls << url; }

private:
    QString scheme_;
};

} // namespace

class TestProcess : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The title set here is the caption the launcher's message boxes are expected to carry,
    // checked in missingProgramIsLoggedAndReported.
    void initTestCase() { AppInfo::SetApplicationTitle(QStringLiteral("Tolvek")); }

    // Rows cover both overloads, with and without waiting, a name with the Windows .exe suffix, an
    // empty name and a path that is a folder rather than an executable.
    void missingProgramIsLoggedAndReported_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("withParameters");
        QTest::addColumn<bool>("wait");
        const QString missing = UniqueName(QStringLiteral("qvx-ausente-"));
        QTest::newRow("with parameters") << missing << true << false;
        QTest::newRow("waiting") << missing << true << true;
        QTest::newRow("windows name") << missing + QStringLiteral(".exe") << true << false;
        QTest::newRow("without parameters") << missing << false << false;
        // Unlike the overload with parameters, an empty name here is expected to fail like a
        // missing program: kNotExecuted and a log line rather than kParamVoid.
        QTest::newRow("empty name, without parameters") << QString() << false << false;
        QTest::newRow("folder that is no program") << QStringLiteral("/tmp") << true << false;
    }

    void missingProgramIsLoggedAndReported() {
        QFETCH(QString, program);
        QFETCH(bool, withParameters);
        QFETCH(bool, wait);
        TempInstallation install;
        DialogRecorder dialogs;

        // The reference returned by ExecuteProgram must be this same object; that is what makes
        // the chained calls in testLauncherSeesRequests work.
        auto launcher = TProcsShellExecute::New();
        IProcsShellExecute& result =
            withParameters ? launcher->ExecuteProgram(program, QStringLiteral("-x"), wait)
                           : launcher->ExecuteProgram(program, wait);

        QCOMPARE(&result, launcher.get());
        // Exactly one plain message, and no other kind, with the application title as its caption.
        QCOMPARE(dialogs.Texts(DialogKind::Plain), QStringList{kNotExecuted});
        QCOMPARE(dialogs.Dialogs().size(), 1);
        QCOMPARE(dialogs.Dialogs().first().caption, QStringLiteral("Tolvek"));
        // One log line whose ExecuteProgram entry carries a detail between "-> " and " <-".
        const QStringList lines = LogLines();
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().contains(QStringLiteral(" ] [ ExecuteProgram ] [ -> ")),
                 qPrintable(lines.first()));
        // A line containing "[ ->  <- ]" would mean the failure reason was logged as empty text.
        QVERIFY(!lines.first().contains(QStringLiteral("[ ->  <- ]")));
    }

    void emptyProgramNameIsRefusedWithoutLog_data() {
        QTest::addColumn<QString>("parameters");
        QTest::newRow("with parameters") << QStringLiteral("-tools");
        QTest::newRow("empty parameters") << QString();
    }

    // An empty name with the parameter overload is refused up front. The test expects kParamVoid,
    // no log file at all, and no request recorded by ProgramRecorder.
    void emptyProgramNameIsRefusedWithoutLog() {
        QFETCH(QString, parameters);
        TempInstallation install;
        DialogRecorder dialogs;
        ProgramRecorder programs;

        TProcsShellExecute::New()->ExecuteProgram(QString(), parameters, true);

        QCOMPARE(dialogs.Texts(DialogKind::Plain), QStringList{kParamVoid});
        QCOMPARE(dialogs.Dialogs().size(), 1);
        QVERIFY(!QFile::exists(TFilesLogsUtils::LogFileName()));
        QVERIFY(programs.Requests().isEmpty());
    }

    void parameterTextIsOneArgument_data() {
        QTest::addColumn<bool>("withParameters");
        QTest::addColumn<QString>("parameters");
        QTest::addColumn<QString>("received");
        // Empty parameter text is still passed as one argument, holding a single blank, which the
        // script prints as "[ ]".
        QTest::newRow("empty text is one blank") << true << QString() << QStringLiteral("[ ]\n");
        // Blanks do not split the text, so "a b  c" arrives as one argument with its double space
        // intact.
        QTest::newRow("blanks do not split")
            << true << QStringLiteral("a b  c") << QStringLiteral("[a b  c]\n");
        QTest::newRow("quotes stay as they are") << true << QStringLiteral("/f /im \"quorvix*\"")
                                                 << QStringLiteral("[/f /im \"quorvix*\"]\n");
        QTest::newRow("accents") << true << QStringLiteral("eleição")
                                 << QStringLiteral("[eleição]\n");
        // The overload without parameters passes no arguments, so the loop prints nothing and the
        // marker is empty but present.
        QTest::newRow("no parameters at all") << false << QString() << QString();
    }

    // Waiting is checked here too: the program writes only after a delay.
    void parameterTextIsOneArgument() {
        QFETCH(bool, withParameters);
        QFETCH(QString, parameters);
        QFETCH(QString, received);
        TempInstallation install;
        DialogRecorder dialogs;
        const QString marker = install.FilePath(QStringLiteral("args.txt"));
        const QString program =
            WriteProgram(install.Path(), QStringLiteral("qvx-args"), ArgumentWriter(marker));

        auto launcher = TProcsShellExecute::New();
        if (withParameters)
            launcher->ExecuteProgram(program, parameters, true);
        else
            launcher->ExecuteProgram(program, true);

        // Any reported message texts are joined with "|" into the failure output, to show what was
        // reported.
        QVERIFY2(dialogs.Texts().isEmpty(), qPrintable(dialogs.Texts().join(QLatin1Char('|'))));
        // The redirect after the loop creates the marker even with no arguments, so its presence
        // right after the call proves that wait=true blocked past the 0.3 s sleep.
        QVERIFY(QFile::exists(marker));
        QCOMPARE(ReadText(marker), received);
        // A successful start writes no log, so the log file is not even created.
        QVERIFY(!QFile::exists(TFilesLogsUtils::LogFileName()));
    }

    void waitTrueWaitsForTheEnd() {
        TempInstallation install;
        DialogRecorder dialogs;
        const QString marker = install.FilePath(QStringLiteral("fim.txt"));
        const QString program =
            WriteProgram(install.Path(), QStringLiteral("qvx-slow"),
                         "sleep 1\necho fim > '" + QFile::encodeName(marker) + "'\n");

        // The script sleeps 1 s before writing. The marker is read once, with no retry, so this
        // passes only if wait=true blocks until the script exits.
        TProcsShellExecute::New()->ExecuteProgram(program, QStringLiteral("x"), true);

        QCOMPARE(ReadText(marker), QStringLiteral("fim\n"));
        QVERIFY(dialogs.Texts().isEmpty());
    }

    // Without waiting the call returns while the program still runs; it runs in the working folder.
    void waitFalseReturnsAtOnce() {
        TempInstallation install;
        DialogRecorder dialogs;
        const QString release = install.FilePath(QStringLiteral("liberar"));
        const QString marker = install.FilePath(QStringLiteral("marcador.txt"));
        // The script polls every 0.05 s for the release file and gives up after 600 polls, about
        // 30 s. It then writes "liberado" or "esgotado" followed by its working folder. Since the
        // release file is created only after the call returns, a launcher that waited would come
        // back only after the script gave up, and the check below would fail.
        const QByteArray body = "i=0\nwhile [ ! -e '" + QFile::encodeName(release) +
                                "' ] && [ $i -lt 600 ]; do sleep 0.05; i=$((i+1)); done\n"
                                "if [ -e '" +
                                QFile::encodeName(release) +
                                "' ]; then r=liberado; else r=esgotado; fi\n"
                                "echo \"$r $(pwd)\" > '" +
                                QFile::encodeName(marker) + "'\n";
        const QString program = WriteProgram(install.Path(), QStringLiteral("qvx-espera"), body);

        TProcsShellExecute::New()->ExecuteProgram(program, false);
        // An absent marker proves the call returned while the script was still polling.
        QVERIFY(!QFile::exists(marker));
        // Creating the release file lets the script leave its loop and write "liberado".
        QFile(release).open(QIODevice::WriteOnly);

        // The trailing newline marks a complete write. Up to 20 s is allowed for the loop to
        // notice the file and the echo to finish.
        QTRY_VERIFY_WITH_TIMEOUT(ReadText(marker).endsWith(QLatin1Char('\n')), 20000);
        // The folder is compared in canonical form, links resolved, and must be the
        // TempInstallation, proving the program ran in the working folder.
        QCOMPARE(ReadText(marker), QStringLiteral("liberado ") +
                                       QDir(install.Path()).canonicalPath() + QLatin1Char('\n'));
        QVERIFY(dialogs.Texts().isEmpty());
    }

    // "name.exe" is the program "name"; the running program's folder comes before the search path.
    void programsAreFoundByName() {
        TempInstallation install;
        DialogRecorder dialogs;
        QTemporaryDir searchPath;
        const QString name = UniqueName(QStringLiteral("qvx-irmao-"));
        const QString marker = install.FilePath(QStringLiteral("quem.txt"));
        // The first script is reachable only through the temporary folder prepended to PATH.
        WriteProgram(searchPath.path(), name,
                     "echo caminho > '" + QFile::encodeName(marker) + "'\n");
        const QByteArray oldPath = qgetenv("PATH");
        // Prepending puts the temporary folder ahead of every existing PATH entry.
        qputenv("PATH", QFile::encodeName(searchPath.path()) + ':' + oldPath);

        // Called as name.exe, the launcher is expected to drop the suffix and find the script by
        // its plain name.
        TProcsShellExecute::New()->ExecuteProgram(name + QStringLiteral(".exe"), true);
        QCOMPARE(ReadText(marker), QStringLiteral("caminho\n"));

        // A second script of the same name beside the test executable must win over the PATH one.
        // The marker's new text shows which one ran.
        const QString sibling =
            WriteProgram(QCoreApplication::applicationDirPath(), name,
                         "echo pasta-do-programa > '" + QFile::encodeName(marker) + "'\n");
        TProcsShellExecute::New()->ExecuteProgram(name + QStringLiteral(".exe"),
                                                  QStringLiteral("-tools"), true);
        // The sibling and PATH are put back before the checks, so a failing comparison below does
        // not leave them behind.
        QFile::remove(sibling);
        qputenv("PATH", oldPath);

        QCOMPARE(ReadText(marker), QStringLiteral("pasta-do-programa\n"));
        QVERIFY(dialogs.Texts().isEmpty());
    }

    void commandLineReadsAsCallersExpect_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("line");
        // A parameter that is only a blank is quoted, so it survives as one argument.
        QTest::newRow("blank parameter")
            << QStringLiteral("trelvane.exe") << QStringList{QStringLiteral(" ")}
            << QStringLiteral("trelvane.exe \" \"");
        // Text that already holds its own quotes is passed on as it is, not wrapped again, even
        // though it contains blanks.
        QTest::newRow("task killer")
            << QStringLiteral("taskkill") << QStringList{QStringLiteral("/f /im \"quorvix*\"")}
            << QStringLiteral("taskkill /f /im \"quorvix*\"");
        // A folder with blanks and no quotes is wrapped in quotes.
        QTest::newRow("folder with blanks")
            << QStringLiteral("explorer")
            << QStringList{QStringLiteral("C:\\Meus Programas\\Tolvek")}
            << QStringLiteral("explorer \"C:\\Meus Programas\\Tolvek\"");
        // The program itself is quoted the same way when it has blanks; no arguments add nothing
        // after it.
        QTest::newRow("name with blanks, no arguments")
            << QStringLiteral("C:\\Program Files\\q.exe") << QStringList()
            << QStringLiteral("\"C:\\Program Files\\q.exe\"");
    }

    void commandLineReadsAsCallersExpect() {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(QString, line);
        QCOMPARE(ProgramStarter::CommandLine(program, arguments), line);
    }

    // Tests of the callers see the request as it was made, and a failure as a failed start.
    void testLauncherSeesRequests() {
        TempInstallation install;
        DialogRecorder dialogs;
        ProgramRecorder programs;

        const auto launcher = TProcsShellExecute::New();
        // Each call returns the same launcher, so the calls chain. ShowFolder is recorded in
        // Folders rather than Requests, which is why three requests are counted below.
        launcher->ExecuteProgram(QStringLiteral("trelvane.exe"), QStringLiteral("-tools"), false)
            .ExecuteProgram(QStringLiteral("sarvolt.exe"), QStringLiteral("-remove"), true)
            .ShowFolder(QStringLiteral("img"))
            .ExecuteProgram(QStringLiteral("quorvix.exe"), false);
        // Started reflects the latest call: true after the chain, false once the next ShowFolder
        // fails.
        QVERIFY(launcher->Started());
        // FailNext makes the next request fail with this reason, which becomes the single log
        // line's detail.
        programs.FailNext(QStringLiteral("sem permissão"));
        launcher->ShowFolder(QStringLiteral("backup"));
        QVERIFY(!launcher->Started());

        QCOMPARE(programs.Requests().size(), 3);
        QCOMPARE(programs.Requests().at(0).program, QStringLiteral("trelvane.exe"));
        QCOMPARE(programs.Requests().at(0).arguments, QStringList{QStringLiteral("-tools")});
        QCOMPARE(programs.Requests().at(0).wait, false);
        QCOMPARE(programs.Requests().at(1).arguments, QStringList{QStringLiteral("-remove")});
        QCOMPARE(programs.Requests().at(1).wait, true);
        QVERIFY(programs.Requests().at(2).arguments.isEmpty());
        // Folders keep the relative names as passed, including the one whose opening failed.
        QCOMPARE(programs.Folders(),
                 QStringList({QStringLiteral("img"), QStringLiteral("backup")}));
        // A folder nothing opened: where it is, whole, for whoever opens it by hand.
        QCOMPARE(
            dialogs.Texts(DialogKind::Warning),
            QStringList{QStringLiteral("Nenhum programa deste computador abriu a pasta. Abra-a "
                                       "no gerenciador de arquivos; ela está em:\n") +
                        QDir::toNativeSeparators(install.FilePath(QStringLiteral("backup")))});
        // A failed folder gets the warning with the full native path instead of the plain
        // kNotExecuted box.
        QVERIFY(dialogs.Texts(DialogKind::Plain).isEmpty());
        QCOMPARE(LogLines().size(), 1);
        // The log line ends with the reason given to FailNext.
        QVERIFY(LogLines().first().endsWith(
            QStringLiteral("[ ExecuteProgram ] [ -> sem permissão <- ]")));
    }

    // Processes are ended by our own process killer, on every system.
    void endProcessesEndsMatchingProcesses() {
        TempInstallation install;
        DialogRecorder dialogs;
        const QString name = UniqueName(QStringLiteral("qvxkill-"));
        // A renamed copy of sleep gives a process whose name matches only this test's unique
        // pattern.
        QVERIFY(QFile::copy(QStringLiteral("/bin/sleep"), install.FilePath(name)));
        QProcess sleeper;
        sleeper.start(install.FilePath(name), {QStringLiteral("300")});
        QVERIFY(sleeper.waitForStarted());

        const auto launcher = TProcsShellExecute::New();
        // The trailing * turns the unique name into a pattern.
        launcher->EndProcesses(name + QStringLiteral("*"), true);

        QVERIFY(launcher->Started());
        // Up to 60 s for the kill to land. CrashExit shows the process was ended by a signal
        // rather than by finishing its 300 s sleep.
        QVERIFY(sleeper.waitForFinished(60000));
        QCOMPARE(sleeper.exitStatus(), QProcess::CrashExit);
        QVERIFY(dialogs.Texts().isEmpty());
    }

    // An empty pattern is refused before any process is looked at.
    void endProcessesNeedsAPattern() {
        TempInstallation install;
        DialogRecorder dialogs;
        const auto launcher = TProcsShellExecute::New();
        launcher->EndProcesses(QString(), false);
        // Started stays false, and kParamVoid is the only plain message.
        QVERIFY(!launcher->Started());
        QCOMPARE(dialogs.Texts(DialogKind::Plain), QStringList{kParamVoid});
    }

    // A folder (relative to the working folder) is shown in the file manager.
    // The system's opener finds no file manager: the message says where the folder is, whole.
    void showFolderWithoutAFileManager() {
        TempInstallation install;
        DialogRecorder dialogs;
        // A relative mkdir creates the folder in the current working folder, which the expected
        // message places under the TempInstallation.
        QVERIFY(QDir().mkdir(QStringLiteral("backup")));
        QTemporaryDir bin;
        // A fake xdg-open that always exits with status 3 stands for a system where no file
        // manager opens anything.
        QFile opener(bin.filePath(QStringLiteral("xdg-open")));
        QVERIFY(opener.open(QIODevice::WriteOnly));
        opener.write("#!/bin/sh\nexit 3\n");
        opener.close();
        QVERIFY(opener.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                      QFileDevice::ExeOwner));
        const QByteArray path = qgetenv("PATH");
        // PATH holds only the fake's folder, so the opener looked up on PATH is the failing one.
        qputenv("PATH", QFile::encodeName(bin.path()));

        TProcsShellExecute::New()->ShowFolder(QStringLiteral("backup"));

        // The warning can arrive after the call returns, so the check retries for up to 30 s.
        QTRY_COMPARE_WITH_TIMEOUT(
            dialogs.Texts(DialogKind::Warning),
            QStringList{QStringLiteral("Nenhum programa deste computador abriu a pasta. Abra-a no "
                                       "gerenciador de arquivos; ela está em:\n") +
                        QDir::toNativeSeparators(install.FilePath(QStringLiteral("backup")))},
            30000);
        // PATH is put back only once the retried check has passed.
        qputenv("PATH", path);
        QVERIFY(dialogs.Texts(DialogKind::Plain).isEmpty());
    }

    void showFolderOpensFolder() {
        TempInstallation install;
        DialogRecorder dialogs;
        // Catching file URLs keeps a real file manager from opening during the test.
        UrlCatcher files(QStringLiteral("file"));
        QVERIFY(QDir().mkdir(QStringLiteral("backup")));

        TProcsShellExecute::New()->ShowFolder(QStringLiteral("backup"));
        QVERIFY(dialogs.Texts().isEmpty());
        // The relative name becomes a file URL of its absolute path under the TempInstallation.
        QCOMPARE(files.urls, QList<QUrl>{QUrl::fromLocalFile(install.FilePath("backup"))});

        // A missing folder never reaches the URL handler. The test expects the plain kNotExecuted
        // message and one log line naming the folder instead.
        TProcsShellExecute::New()->ShowFolder(QStringLiteral("nao-existe"));
        QCOMPARE(dialogs.Texts(), QStringList{kNotExecuted});
        QCOMPARE(files.urls.size(), 1);
        QCOMPARE(LogLines().size(), 1);
        QVERIFY(LogLines().first().contains(QStringLiteral("nao-existe")));
    }

    void architectureOfThisMachine() {
        const QString text = TPCUtils::New()->GetArchitecture();
        // Only x86_64 has an exact expected text. Any other CPU just has to produce the "N bits
        // (...)" shape.
        if (QSysInfo::currentCpuArchitecture() == QLatin1String("x86_64"))
            QCOMPARE(text, QStringLiteral("64 bits (x64)"));
        QVERIFY(text.contains(QLatin1String(" bits (")));
    }
};

QTEST_MAIN(TestProcess)
#include "tst_process.moc"
