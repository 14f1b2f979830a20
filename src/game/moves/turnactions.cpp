// The turn action list: the records of the player's turn and the move text an online peer replays.
#include "game/moves/links.h"
#include "game/ai/oppnentstate.h"
#include "shell/busygate.h"
#include "online/wirecodes.h"

void BuildOnlineMeldRec(int kind, int points) {
    Guard("Playr:BuildOnlineMeldRec", [=] {
        if (moves.TurnActionCount >= 25) return;
        ++moves.TurnActionCount;
        ActionRecord& record = moves.TurnActions[moves.TurnActionCount];
        record[0] = kind == actLayOff ? actLayOff : moves.NewMeldKind;
        record[18] = moves.LayoffTargetCard;
        record[2] = moves.NewMeldSuit;
        record[19] = points;
        record[1] = moves.PendingCardCount;
        moves.PendingCardCount = 0;
    }, kind, points);
}

// Appends a record of a closing action (discard, tap on the table, going out); card is the discarded card.
void AppendTurnAction(int code, int card) {
    if (moves.TurnActionCount >= 25) return;
    ++moves.TurnActionCount;
    ActionRecord& record = moves.TurnActions[moves.TurnActionCount];
    record[0] = code;
    if (code == actDiscard) record[4] = card;
}

namespace {
QString Num(int n) { return QString::number(n) + QLatin1Char('/'); }

QString Item(const ActionRecord& r) {
    switch (r[0]) {
    case actOfferUpcard: return QStringLiteral("OD") + Num(r[4]);
    case actTakeStock: return QStringLiteral("TS") + Num(r[4]);
    case actTakeDiscard: return QStringLiteral("TD") + Num(r[4]);
    case actNewSet:
    case actNewLowRun:
    case actNewRun: {
        QString text = r[0] == actNewSet ? QStringLiteral("MV") : r[0] == actNewLowRun ? QStringLiteral("ML")
                                                                                         : QStringLiteral("MH");
        const int cards = r[1] < 1 ? 1 : (r[1] > 4 ? 4 : r[1]);
        for (int i = 0; i < cards; ++i) text += Num(r[4 + i]);
        return text + Num(0) + Num(r[2]) + Num(r[19]);
    }
    case actLayOff: return QStringLiteral("MS") + Num(r[4]) + Num(r[18]) + Num(r[2]) + Num(r[19]);
    case actDiscard: return QStringLiteral("DS") + Num(r[4]);
    case actTapTable: return QStringLiteral("TT/");
    case actWentOut: return QStringLiteral("WO/");
    default: return {};
    }
}
}  // namespace

QString BuildMoveText() {
    QStringList items;
    for (int i = 1; i <= moves.TurnActionCount && i <= 25; ++i) items << Item(moves.TurnActions[i]);
    return items.join(QLatin1Char('#'));
}

void TransmitPlayerActions() {
    Guard("Playr:TransmitPlayerActions", [] {
        GameAction action;
        if (!onlineLink.OnlineGame || moves.TurnActionCount <= 0) return;
        oppnent.PeerMovePlayedOut = false;  // the round's last move is this side's from now on
        // The table and the status bar wait for the peer; both are given back however the wait ends (a dropped
        // link included).
        ScopedFlag inhibited(tableInput.MouseInhibited, true);
        ScopedFlag statusEnabled(statusField.Enabled, false);
        ScopedFlag busy(tableInput.ActionBusy);
        while (!onlineLink.PeerWaitingForMove || onlineLink.DataArrived) {
            if (DoIPActionsAndDropPending()) return;
            IPWaitAMoment(3, 500);
        }
        onlineLink.Transmitting = true;
        onlineLink.OutgoingMoveText = BuildMoveText();
        moves.TurnActionCount = 0;
        IPSend(wcMove, onlineLink.OutgoingMoveText);
        while (onlineLink.AwaitingReply) {
            if (DoIPActionsAndDropPending()) return;
        }
    });
}
