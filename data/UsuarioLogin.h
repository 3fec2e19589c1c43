#pragma once

#include <QString>

class IQuery;

// The question both programs ask of `usuarios` before they let someone in: the main program's
// login and the administrator's confirmation before a destructive action.
namespace UsuarioLogin {

// True when exactly one user row has this login name, the trimmed MD5 digest of this password
// and this level. A database that cannot be read throws (QuorvixError with the engine's reason),
// so that callers can tell it from a wrong password.
bool Matches(IQuery& query, const QString& login, const QString& password, const QString& level);

} // namespace UsuarioLogin
