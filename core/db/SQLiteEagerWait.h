#pragma once

#include <QSqlDatabase>

// The busy timeout sleeps longer and longer between its tries; a program that writes again and
// again frees the file only for moments that such sleeps miss. Here the connection asks again
// every two milliseconds instead, for up to `milliseconds`. Call it once the connection is open;
// other engines are left as they are.
namespace SQLiteEagerWait {

void Install(const QSqlDatabase& db, int milliseconds);

} // namespace SQLiteEagerWait
