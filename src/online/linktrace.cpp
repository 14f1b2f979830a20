// The developer mode's link trace: the last thirty distinct packets written and handled.
#include <algorithm>

#include "online/link.h"
#include "online/linkpacket.h"
#include "online/wirecodes.h"
#include "platform/errors.h"

// Compares with entry 1 only, so a packet that returns after a different one gets a new entry.
void AddToCommStack(const QString& direction, const QString& sequence, const QString& code, const QString& data) {
    Guard("Commcode:AddToCommStack", [&] {
        auto& trace = onlineLink.LinkTrace;
        LinkTraceEntry& newest = trace[1];
        if (newest.direction == direction && newest.sequence == sequence && newest.code == code && newest.data == data) {
            // A peer that repeats itself endlessly only keeps the count at its top.
            if (newest.repeats < 32767) ++newest.repeats;
            return;
        }
        // Runs from the oldest end: 29 goes to 30, then 28 to 29, and the former entry 30 is lost.
        // Run the other way, entry 1 would be copied over all the others.
        for (int i = 30; i > 1; --i) trace[i] = trace[i - 1];
        trace[1] = LinkTraceEntry{direction, sequence, code, data, 0};
    }, direction, sequence, code, data);
}

// Walks from the older entries to entry 1, the newest. A count of 50 is taken as 30, and a
// negative one as 0, which gives an empty text, as does a range without a data packet.
QString CommStackString(int count) {
    return Guard("Commcode:CommStackString", [&] {
        const auto& trace = onlineLink.LinkTrace;
        int i = std::clamp(count, 0, 30);
        // The text begins with the oldest data packet: entries never filled and receipts before it are passed.
        while (i >= 1 && (trace[i].direction.isEmpty() || !IsDataCode(trace[i].code))) --i;
        QString text;
        for (; i >= 1; --i) {
            const LinkTraceEntry& e = trace[i];
            if (e.direction.isEmpty()) continue;
            // A confirmation gets no line break because it continues the line of the receipt
            // before it.
            if (e.code != wcConfirm && !text.isEmpty()) text += kCrLf;
            const bool in = e.direction == QLatin1String("In:");
            if (e.code == wcReceipt) {
                text += (in ? QStringLiteral("       Received receipt for ") : QStringLiteral("       Sent receipt for ")) + e.data;
            } else if (e.code == wcConfirm) {
                if (!in)
                    text += QStringLiteral(".  Sent confirmation");
                else
                    text += e.data != QLatin1String("0") ? QStringLiteral(".  Received confirmation")
                                                         : QStringLiteral(".  Assumed confirmation");
            } else {
                text += e.direction + QLatin1Char('(') + e.sequence + QStringLiteral("):") + e.code + QLatin1Char('=');
                QString rest = e.data;
                // Breaks long data before a '#' found at position 39 or later. With 100 characters
                // and '#' at 10, 45 and 90, the first piece has 45; the rest starts with its '#',
                // and the next one, now at 45, gives another piece of 45 and leaves 10.
                for (qsizetype hash; rest.size() >= 41 && (hash = rest.indexOf(QLatin1Char('#'), 39)) >= 0;) {
                    text += rest.left(hash) + kCrLf + QString(18, QLatin1Char(' '));
                    rest = rest.mid(hash);
                }
                text += rest;
            }
            // repeats counts the further times, so 2 is shown as (x3).
            if (e.repeats > 0) text += QStringLiteral(" (x") + QString::number(e.repeats + 1) + QLatin1Char(')');
        }
        return text;
    }, count);
}
