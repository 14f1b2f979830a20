/*
 * Turns packets into text and received text back into checked packets, keeping no state between
 * calls: the caller passes in the sequence digits, the waiting flags and the terminator, and acts
 * on the answer. TakeFrame cuts one frame at the terminator and hands back the rest, IPDupStrip
 * drops leading repeats, and SplitPackets parses text into code and data. PeerDataFault and
 * IPSequenceCheck then judge a parsed code. The checks that return text give an empty string for
 * success and otherwise the reason.
 */
#include "online/linkpacket.h"
#include "online/wirecodes.h"

namespace {
bool IsLetter(QChar c) { return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')); }
bool IsSeqDigit(QChar c) { return c >= QLatin1Char('1') && c <= QLatin1Char('9'); }
bool IsControl(QChar c) { return c.unicode() < 32 || c.unicode() == 127; }
}  // namespace

// A count of 0, outside the ring, steps to 1 here and to 9 in IPPrevPacketSeq.
int IPNextPacketSeq(int n) { return n >= 9 ? 1 : n + 1; }
int IPPrevPacketSeq(int n) { return n <= 1 ? 9 : n - 1; }

bool IPNeedsAck(const QString& code, int linkLevel) {
    return linkLevel < 2 && (code == wcMove || code == wcFirstDeal || code == wcChat);
}

// Code "AK" with data "OK" gives "~K2/AK=OK" below level 2, and "~K2/3%AK=OK" plus the terminator
// at level 2 with digit 3.
QString LinkPacketText(int level, int digit, const QString& code, const QString& data, const QString& terminator) {
    QString text = kLinkMagic + QLatin1Char('/');
    if (level >= 2) text += QString::number(digit) + QLatin1Char('%');
    text += code + QLatin1Char('=') + data;
    if (level >= 2) text += terminator;
    return text;
}

QString UnsendableData(const QString& code, const QString& data) {
    if (code.size() != 2 || !IsLetter(code[0]) || !IsLetter(code[1])) return QStringLiteral("not a code");
    // "WG" carries the sender's own magic to a copy of another game, which cuts at its own.
    if (data.contains(kLinkMagic) && code != wcWrongGame) return QStringLiteral("holds the packet marker");
    for (QChar c : data)
        if (IsControl(c)) return QStringLiteral("holds a control character");
    for (QChar c : data)
        if (c.unicode() > 255) return QStringLiteral("holds a character the link cannot carry");
    // The longest head, "~K2/3%AK=", takes 9 characters, so 16 leaves 7 for the terminator. Data
    // of 8176 characters still passes.
    if (data.size() + 16 > kMaxPacketLength) return QStringLiteral("too long");
    return {};
}

QString IPDupStrip(const QString& text, const QString& terminator) {
    // An empty terminator would be found at 0 with a length of 0, and the loop below would never
    // shorten the text.
    if (terminator.isEmpty()) return text;
    QString rest = text;
    for (;;) {
        const qsizetype first = rest.indexOf(terminator);
        if (first < 0) return rest;
        const qsizetype len = first + terminator.size();
        if (rest.indexOf(terminator, len) < 0) return rest;
        // With "#" as terminator, "A#A#B#" becomes "A#B#": each pass drops one leading copy, and
        // the last copy stays.
        if (QStringView(rest).mid(len, len) != QStringView(rest).left(len)) return rest;
        rest = rest.mid(len);
    }
}

QString SplitPackets(const QString& text, std::vector<ReceivedPacket>& packets) {
    packets.clear();
    qsizetype at = 0;
    while (at < text.size()) {
        // The search starts behind this packet's own magic, otherwise it would find the same
        // packet again.
        qsizetype next = text.indexOf(kLinkMagic, at + kLinkMagic.size());
        QStringView p = QStringView(text).mid(at, next < 0 ? -1 : next - at);
        at = next < 0 ? text.size() : next;
        ReceivedPacket r;
        // Only the first packet may carry another game's magic ("~K" and another character).
        if (!p.startsWith(QLatin1String("~K")) || p.size() < 7 || p[3] != QLatin1Char('/')) return QStringLiteral("a packet without its head");
        r.foreign = p[2] != QLatin1Char('2');
        // Noted before the ending is cut off, since afterwards the CR LF is gone.
        r.hadCrLf = p.contains(kCrLf);
        if (p.endsWith(kCrLf)) p.chop(2);
        qsizetype codeAt = 4;
        // The size is tested again because the cut may have left only 5 of the 7 characters
        // required above.
        if (p.size() > 5 && p[5] == QLatin1Char('%')) {
            if (!IsSeqDigit(p[4])) return QStringLiteral("a bad sequence digit");
            r.sequenced = true;
            r.digit = p[4].unicode() - '0';
            codeAt = 6;
        }
        if (p.size() < codeAt + 3 || !IsLetter(p[codeAt]) || !IsLetter(p[codeAt + 1]) || p[codeAt + 2] != QLatin1Char('='))
            return QStringLiteral("a packet without its code");
        r.code = p.mid(codeAt, 2).toString();
        r.data = p.mid(codeAt + 3).toString();
        // Catches a CR LF anywhere but at the end, as only one ending pair was removed.
        for (QChar c : r.data)
            if (IsControl(c)) return QStringLiteral("a control character in the data");
        if (p.size() > kMaxPacketLength) return QStringLiteral("an oversized packet");
        // Packets cut before a malformed one stay in the vector, so the returned reason must be
        // looked at first.
        packets.push_back(std::move(r));
    }
    return {};
}

QString PeerDataFault(const QString& code, const QString& data) {
    bool ok = false;
    if (code == wcLinkLevel) {
        // Splitting gives at least one part even for empty data, so parts[0] exists. "2%Ann%"
        // gives three, the last one empty.
        const QStringList parts = data.split(QLatin1Char('%'));
        const int level = parts[0].toInt(&ok);
        if (parts.size() < 3 || !ok || level < 0 || level > 99 || parts[1].size() > 64)
            return QStringLiteral("a link offer that cannot be read");
    } else if (code == wcReceipt || code == wcConfirm) {
        if (data.size() != 1 || data[0] < QLatin1Char('0') || data[0] > QLatin1Char('9'))
            return QStringLiteral("a receipt that cannot be read");
    } else if (code == wcRuleWord || code == wcCounterRules) {
        // A rule word: bits 0 to 18 only; a counter-proposal has the identity after a "/".
        const qsizetype slash = data.indexOf(QLatin1Char('/'));
        if (code == wcCounterRules && slash < 0) return QStringLiteral("a counter-proposal that cannot be read");
        const QString word = code == wcCounterRules ? data.left(slash) : data;
        const int value = word.toInt(&ok);
        // The upper bound is 524287, which has six digits.
        if (!ok || word.size() > 7 || value < 0 || value >= (1 << 19)) return QStringLiteral("a rule word that cannot be read");
    } else if (code == wcDealSeed || code == wcSeedRequest) {
        const qsizetype eq = data.indexOf(QLatin1Char('='));
        // The number is read after the first "=" if there is one, otherwise from the whole data.
        const double seed = (eq >= 0 ? data.mid(eq + 1) : data).toDouble(&ok);
        if (!ok || seed < 0 || seed > 1e15) return QStringLiteral("a deal seed that cannot be read");
    }
    // Codes not named above pass unexamined.
    return {};
}

// Receipts and confirmations come first because their digit names the packet they answer: "xR" is
// matched with outSeq, "xZ" with inSeq. For other codes inSeq is the last digit accepted: at 9,
// another 9 is a repeat and 1 is the next packet.
SeqResult IPSequenceCheck(const QString& code, int d, int inSeq, int outSeq, bool awaitingReceipt,
                          bool awaitingConfirm) {
    if (code == wcConfirm) return d == inSeq ? SeqResult::ConfirmSettled : SeqResult::Skip;
    if (code == wcReceipt) {
        if (d != outSeq) return SeqResult::Skip;
        return awaitingReceipt ? SeqResult::Dispatch : SeqResult::SkipConfirm;
    }
    if (d == inSeq && !awaitingConfirm) return SeqResult::SkipRepeatReceipt;
    if (d == IPNextPacketSeq(inSeq)) return awaitingConfirm ? SeqResult::ReceiptProved : SeqResult::Dispatch;
    return SeqResult::Skip;
}

namespace {
// The text begins with a sequenced packet's head ("~K2/" digit "%"), or is too short yet to tell: a peer that
// sequences frames too, so such a text without its terminator is a packet not all of which has come.
bool SequencedHead(const QString& text) { return text.size() < 7 || text[5] == QLatin1Char('%'); }
}  // namespace

Frame TakeFrame(const QString& text, const QString& terminator, bool framingGrace) {
    Frame f;
    // An empty terminator (a level raised by detection before the first deal) finds nothing to cut at.
    const qsizetype end = terminator.isEmpty() ? -1 : text.indexOf(terminator);
    if (end >= 0) {
        // One frame is taken per call: with "#" as terminator, "~K2/3%AK=OK#~K2/4" gives
        // "~K2/3%AK=OK" and carries "~K2/4" over.
        f.taken = true;
        f.text = text.left(end);
        f.carryOver = text.mid(end + terminator.size());
    } else if (terminator.isEmpty() || (framingGrace && !SequencedHead(text))) {
        f.taken = true;  // the carry-over it held is used up
        f.text = text;
    } else {
        // Nothing is consumed, so later text has to be appended to this carry-over before the next
        // try.
        f.carryOver = text;
    }
    return f;
}
