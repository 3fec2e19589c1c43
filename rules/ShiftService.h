#pragma once

#include <QtGlobal>
#include <memory>

class TModelTurno;

enum class ShiftOutcome {
    Stored,
    // Another shift reads "ABERTO": the new one was not stored. One shift is open at a time.
    AnotherShiftOpen
};

// Stores the shifts of the section. A shift that could not be stored is an error (QuorvixError,
// "Não foi possível salvar o registro" and the reason), after the rollback: nothing is half done.
class IShiftService {
public:
    virtual ~IShiftService() = default;
    // Inserts `shift` as a new shift while no other shift is open. The check and the insert run in
    // one transaction that holds the open shifts (the write lock on SQLite, their rows on
    // MariaDB): of two stations opening a shift at once, the second waits and is refused.
    virtual ShiftOutcome Open(const std::shared_ptr<TModelTurno>& shift) = 0;
    // Writes `shift` over the stored shift with that ID (closing it, or changing its fields). A
    // shift stored "FECHADO" has the SQLite file rebuilt afterwards.
    virtual void Update(qint32 id, const std::shared_ptr<TModelTurno>& shift) = 0;
};

class TShiftService final : public IShiftService {
public:
    static std::shared_ptr<IShiftService> New();

    ShiftOutcome Open(const std::shared_ptr<TModelTurno>& shift) override;
    void Update(qint32 id, const std::shared_ptr<TModelTurno>& shift) override;
};
