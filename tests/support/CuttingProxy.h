#pragma once

#include <QString>
#include <QtGlobal>
#include <memory>

class QThread;
class CuttingProxyWorker;

// A TCP proxy in front of the MariaDB test server, on a thread of its own (the programs' calls
// block the test's thread), that cuts connections on demand: the network or the server going
// away at the worst moment, on cue.
class CuttingProxy {
public:
    CuttingProxy(const QString& host, int port);
    ~CuttingProxy();
    CuttingProxy(const CuttingProxy&) = delete;
    CuttingProxy& operator=(const CuttingProxy&) = delete;

    bool IsListening() const { return port_ != 0; }
    int Port() const { return port_; }

    // The next COMMIT sent through the proxy reaches the server, which commits; its answer is
    // dropped and the connection cut; `thenCutAll`: CutAll() at the same moment.
    void CutAfterCommitAnswer(bool thenCutAll = false);
    // The next COMMIT never reaches the server: the connection is cut in its place.
    void CutInsteadOfCommit();
    // Every connection is cut and new ones are closed at once, until Restore().
    void CutAll();
    void Restore();
    // How many connections a COMMIT cue has cut.
    int CommitCuts() const;

private:
    std::unique_ptr<QThread> thread_;
    CuttingProxyWorker* worker_ = nullptr;
    int port_ = 0;
};
