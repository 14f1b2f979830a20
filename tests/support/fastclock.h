#pragma once
// A test clock for waits that run against another process: a millisecond with every reading, so resends come at
// once, but never more than ten times as fast as the real clock, so the give-up after a minute takes six real
// seconds at the least and a peer that a loaded machine holds back for a moment is not given up on.
#include <QElapsedTimer>

#include <algorithm>
#include <memory>

#include "shell/general.h"

inline MsClock FastTestClock() {
    auto real = std::make_shared<QElapsedTimer>();
    real->start();
    return [real, now = qint64(0)]() mutable {
        now = std::max(now, std::min(now + 1, real->elapsed() * 10));
        return now;
    };
}
