/*
 * Runs a QTcpServer on a worker thread that opens an upstream socket to the given host and port
 * for each client and copies bytes both ways. Each chunk the client sends is checked for a COMMIT
 * query. The cue, down_ and commitCuts fields are atomics because the test thread writes and reads
 * them directly while the worker's handlers use them. Listen and CutAll run on the worker thread
 * through blocking queued calls. A cue is used up by the first COMMIT that arrives after it is
 * set.
 */
#include "tests/support/CuttingProxy.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <atomic>
#include <memory>

namespace {

// None forwards as usual; AfterAnswer lets COMMIT through and cuts when the server replies;
// AfterAnswerThenDown also cuts every connection at that moment; Instead cuts without forwarding.
enum class CommitCue { None, AfterAnswer, AfterAnswerThenDown, Instead };

// A COM_QUERY packet whose text is COMMIT: 3 bytes of length, the sequence byte, 0x03, the text.
bool IsCommit(const QByteArray& data) {
    // The check needs the 4-byte header plus the command byte. Example: 07 00 00 00 03 followed by
    // COMMIT gives length 7, one command byte plus the 6 text bytes compared.
    if (data.size() < 5 || quint8(data.at(4)) != 0x03)
        return false;
    const int length = quint8(data.at(0)) | (quint8(data.at(1)) << 8) | (quint8(data.at(2)) << 16);
    return data.mid(5, length - 1).trimmed().compare("COMMIT", Qt::CaseInsensitive) == 0;
}

} // namespace

class CuttingProxyWorker : public QObject {
public:
    CuttingProxyWorker(QString host, int port) : host_(std::move(host)), port_(port) {}

    int Listen() {
        server_ = new QTcpServer(this);
        QObject::connect(server_, &QTcpServer::newConnection, this, [this] { Accept(); });
        // Port 0 lets the system pick a free port; 0 is returned on failure, which IsListening
        // reads as not listening.
        return server_->listen(QHostAddress::LocalHost, 0) ? server_->serverPort() : 0;
    }

    void CutAll() {
        // down_ is set first, so any connection accepted after this point is closed in Accept
        // until Restore clears it.
        down_ = true;
        for (const auto& pair : pairs_) {
            if (pair->client)
                pair->client->abort();
            if (pair->server)
                pair->server->abort();
        }
        // Only the Pair records are dropped; the sockets are children of the worker or its server,
        // not of this list.
        pairs_.clear();
    }

    // Written from the test thread by the Cut methods and read and reset on the worker thread; it
    // holds a CommitCue as an int.
    std::atomic<int> cue{int(CommitCue::None)};
    std::atomic<bool> down_{false};
    std::atomic<int> commitCuts{0};

private:
    struct Pair {
        // A QPointer becomes null once its socket is deleted, and each handler checks this before
        // touching either side.
        QPointer<QTcpSocket> client;
        QPointer<QTcpSocket> server;
        bool dropAnswer = false;
        bool thenDown = false;
    };

    void Accept() {
        // Drains every pending connection, since one newConnection signal can stand for several.
        while (QTcpSocket* client = server_->nextPendingConnection()) {
            if (down_) {
                client->abort();
                client->deleteLater();
                continue;
            }
            auto* upstream = new QTcpSocket(this);
            auto pair = std::make_shared<Pair>();
            pair->client = client;
            pair->server = upstream;
            pairs_.append(pair);
            // The Pair is captured by shared_ptr, so it outlives pairs_.clear() for as long as the
            // handlers hold it.
            const auto cut = [pair, this] {
                if (pair->client)
                    pair->client->abort();
                if (pair->server)
                    pair->server->abort();
                ++commitCuts;
            };
            QObject::connect(client, &QTcpSocket::readyRead, this, [pair, cut, this] {
                if (!pair->client || !pair->server)
                    return;
                const QByteArray data = pair->client->readAll();
                if (IsCommit(data)) {
                    // exchange reads and clears the cue in one step, so a cue applies only to the
                    // first COMMIT seen after it is set.
                    const auto what = CommitCue(cue.exchange(int(CommitCue::None)));
                    if (what == CommitCue::Instead) {
                        cut();
                        return;
                    }
                    // The decision is kept on the pair because the server's reply arrives later,
                    // in the upstream handler.
                    pair->dropAnswer =
                        what == CommitCue::AfterAnswer || what == CommitCue::AfterAnswerThenDown;
                    pair->thenDown = what == CommitCue::AfterAnswerThenDown;
                }
                pair->server->write(data);
            });
            QObject::connect(upstream, &QTcpSocket::readyRead, this, [pair, cut, this] {
                if (!pair->client || !pair->server)
                    return;
                const QByteArray data = pair->server->readAll();
                // The reply to the cued COMMIT is read and thrown away, so the client never
                // receives it.
                if (pair->dropAnswer) {
                    cut();
                    if (pair->thenDown)
                        CutAll();
                    return;
                }
                pair->client->write(data);
            });
            // A close on either side is passed on to the other with disconnectFromHost, which lets
            // pending writes go out first.
            QObject::connect(client, &QTcpSocket::disconnected, this, [pair] {
                if (pair->server)
                    pair->server->disconnectFromHost();
            });
            QObject::connect(upstream, &QTcpSocket::disconnected, this, [pair] {
                if (pair->client)
                    pair->client->disconnectFromHost();
            });
            QObject::connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
            QObject::connect(upstream, &QTcpSocket::disconnected, upstream, &QObject::deleteLater);
            // Connecting starts only after every handler is attached.
            upstream->connectToHost(host_, quint16(port_));
        }
    }

    QString host_;
    int port_;
    QTcpServer* server_ = nullptr;
    QList<std::shared_ptr<Pair>> pairs_;
};

// The worker has no parent, so it can move to the thread; finished→deleteLater deletes it on that
// thread once the thread quits. The blocking call makes port_ valid before the constructor
// returns.
CuttingProxy::CuttingProxy(const QString& host, int port) : thread_(std::make_unique<QThread>()) {
    worker_ = new CuttingProxyWorker(host, port);
    worker_->moveToThread(thread_.get());
    QObject::connect(thread_.get(), &QThread::finished, worker_, &QObject::deleteLater);
    thread_->start();
    QMetaObject::invokeMethod(
        worker_, [this] { port_ = worker_->Listen(); }, Qt::BlockingQueuedConnection);
}

CuttingProxy::~CuttingProxy() {
    // Sockets are closed on the worker thread that owns them, before that thread stops.
    QMetaObject::invokeMethod(
        worker_, [this] { worker_->CutAll(); }, Qt::BlockingQueuedConnection);
    thread_->quit();
    thread_->wait();
}

void CuttingProxy::CutAfterCommitAnswer(bool thenCutAll) {
    // Set straight from the test thread; it takes effect on the next COMMIT the worker reads.
    worker_->cue = int(thenCutAll ? CommitCue::AfterAnswerThenDown : CommitCue::AfterAnswer);
}

void CuttingProxy::CutInsteadOfCommit() {
    worker_->cue = int(CommitCue::Instead);
}

void CuttingProxy::CutAll() {
    QMetaObject::invokeMethod(
        worker_, [this] { worker_->CutAll(); }, Qt::BlockingQueuedConnection);
}

void CuttingProxy::Restore() {
    // Only lets new connections through again; connections already cut stay closed.
    worker_->down_ = false;
}

int CuttingProxy::CommitCuts() const {
    return worker_->commitCuts;
}
