#pragma once
// The two copies of the game of a test (gamepeer, forumpeer) tell each other through a folder the test gives them
// (PEER_MEETING) that they have played their rounds: a copy leaves the link only once both have, so that neither
// leaves while the other still plays or scores the last round.
#include <QFile>
#include <QString>

#include "platform/savefile.h"

namespace peermeeting {
inline QString Mark(const QString& side) { return qEnvironmentVariable("PEER_MEETING") + QLatin1Char('/') + side; }
// This copy ("host" or "guest") has played its rounds.
inline void Played(const QString& side) {
    if (!qEnvironmentVariableIsEmpty("PEER_MEETING")) WriteFileWhole(Mark(side), "played");
}
// The other copy has played its rounds; without a folder each copy goes on its own.
inline bool OtherPlayed(const QString& side) {
    if (qEnvironmentVariableIsEmpty("PEER_MEETING")) return true;
    return QFile::exists(Mark(side == QLatin1String("host") ? QStringLiteral("guest") : QStringLiteral("host")));
}
// A named step of this copy ("listening"), and whether the other copy has reached its own; without a folder
// every step counts as reached.
inline void Reached(const QString& side, const QString& step) {
    if (!qEnvironmentVariableIsEmpty("PEER_MEETING")) WriteFileWhole(Mark(side + QLatin1Char('-') + step), "reached");
}
inline bool OtherReached(const QString& side, const QString& step) {
    if (qEnvironmentVariableIsEmpty("PEER_MEETING")) return true;
    const QString other = side == QLatin1String("host") ? QStringLiteral("guest") : QStringLiteral("host");
    return QFile::exists(Mark(other + QLatin1Char('-') + step));
}
}  // namespace peermeeting
