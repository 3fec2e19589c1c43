#pragma once

#include <QMutex>
#include <QThread>
#include <QWaitCondition>

// The booth's sign of life (`cabines`.SINAL), written from a thread of its own on a connection of
// its own: a dialog on the booth's window, or a lock the window's thread waits for, does not make
// a running booth look dead to the release station and to a booth that starts on this computer.
class TBoothHeartbeat final : public QThread {
public:
    // How often the sign is written: a third of the silence that marks a booth "sem sinal"
    // (TBoothRegistry::SemSinalSegundos, which holds it to this), so
    // two beats held up by a lock (a vote, an import) still do not make a running booth look
    // dead, and a waiting booth writes only every few seconds (each write takes the SQLite
    // file's write lock that votes need, and a flush to disk).
    static constexpr int IntervalMs = 5000;

    TBoothHeartbeat() = default;
    ~TBoothHeartbeat() override;
    TBoothHeartbeat(const TBoothHeartbeat&) = delete;
    TBoothHeartbeat& operator=(const TBoothHeartbeat&) = delete;

    // The row to keep alive, from now on; the thread starts with the first one.
    void Follow(qint32 boothId);
    // Ends the thread once a statement it may be running has returned.
    void Stop();

protected:
    void run() override;

private:
    void Beat(qint32 boothId);

    QMutex mutex_;
    QWaitCondition wake_;
    qint32 boothId_ = 0;
    bool stopping_ = false;
    bool failing_ = false;
};
