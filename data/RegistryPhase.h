#pragma once

#include <QSqlDatabase>
#include <QString>
#include <functional>

// When the registries may change: before the election starts, as the windows offer them, and
// never after it closed, so the tally counts with what the election started with. Checked in the
// transaction of the change itself, so a window opened before the start and saved after it is
// refused.
//
// Lock order: the election's event rows ("INICIADA", "ENCERRADA") first, shared on MariaDB, then
// the registry's own rows. The election's start and close lock the same event rows before they
// write theirs and touch no registry, so a change and a start wait for each other and whichever
// commits second sees the other. SQLite's write transaction holds the whole file anyway.
namespace RegistryPhase {

enum class Registry { Voters, Slates, PollWorkers, School };
enum class Change { Insert, Update, Delete };
enum class Refusal { None, Running, Finished };

// Voters and slates change only before the start; poll workers and the school may also be added
// while the election runs (a later shift needs its own officers); nothing changes once it closed.
Refusal Check(QSqlDatabase db, Registry registry, Change change);

// The voter list is replaced only before an election: from its start until "Nova Eleição" clears
// the events, a closed election's "SIM" marks are its record of who voted.
Refusal CheckImport(QSqlDatabase db);

// Check, then `write`, in one write transaction on this thread's record connection, committed
// when `write` returns; refused, nothing runs. Errors of `write` roll back and pass on.
Refusal Write(Registry registry, Change change, const std::function<void()>& write);

// The sentences the start form shows for the same refusals.
QString Reason(Registry registry, Refusal refusal);
QString ImportReason(Refusal refusal);
// A running election is a warning, a closed one an information, as on the start form.
bool IsWarning(Refusal refusal);

} // namespace RegistryPhase
