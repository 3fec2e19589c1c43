#pragma once

// Prepares a tested database for the real election: votes and shifts go, every voter is back to
// "NAO", no booth holds a voter, the numbering of votes and shifts starts again at 1, and the
// record of acts starts a new chain. School, slates, voters, poll workers and users stay.
namespace NewElection {

// One transaction on this thread's record connection, whichever engine the configuration
// names. Throws QuorvixError; the database is then as it was.
void ClearTables();

} // namespace NewElection
