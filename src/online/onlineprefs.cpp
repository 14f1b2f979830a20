/*
 * Agrees the rules of an online game between host and guest, and turns the local rule options into
 * a bit word and back. The host answers a "PF" with its own; the guest compares the two words,
 * asks its player if they differ, and replies with "HC" to accept or "NG" to counter. The host's
 * player then accepts with "OK" or declines. Both sides end with the same word in AgreedRuleMask,
 * and HandshakeDone closes the exchange to further codes. Message boxes interrupt these steps, so
 * the link is checked again after them.
 */
#include "online/onlineprefs.h"

#include "game/scoring/playersstate.h"
#include "media/sound.h"
#include "online/addresses.h"
#include "online/commform.h"
#include "online/connect.h"
#include "online/forum.h"
#include "online/onlinesettingsstate.h"
#include "online/hostlist.h"
#include "online/link.h"
#include "online/linksocket.h"
#include "online/locallinkstate.h"
#include "online/online.h"
#include "online/prefneg.h"
#include "online/wirecodes.h"
#include "platform/errors.h"
#include "prefs/catalogue.h"
#include "prefs/prefsstate.h"
#include "game/scoring/scoringtypes.h"
#include "shell/general.h"
#include "shell/message.h"


namespace {
const QString kCrLfText = QStringLiteral("\r\n");

// The identity and the online name this copy sends in "HC", "NG" and "OK".
QString OwnIdentityAndName() { return LinkSafeText(connection.OwnLinkIdentity + onlineSettings.OnlineName); }

// Splits the peer's identity and name at the first ")".
void TakePeerIdentity(const QString& text) {
    // The text "pc (x)Ann" splits into the identity "pc (x)" and the name "Ann". Only the first
    // ")" counts, so the name may hold others; with none at all, the whole text is the name and
    // the identity is empty.
    const qsizetype close = text.indexOf(QLatin1Char(')'));
    onlinePrefs.PeerLinkIdentity = PeerDisplayText(close >= 0 ? text.left(close + 1) : QString());
    onlineLink.PeerOnlineName = PeerDisplayText(close >= 0 ? text.mid(close + 1) : text);
    // The peer's address is the connection's, whatever its text says.
    forum.PeerAddress = GameSocket().RemoteHost();
    connection.ConnectedAddress = forum.PeerAddress;
}

// For a player named Ann the data reads "4%Ann%".
void SendLinkOffer() {
    IPSend(wcLinkLevel, QStringLiteral("4%") + LinkSafeText(players.PlayerName) + QLatin1Char('%'));
}

// The guest, on the host's "PF".
void GuestReceivesHostWord(int word) {
    // Each agreement starts from the saved word, so adjustments made for an earlier host are not
    // carried over. HostRuleMask must be set before AgreeGuestPrefs runs, because the list of
    // differences is made from it.
    OnlinePrefsState& p = onlinePrefs;
    p.HostRuleMask = word;
    p.OnlineRulePrefs = p.SavedOnlinePrefs;
    // Equal words count as accepted without asking the player.
    if (p.HostRuleMask == p.OnlineRulePrefs) {
        p.GuestAgreement = 1;
    } else {
        AgreeGuestPrefs();
        if (!onlineLink.OnlineSide || GameSocket().State() != sckConnected) return;  // the link went meanwhile
        if (p.GuestAgreement == -1) {
            IPSend(wcGuestDeclines, QStringLiteral("OK"));
            IPClose();
            return;
        }
    }
    // A counter sends this player's word in front of the identity, as in "12/pc (x)Ann", and
    // OnlinePrefsCounterProposal takes it apart on the host. The agreed word is the guest's own
    // after a counter and the host's after an acceptance; HostReceivesGuest makes the matching
    // choice.
    if (p.GuestAgreement == 0) {
        IPSend(wcCounterRules, QString::number(p.OnlineRulePrefs) + QLatin1Char('/') + OwnIdentityAndName());
        onlineLink.AgreedRuleMask = p.OnlineRulePrefs;
    } else {
        IPSend(wcGuestAgrees, OwnIdentityAndName());
        onlineLink.AgreedRuleMask = p.HostRuleMask;
    }
    SendLinkOffer();
}

// The host, on the guest's "HC" (or "NG", whose conditions are already in GuestConditions).
void HostReceivesGuest(const QString& data) {
    OnlinePrefsState& p = onlinePrefs;
    OnlineLinkState& l = onlineLink;
    TakePeerIdentity(data);
    // Acknowledged before the box goes up, so that the guest has its answer however long the
    // host's player takes to choose.
    IPSend(wcAck, QStringLiteral("OK"));
    if (commForm.HostConnectMode == 2) CloseCommForm();
    SpeakOut(0, QStringLiteral("You have a guest."));
    const QString q = QStringLiteral("\"");
    QString text = QStringLiteral("Your online invitation has been accepted.") + kCrLfText + kCrLfText +
                   QStringLiteral("Your opponent is ") + q + onlineLink.PeerOnlineName + q + p.GuestConditions;
    if (onlineSettings.OnlineMinDialog == 0) {
        text += kCrLfText + kCrLfText + QStringLiteral("Select:") + kCrLfText +
                QStringLiteral("      \"Disconnect\" if you no longer wish to be online.") + kCrLfText +
                QStringLiteral("      \"Decline\" to decline this opponent, but remain") + kCrLfText +
                QStringLiteral("                      as a waiting host.") + kCrLfText +
                QStringLiteral("      \"Accept\" if you are ready to start.");
    }
    // Remembered for the choice of the agreed word, then cleared, so that a later guest who simply
    // accepts is not shown this guest's conditions.
    const bool conditions = !p.GuestConditions.isEmpty();
    p.GuestConditions.clear();
    int answer = ShowMessage(text, 2, QStringLiteral("Disconnect"), QStringLiteral("Decline"), QStringLiteral("Accept"),
                             {}, 3, kProgramTitle + QStringLiteral(" - Guest Acceptance"));
    if (answer < 1 || answer > 3) answer = 3;  // closed without a choice: the default
    // The guest may have gone while the box was up.
    if (GameSocket().State() != sckConnected || l.LinkDropped) return;
    // Both refusals tell the guest. Disconnect also removes the announcement and ends hosting,
    // while Decline puts the announcement back, if there is one, and listens for the next guest.
    if (answer != 3) {
        IPSend(wcHostDeclines, QStringLiteral("OK"));
        if (answer == 1) {
            FTPRemoveHost(forum.OwnHostFile);
            IPLinkDisconnect(true);
            l.Hosting = false;
            RunHostWaitingTimer(false);
            return;
        }
        if (!forum.OwnHostFile.isEmpty()) FTPReInstateHost(forum.OwnHostFile);
        ListenAgainAsHost();
        ShowMessage(QStringLiteral("You are still connected as a waiting host."), 2, QStringLiteral("OK"), {}, {}, {}, 1,
                    QStringLiteral("Waiting As Host"));
        return;
    }
    // HostRuleMask holds the guest's word here, taken from its "NG". With conditions the host has
    // just accepted that word; without them its own stands.
    onlineLink.AgreedRuleMask = conditions ? p.HostRuleMask : p.OnlineRulePrefs;
    l.HandshakeDone = true;
    l.Hosting = false;
    if (linkHooks.checkOnlineButtons) linkHooks.checkOnlineButtons();
    RunHostWaitingTimer(false);
    l.OnlineGame = true;
    SpeakOut(0, QStringLiteral("Connection has been made."));
    if (linkHooks.onlineMenusEnable) linkHooks.onlineMenusEnable(false);
    GetIPAddresses();
    // Rebuilt from the addresses just read, because the "OK" below carries it to the guest.
    connection.OwnLinkIdentity = WS_GetLocalHostName() + QStringLiteral(" (") + addresses.LocalIPAddress + QLatin1Char(')');
    // The "OK" must leave before the first deal: it is what makes the guest set OnlineGame.
    IPSend(wcHostAccepts, OwnIdentityAndName());
    // The host takes its announcement off the forum itself: no other player may remove it.
    FTPRemoveHost(forum.OwnHostFile);
    FTPClose();
    DoFirstOnlineDeal();
}

// The guest, on the host's "OK": the game is on.
void GuestAccepted(const QString& data) {
    OnlineLinkState& l = onlineLink;
    // The game is on before the answer goes: the host's first deal, right behind its "OK", may be handled
    // inside the send.
    const qsizetype eq = data.indexOf(QLatin1Char('='));
    // Only what follows the first "=" is identity and name; without one, the whole data is.
    TakePeerIdentity(eq >= 0 ? data.mid(eq + 1) : data);
    l.OnlineGame = true;
    l.HandshakeDone = true;
    IPSend(wcAck, QStringLiteral("OK"));
    if (!l.OnlineGame) return;  // the host went meanwhile
    SpeakOut(0, QStringLiteral("Connection has been made."));
    if (linkHooks.onlineMenusEnable) linkHooks.onlineMenusEnable(false);
    l.HandshakeDone = true;
    if (commForm.GuestConnectMode == 3) {
        FTPRemoveHost(hostList.HostFiles[hostList.SelectedHost]);
        FTPClose();
    }
}
}  // namespace

// A Boolean option takes one bit, a number two neighbouring ones: with bit 4, the value 1 gives 4
// and the value 2 gives 4 + 8 = 12. Values below 1 set neither. OnlinePrefsDecode relies on this
// layout, so the two must change together.
int OnlinePrefsEncode() {
    int word = 0;
    Guard("Options:OnlinePrefsEncode", [&] {
        for (const RuleOption& o : CatalogueOptions(prefOnline)) {
            if (const auto* b = std::get_if<bool PrefsState::*>(&o.field)) {
                if (prefs.**b) word |= o.bit;
            } else {
                const int value = prefs.*std::get<int PrefsState::*>(o.field);
                if (value >= 1) word |= o.bit;
                if (value == 2) word |= o.bit << 1;
            }
        }
    });
    return word;
}

void OnlinePrefsDecode(int word) {
    Guard(
        "Options:OnlinePrefsDecode",
        [&] {
            for (const RuleOption& o : CatalogueOptions(prefOnline)) {
                // An option without a bit is not part of the word and keeps its local value;
                // decoding it would switch it off.
                if (!o.bit) continue;
                if (const auto* b = std::get_if<bool PrefsState::*>(&o.field))
                    prefs.**b = (word & o.bit) != 0;
                else
                    prefs.*std::get<int PrefsState::*>(o.field) = (word & (o.bit << 1)) ? 2 : (word & o.bit) ? 1 : 0;
            }
            // Derived from two of the options, so it is worked out after the loop has set them.
            prefs.ScoringType = ScoringTypeOf(prefs.HollywoodScoring, prefs.SeriesScoring);
        },
        word);
}

// Counts options, not bits: a number of 2 adds one, and options without a bit in the rule word
// count too.
int CountSetOptions() {
    int count = 0;
    Guard("Options:CountSetOptions", [&] {
        // Set: a Boolean on, a number above 0 (-1 is no tournament dealing).
        for (const RuleOption& o : CatalogueOptions(prefOnline))
            std::visit([&](auto field) { count += prefs.*field > 0 ? 1 : 0; }, o.field);
    });
    return count;
}

// The lines tell what would change for this player if the peer's word were taken. With peer 5 and
// own 6, the lowest bit gives "Enabled" with caption 1, the next "Disabled" with caption 2, and
// the third agrees and is left out. On the host the same list shows what the guest asks for.
QString OnlinePrefsDiscrepencies() {
    QString list;
    Guard("Options:OnlinePrefsDiscrepencies", [&] {
        const int peer = onlinePrefs.HostRuleMask;
        const int own = onlinePrefs.OnlineRulePrefs;
        for (int k = 0; k < kRuleBits; ++k) {
            const int bit = 1 << k;
            if ((peer & bit) == (own & bit)) continue;
            list += kCrLfText + ((own & bit) ? QStringLiteral("     Disabled: ") : QStringLiteral("     Enabled: ")) +
                    PrefNegBoxCaption(k + 1);
        }
    });
    return list;
}

// Asks until the player chooses something other than Adjust. The list is made afresh on each pass,
// so after an adjustment the box may change from the four-button form to "Preferences agree.".
void AgreeGuestPrefs() {
    Guard("Commcode:AgreeGuestPrefs", [] {
        OnlinePrefsState& p = onlinePrefs;
        p.PrefNegMode = 1;
        for (;;) {
            const QString list = OnlinePrefsDiscrepencies();
            int answer = 0;
            if (!list.isEmpty()) {
                answer = ShowMessage(QStringLiteral("The Host has different online preferences.") + kCrLfText + kCrLfText +
                                         QStringLiteral("If you accept, the game will be played as follows:") + list,
                                     2, QStringLiteral("Disconnect"), QStringLiteral("Adjust"), QStringLiteral("Counter"),
                                     QStringLiteral("Accept"), 4,
                                     kProgramTitle + QStringLiteral(" - Guest Preference Agreement"));
                // A box closed without a choice counts as Accept, here and in the shorter box
                // below.
                if (answer < 1 || answer > 4) answer = 4;
            } else {
                answer = ShowMessage(QStringLiteral("Preferences agree."), 2, QStringLiteral("Disconnect"),
                                     QStringLiteral("Adjust"), QStringLiteral("Accept"), {}, 3,
                                     kProgramTitle + QStringLiteral(" - Preference Agreement"));
                if (answer < 1 || answer > 3) answer = 3;
                // Accept is the third button here but the fourth in the other box, where 3 means
                // Counter; the answer is brought to that numbering before it is translated into
                // GuestAgreement.
                if (answer == 3) answer = 4;
            }
            // Adjust: the box itself has shown the online preferences form; the list is made again.
            if (answer == 2) continue;
            p.GuestAgreement = answer == 1 ? -1 : answer == 3 ? 0 : 1;
            return;
        }
    });
}

void OnlinePrefsReceived(const QString& code, const QString& data) {
    Guard("Commcode:IPDataReceived", [&] {
        OnlineLinkState& l = onlineLink;
        // The agreement happens once per link, each code on its own side.
        if (l.HandshakeDone) return;
        if (code == wcRuleWord) {
            // Text that is not a number gives 0, and the mask drops bits outside the rule word.
            const int word = data.toInt() & kRuleWordMask;
            if (l.OnlineSide == 1) {
                onlinePrefs.HostRuleMask = word;
                onlinePrefs.OnlineRulePrefs = onlinePrefs.SavedOnlinePrefs;
                // The link offer goes ahead of the rule word, whose handling on the guest's side
                // can wait at a box for the player.
                SendLinkOffer();
                IPSend(wcRuleWord, QString::number(onlinePrefs.OnlineRulePrefs));
            } else if (l.OnlineSide == 2) {
                GuestReceivesHostWord(word);
            }
        } else if (code == wcGuestAgrees) {
            if (l.OnlineSide == 1) HostReceivesGuest(data);
        } else if (code == wcHostAccepts) {
            if (l.OnlineSide == 2) GuestAccepted(data);
        }
    }, code, data);
}

// From "12/pc (x)Ann" the word 12 goes into HostRuleMask and "pc (x)Ann" is returned. On the
// guest's side, or once the handshake is done, the text is still split but no state changes.
QString OnlinePrefsCounterProposal(const QString& data) {
    return Guard("Commcode:IPDataReceived", [&] {
        const qsizetype slash = data.indexOf(QLatin1Char('/'));
        if (onlineLink.OnlineSide != 1 || onlineLink.HandshakeDone) return data.mid(slash + 1);
        onlinePrefs.HostRuleMask = data.left(slash).toInt() & kRuleWordMask;
        const QString list = OnlinePrefsDiscrepencies();
        // Cleared first, so that a proposal without differences leaves no conditions from an
        // earlier one.
        onlinePrefs.GuestConditions.clear();
        if (!list.isEmpty())
            onlinePrefs.GuestConditions = kCrLfText + kCrLfText + QStringLiteral("Acceptance is contingent upon your agreement") +
                                          kCrLfText + QStringLiteral("to the following preference changes:") + list;
        return data.mid(slash + 1);
    }, data);
}
