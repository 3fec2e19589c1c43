#include "rules/BoothHeartbeat.h"

#include "core/Errors.h"
#include "core/QuietLog.h"
#include "core/db/Connection.h"
#include "core/db/DbConnections.h"
#include "core/db/DbDialect.h"
#include "core/db/Query.h"

#include <QMutexLocker>

TBoothHeartbeat::~TBoothHeartbeat() {
    Stop();
}

void TBoothHeartbeat::Follow(qint32 boothId) {
    {
        QMutexLocker lock(&mutex_);
        boothId_ = boothId;
        stopping_ = false;
    }
    if (!isRunning())
        start();
}

void TBoothHeartbeat::Stop() {
    {
        QMutexLocker lock(&mutex_);
        stopping_ = true;
        wake_.wakeAll();
    }
    wait();
}

void TBoothHeartbeat::run() {
    // Declared first, so the connection goes after every query that used it.
    DbConnections::ThreadScope connections;
    QMutexLocker lock(&mutex_);
    while (!stopping_) {
        // The booth has just written the sign when it registered.
        wake_.wait(&mutex_, IntervalMs);
        if (stopping_)
            break;
        const qint32 boothId = boothId_;
        lock.unlock();
        Beat(boothId);
        lock.relock();
    }
}

void TBoothHeartbeat::Beat(qint32 boothId) {
    if (boothId == 0)
        return;
    try {
        const QSqlDatabase db = TConnection::New()->GetConnection();
        // By the ID alone: a row taken over by a booth started afterwards has another ID, so this
        // booth no longer keeps it alive, and registers again at its next poll.
        TQuery::New()
            ->SQL(QStringLiteral("update cabines set SINAL = ") + DbDialect::UtcNow(db) +
                  QStringLiteral(" where ID = :ID"))
            .SetParamInt(QStringLiteral("ID"), boothId)
            .ExecSQL();
        failing_ = false;
    } catch (const std::exception& error) {
        // Tried again at the next beat; written once per run of failures, not every beat.
        if (!failing_)
            QuietLog::Write(QStringLiteral("Cabine.Sinal"), ErrorText(error));
        failing_ = true;
    }
}
