#pragma once

#include <QChar>
#include <QString>

class QKeyEvent;

// The booth's voting keys as any keyboard sends them. A numeric keypad types digits whether
// NumLock is on or not, its decimal key is "," or "." or Del by layout and NumLock, and Delete
// types no character on some systems: each is read by the key, not by the character it types.
namespace BoothKeys {

// The character the booth takes for a voting key read by the key: a digit, "-" (BRANCO),
// "," (CORRIGE) or 13 (CONFIRMA); a null character for every other key, which the booth reads
// by the character it types.
QChar VoteKey(const QKeyEvent& event);

} // namespace BoothKeys
