#include "platform/localclock.h"

#include <QDateTime>

#include <limits>

const LocalSecond& LocalSecondOf(qint64 nowMs) {
    // cache: the local date and time of the second last asked for.
    static LocalSecond second{std::numeric_limits<qint64>::min(), 0, QDate()};
    const qint64 start = nowMs - ((nowMs % 1000) + 1000) % 1000;
    if (start != second.StartMs) {
        const QDateTime local = QDateTime::fromMSecsSinceEpoch(start);
        second = {start, local.time().msecsSinceStartOfDay(), local.date()};
    }
    return second;
}
