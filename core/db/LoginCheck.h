#pragma once

#include <QString>

class IQuery;

// The login check of both programs: the main program's login and the tools program's
// confirmation before a destructive action ask the same question of the `usuarios` table.
namespace LoginCheck {

// The administrator's level, the only one let in.
inline const QString AdminLevel = QStringLiteral("9");

// True when exactly one user row has this login name, the trimmed MD5 digest of this password
// and this level. A database that cannot be read throws (QuorvixError with the engine's reason),
// so that callers can tell it from a wrong password.
bool Matches(IQuery& query, const QString& login, const QString& password, const QString& level);

// True for the password a fresh database's administrator carries (a build setting, public in the
// documents): it must give way to one of the administrator's own before anything else is done.
bool IsInitialPassword(const QString& password);

// What a new password must be: at least this long, and not the initial one.
constexpr int MinimumPasswordLength = 6;
// Why `password` may not become the administrator's password, in Portuguese; empty when it may.
QString NewPasswordProblem(const QString& password);

} // namespace LoginCheck
