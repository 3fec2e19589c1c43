#pragma once

#include <QString>

// The administrator's password rules both programs share; the `usuarios` question itself is
// data/UsuarioLogin's.
namespace LoginCheck {

// The administrator's level, the only one let in.
inline const QString AdminLevel = QStringLiteral("9");
// The role the start form gets for the administrator; its main menu is built only for this one.
inline const QString AdminRole = QStringLiteral("ADMIN");

// True for the password a fresh database's administrator carries (a build setting, public in the
// documents): it must give way to one of the administrator's own before anything else is done.
bool IsInitialPassword(const QString& password);

// What a new password must be: at least this long, and not the initial one.
constexpr int MinimumPasswordLength = 6;
// Why `password` may not become the administrator's password, in Portuguese; empty when it may.
QString NewPasswordProblem(const QString& password);

} // namespace LoginCheck
