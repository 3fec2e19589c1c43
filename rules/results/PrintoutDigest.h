#pragma once

#include <QByteArray>
#include <QString>

// The SHA-256 of a printout's bytes: what the printed page shows and anyone can recompute from the
// file (for instance with sha256sum) to see that the file is the one printed.
namespace PrintoutDigest {

// 64 lower-case hexadecimal digits.
QString Of(const QByteArray& bytes);
// Of the file's bytes; QuorvixError when it cannot be read.
QString OfFile(const QString& path);
// "1a2b 3c4d ...": groups of four digits, easier to read aloud and to compare.
QString Grouped(const QString& digest);
// A digest as a person typed it: blanks and hyphens dropped, lower case. Empty when what is left
// is not 64 hexadecimal digits.
QString Normalized(const QString& typed);

} // namespace PrintoutDigest
