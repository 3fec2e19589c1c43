#pragma once

#include <QString>

// The booth name each computer prefers, kept in "config/cabine.ini" of the working folder with one
// entry per computer ([Cabines], the computer's host name as key): computers that share a data
// folder each keep their own name, and the name stays with the election's folder.
namespace BoothName {

// This computer as `cabines`.COMPUTADOR names it: its host name.
QString ThisComputer();

// This computer's name; empty when it has none.
QString Saved();
void Save(const QString& name);

// The single name ([Cabine] Nome) that earlier versions kept for every computer sharing the
// folder; empty when there is none. Adopted by the first computer that may claim it.
QString Legacy();
// Makes the earlier name this computer's own and removes the shared entry.
void Adopt(const QString& name);

} // namespace BoothName
