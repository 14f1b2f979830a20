#pragma once
// The local date and time of day of the clock's current second. Converting to local time asks the time-zone
// rules (microseconds a call); no offset from UTC changes within a whole second, so the second is converted once
// and what was found holds for all of it.
#include <QDate>
#include <QtGlobal>

struct LocalSecond {
    qint64 StartMs = 0;  // the second's start, milliseconds since the epoch
    int MsOfDay = 0;     // its milliseconds since local midnight
    QDate Date;          // its local date
};

// The second that holds the moment nowMs (milliseconds since the epoch).
const LocalSecond& LocalSecondOf(qint64 nowMs);
