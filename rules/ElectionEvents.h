#pragma once

#include <QDateTime>
#include <memory>

class TModelVotacao;

// Records the election's start and close rows. The check each depends on and the row itself
// stand together in one transaction that holds the election's rows, so two stations acting at
// once can never record two starts or two closes.
class TElectionEvents {
public:
    enum class Result { Recorded, AlreadyRunning, NotRunning, ShiftOpen };

    // Refuses while the election is running; otherwise `record` becomes the start row
    // (DATA_HORA `now`, SITUACAO "INICIADA") and is inserted.
    static Result Start(const std::shared_ptr<TModelVotacao>& record, const QDateTime& now);
    // Refuses while a shift is open or when the election is not running; otherwise `record`
    // becomes the close row ("ENCERRADA") and is inserted.
    static Result Close(const std::shared_ptr<TModelVotacao>& record, const QDateTime& now);
};
