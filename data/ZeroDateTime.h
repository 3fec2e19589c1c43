#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

// The toolkit's date-time value 0: midnight of 30 December 1899, local time. New records hold it,
// and a poll worker saved by the registry keeps it in ENTRADA and SAIDA.
inline QDateTime ZeroDateTime() {
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}
