#pragma once

// After a close, the stored tables are laid out afresh in key order, so that the database no
// longer keeps the order in which votes were cast and voters marked. The close itself stands
// whatever happens here: a rebuild that fails is written to the log.
namespace ClosingRebuild {

// SQLite: the file is rebuilt. MariaDB: nothing (its tables are rebuilt at the election's
// close).
void AfterShiftClose();
// `votacao` and `eleitores` rebuilt on either engine; on MariaDB where the user has the right.
void AfterElectionClose();

} // namespace ClosingRebuild
