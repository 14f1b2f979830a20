// The two-letter codes of the link's packets, each with what its data carries (a packet is its code, "=" and
// the data: linkpacket.h). Senders pass these names to IPSend and the receivers compare with them; a literal
// code there is refused by scripts/check-rules. They are QStrings over static data: sending or comparing one
// allocates nothing.
#pragma once

#include <QString>
#include <QStringList>

// ---- the link itself
inline const QString wcLinkLevel = QStringLiteral("xL");   // the offered level "4", "%", the sender's name, "%"
inline const QString wcAck = QStringLiteral("AK");         // "OK" for a packet handled, "DEAL" for the first deal
inline const QString wcReceipt = QStringLiteral("xR");     // the sequence digit of the packet receipted
inline const QString wcConfirm = QStringLiteral("xZ");     // the sequence digit of the receipt confirmed
inline const QString wcWrongGame = QStringLiteral("WG");   // the sending host's packet magic, to another game's copy
inline const QString wcKeepAlive = QStringLiteral("KA");   // "0": a waiting side asks whether the peer is there

// ---- the rule agreement
inline const QString wcRuleWord = QStringLiteral("PF");        // the sender's rule word, as decimal text
inline const QString wcGuestDeclines = QStringLiteral("FS");   // "OK": the guest turns the host's rules down
inline const QString wcGuestAgrees = QStringLiteral("HC");     // the guest's identity and online name
inline const QString wcCounterRules = QStringLiteral("NG");    // the guest's rule word, "/", identity and name
inline const QString wcHostAccepts = QStringLiteral("OK");     // the host's identity and online name: the game is on
inline const QString wcHostDeclines = QStringLiteral("DE");    // "OK": the host turns the guest away

// ---- the deals
inline const QString wcFirstDeal = QStringLiteral("DF");    // the host's seed of the first deal, as decimal text
inline const QString wcDealSeed = QStringLiteral("DN");     // the shared seed of a later deal, as decimal text
inline const QString wcSeedRequest = QStringLiteral("Rs");  // the sender's shared seed (0): asks for the peer's
inline const QString wcDealReady = QStringLiteral("Dr");    // "0": the sender is ready for the shuffle
inline const QString wcDealDone = QStringLiteral("Dp");     // "0": the sender has dealt

// ---- the play
inline const QString wcWaiting = QStringLiteral("MA");  // "TRUE" / "FALSE": the sender waits for this side's turn
inline const QString wcLead = QStringLiteral("LS");     // "TRUE" / "FALSE" on the offered up-card, or "REVERT"
inline const QString wcMove = QStringLiteral("OR");     // the sender's turn as a move text
inline const QString wcChat = QStringLiteral("CV");     // a chat line, escaped
inline const QString wcExit = QStringLiteral("EX");     // "OK": the sender leaves the game

// A packet of data: any but the link's own receipt and confirmation, which carry a digit of the sequence.
inline bool IsDataCode(const QString& code) { return code != wcReceipt && code != wcConfirm; }

// Every code above: a packet with any other code is ignored.
inline const QStringList wcAllCodes = {
    wcSeedRequest, wcDealReady, wcDealDone, wcWrongGame, wcLinkLevel, wcReceipt, wcConfirm, wcRuleWord,
    wcGuestDeclines, wcGuestAgrees, wcHostAccepts, wcHostDeclines, wcAck, wcWaiting, wcFirstDeal, wcDealSeed,
    wcLead, wcMove, wcChat, wcExit, wcCounterRules, wcKeepAlive};
