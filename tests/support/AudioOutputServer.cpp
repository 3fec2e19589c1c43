/*
 * Starts a private pulseaudio with a null sink, and a parec process that records that sink's
 * monitor into a raw file in a temporary folder. PULSE_SERVER is then pointed at the private
 * socket. The constructor runs StartServer before StartRecorder, because parec can only reach the
 * server once it exists. Any failure leaves a reason in error_ and stops whatever had already
 * started. Recording and RecordedBytes read the same file that parec is still writing. The
 * destructor stops both processes and restores PULSE_SERVER.
 */
#include "tests/support/AudioOutputServer.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>
#include <functional>
#include <signal.h>
#include <sys/prctl.h>

namespace {

// Milliseconds allowed for each process to start, and again for its readiness check to pass.
constexpr int StartMs = 20000;

// Polls `ready` every 20 ms and gives up after StartMs, or as soon as the process has exited, so a
// crashed server fails at once instead of waiting out the deadline.
bool WaitFor(const std::function<bool()>& ready, const QProcess& process) {
    QDeadlineTimer deadline(StartMs);
    while (!ready()) {
        if (deadline.hasExpired() || process.state() == QProcess::NotRunning)
            return false;
        QThread::msleep(20);
    }
    return true;
}

// A test that crashes takes its sound server and recorder with it.
void EndWithParent(QProcess& process) {
    // The modifier runs in the child between fork and exec; PR_SET_PDEATHSIG has the kernel send
    // the child SIGTERM when its parent dies.
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

QString Tail(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll().right(2000))
                                          : QString();
}

} // namespace

// The old value is saved before StartServer overwrites PULSE_SERVER, so the destructor can put it
// back.
AudioOutputServer::AudioOutputServer() : previousServer_(qgetenv("PULSE_SERVER")) {
    if (!dir_.isValid()) {
        error_ = QStringLiteral("no temporary folder");
        return;
    }
    if (StartServer() && StartRecorder())
        return;
    // Stop returns at once for a process that is not running, so both are stopped whichever step
    // failed.
    Stop(recorder_);
    Stop(server_);
}

AudioOutputServer::~AudioOutputServer() {
    Stop(recorder_);
    Stop(server_);
    // A null saved value is taken to mean the variable was unset, so it is removed rather than set
    // to an empty value.
    if (previousServer_.isNull())
        qunsetenv("PULSE_SERVER");
    else
        qputenv("PULSE_SERVER", previousServer_);
}

bool AudioOutputServer::StartServer() {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
    // Both programs are checked first, so a missing parec is reported before a server is started
    // for nothing.
    if (program.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("parec")).isEmpty()) {
        error_ = QStringLiteral("pulseaudio and parec are needed (Debian pulseaudio, "
                                "pulseaudio-utils: bash scripts/install-deps.sh --test)");
        return false;
    }
    const QString socket = dir_.filePath(QStringLiteral("native"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Its own runtime and configuration folders: nothing of the user's sound setup is touched.
    environment.insert(QStringLiteral("HOME"), dir_.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.path());
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    server_.setProcessEnvironment(environment);
    EndWithParent(server_);
    server_.setStandardOutputFile(dir_.filePath(QStringLiteral("pulseaudio.log")));
    // Stdout and stderr share one log, and stderr appends so that the two streams do not truncate
    // each other.
    server_.setStandardErrorFile(dir_.filePath(QStringLiteral("pulseaudio.log")),
                                 QIODevice::Append);
    server_.start(
        program,
        {QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
         QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--use-pid-file=no"),
         QStringLiteral("--disable-shm=yes"), QStringLiteral("--log-target=stderr"),
         // The sink first: once the socket is there, so is the sink.
         QStringLiteral("-L"),
         QStringLiteral("module-null-sink sink_name=urna rate=%1 channels=1 format=s16le")
             .arg(SampleRate),
         QStringLiteral("-L"),
         QStringLiteral("module-native-protocol-unix socket=%1 auth-anonymous=1").arg(socket)});
    // A started process is not yet a usable server: it is ready only once its socket file exists.
    if (!server_.waitForStarted(StartMs) ||
        !WaitFor([&socket] { return QFileInfo::exists(socket); }, server_)) {
        // The last 2000 bytes of the log usually say why the server stopped.
        error_ = QStringLiteral("pulseaudio did not start: ") +
                 Tail(dir_.filePath(QStringLiteral("pulseaudio.log")));
        return false;
    }
    // This process and the recorder reach that server, and no other.
    qputenv("PULSE_SERVER", ("unix:" + socket).toLocal8Bit());
    return true;
}

bool AudioOutputServer::StartRecorder() {
    const QString file = dir_.filePath(QStringLiteral("ouvido.raw"));
    // The system environment is read after StartServer's qputenv, so it already carries
    // PULSE_SERVER to parec.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), dir_.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.path());
    recorder_.setProcessEnvironment(environment);
    EndWithParent(recorder_);
    recorder_.setStandardOutputFile(file);
    recorder_.setStandardErrorFile(dir_.filePath(QStringLiteral("parec.log")));
    recorder_.start(QStringLiteral("parec"),
                    {QStringLiteral("--device=urna.monitor"), QStringLiteral("--raw"),
                     QStringLiteral("--format=s16le"), QStringLiteral("--rate=%1").arg(SampleRate),
                     QStringLiteral("--channels=1"), QStringLiteral("--latency-msec=20")});
    // The null sink runs on its clock, silent or not: a growing file means recording.
    if (!recorder_.waitForStarted(StartMs) ||
        !WaitFor([&file] { return QFileInfo(file).size() > 0; }, recorder_)) {
        error_ = QStringLiteral("parec did not record from the null sink: ") +
                 Tail(dir_.filePath(QStringLiteral("parec.log")));
        return false;
    }
    return true;
}

QByteArray AudioOutputServer::Recording() const {
    QFile file(dir_.filePath(QStringLiteral("ouvido.raw")));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QByteArray pcm = file.readAll();
    // A read can land in the middle of a sample while parec is writing, so an odd trailing byte is
    // dropped to keep whole 16-bit samples.
    pcm.chop(pcm.size() % 2);
    return pcm;
}

qint64 AudioOutputServer::RecordedBytes() const {
    // Only the file's size is read, without opening the file, so this can be polled while parec
    // writes.
    return QFileInfo(dir_.filePath(QStringLiteral("ouvido.raw"))).size();
}

void AudioOutputServer::Stop(QProcess& process) {
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    // terminate sends SIGTERM; a process still alive after 5 s gets kill (SIGKILL) and is waited
    // for another 5 s.
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}
