#pragma once

#include <QSqlDatabase>

// What `cabines` and `liberacao_audio` must say once an election's tables were replaced.
namespace CabinesQueries {

// No booth holds a voter of an election that is gone, and no release waits for one; run in the
// transaction of the replacement. A database made before the booth registry has no such tables:
// nothing to free there. Errors throw (QuorvixError with the statement and the engine's reason).
void FreeAfterReplace(QSqlDatabase db);

} // namespace CabinesQueries
