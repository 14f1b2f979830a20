#pragma once
// The text of the game link's packets, free of the socket: building a packet, cutting received text into
// packets and checking each, the sequence check and the duplicate strip.
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <vector>

inline const QString kLinkMagic = QStringLiteral("~K2");
inline const QString kCrLf = QStringLiteral("\r\n");

// The limits a peer must keep. A packet longer than this, or a carry-over that grows past it without a
// terminator, drops the link; so does a packet that stays half received longer than the time limit, and more
// packets that move nothing on within one second than the flood limit.
inline constexpr int kMaxPacketLength = 8192;
inline constexpr qint64 kPartialPacketLimitMs = 15000;
// A wait for the peer that has heard nothing from it for this long asks whether it is still there.
inline constexpr qint64 kQuietPeerProbeMs = 20000;
inline constexpr int kFloodLimit = 500;
// Received text not handled yet, at most; the socket reads no more than this ahead either.
inline constexpr int kMaxBacklog = 64 * kMaxPacketLength;
// Complete packets taken from the buffer in one pass before the event loop gets a turn again.
inline constexpr int kPacketsPerPass = 64;

// The next and the previous sequence digit: 1..9 in a ring.
int IPNextPacketSeq(int n);
int IPPrevPacketSeq(int n);
// True for "OR", "DF" and "CV" below level 2: the sender then waits for an "AK".
bool IPNeedsAck(const QString& code, int linkLevel);
// The packet as written: magic, "/", [digit, "%"], code, "=", data, terminator.
QString LinkPacketText(int level, int digit, const QString& code, const QString& data, const QString& terminator);
// Why data cannot travel in a packet ("" when it can): it would start a packet of its own or end one early.
QString UnsendableData(const QString& code, const QString& data);
// The text without leading repeated packets (each ended by the terminator).
QString IPDupStrip(const QString& text, const QString& terminator);

// One packet cut from received text.
struct ReceivedPacket {
    bool sequenced = false;  // the 6th character is "%"
    int digit = 0;           // the sequence digit when sequenced
    QString code;
    QString data;
    bool hadCrLf = false;    // the packet's text held CR LF
    bool foreign = false;    // another game's magic
};
// Cuts text that begins with "~K" into its packets (at each later magic) and checks each: the form
// "~K2/" [digit "%"] two letters "=" data, nothing but one ending CR LF of control characters. Returns "" and
// the packets, or why the text is malformed.
QString SplitPackets(const QString& text, std::vector<ReceivedPacket>& packets);

// Why the data of a code whose form the link knows cannot be read ("" when it can): "xL" the level, "%", a name
// of at most 64 characters, "%"; "xR" and "xZ" a digit; "DN" and "Rs" a number.
QString PeerDataFault(const QString& code, const QString& data);

// The result of the sequence check of a sequenced packet at level 2 or more.
enum class SeqResult {
    Dispatch,
    Skip,
    SkipRepeatReceipt,   // a resend of a packet already accepted: its receipt goes again
    SkipConfirm,         // a repeated receipt whose confirmation was lost: confirm again
    ConfirmSettled,      // an "xZ" for the receipt awaiting it
    ReceiptProved,       // the next data packet proves that the peer got the receipt
};
SeqResult IPSequenceCheck(const QString& code, int digit, int inSeq, int outSeq, bool awaitingReceipt,
                          bool awaitingConfirm);

// What one arrival hands on at level 3 or 4 (receiving, step 4): the text before the first terminator, with the
// rest kept; or, with no terminator, the whole text when the terminator is still empty, or with grace when the
// text is an unsequenced packet (a peer still at level 0: the guest's "AK" "DEAL"); else nothing and the text
// kept whole. A sequenced packet always waits for its terminator: TCP may deliver it in pieces.
struct Frame {
    bool taken = false;
    QString text;
    QString carryOver;
};
Frame TakeFrame(const QString& text, const QString& terminator, bool framingGrace);
