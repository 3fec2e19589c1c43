#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A sound server of the test's own (PulseAudio, no device, no network) whose one output is a
// null sink that everything played to it is recorded from: what a listener at the computer
// would hear, as mono 16-bit PCM at `SampleRate`. Made before the program's first use of Qt
// Multimedia, it becomes the process's default audio output.
class AudioOutputServer {
public:
    static constexpr int SampleRate = 22050;

    AudioOutputServer();
    ~AudioOutputServer();
    AudioOutputServer(const AudioOutputServer&) = delete;
    AudioOutputServer& operator=(const AudioOutputServer&) = delete;

    // Empty when the server records; otherwise why not (the programs are missing, ...).
    QString Error() const { return error_; }
    // Everything heard since the server started, silence included.
    QByteArray Recording() const;
    // How much has been recorded so far (bytes); safe from any thread.
    qint64 RecordedBytes() const;

private:
    bool StartServer();
    bool StartRecorder();
    void Stop(QProcess& process);

    QTemporaryDir dir_;
    QProcess server_;
    QProcess recorder_;
    QString error_;
    QByteArray previousServer_;
};
