#pragma once

class TQueryComponent;

// The shift questions windows ask of `turno` outside its registration form.
namespace TurnoQueries {

// Opens the open shift's row into `query` on the form connection, standing on it; no open shift
// leaves the query active with no rows. Errors throw (QuorvixError with the engine's reason).
void OpenOpenShift(TQueryComponent& query);

} // namespace TurnoQueries
