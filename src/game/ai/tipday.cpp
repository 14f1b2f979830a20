#include "game/ai/tipday.h"

#include <algorithm>

#include "game/ai/autoplaystate.h"
#include "game/ai/helpasst.h"
#include "game/cardctrl.h"
#include "shell/random.h"
#include "game/scoring/playersstate.h"
#include "online/linkstate.h"
#include "platform/errors.h"
#include "platform/savefile.h"
#include "prefs/dialog/configstate.h"
#include "prefs/options.h"
#include "prefs/prefsstate.h"
#include "shell/entrystate.h"
#include "shell/general.h"
#include "shell/generalstate.h"
#include "ui/menus.h"

TipDayState tipDay;

namespace {
// Returns a reference, so the setter can replace the stored function; an empty one means the real
// window is shown.
std::function<void()>& StandIn() {
    // test hook: what shows the tip of the day in its place.
    static std::function<void()> standIn;
    return standIn;
}
}  // namespace

void SetTipWindowStandIn(std::function<void()> standIn) { StandIn() = std::move(standIn); }

QString TipsFilePath() { return ProgramFolder() + QStringLiteral("/VRGTips.txt"); }

// Keeps a line when the part before its first colon holds a Z or a B. "B:2003|Try <gn>" is stored
// as "2003|Try " followed by the program title. A line without a colon has no flags and is
// skipped.
void LoadTips() {
    Guard("Helpasst:LoadTips", [] {
        tipDay.TipList.clear();
        QByteArray bytes;
        ReadFileWhole(TipsFilePath(), bytes);
        for (QString line : QString::fromUtf8(bytes).split(QLatin1Char('\n'))) {
            line.remove(QLatin1Char('\r'));
            const qsizetype colon = line.indexOf(QLatin1Char(':'));
            const QString flags = colon >= 0 ? line.left(colon) : QString();
            if (!flags.contains(QLatin1Char('Z')) && !flags.contains(QLatin1Char('B'))) continue;
            QString text = line.mid(colon + 1);
            const qsizetype gn = text.indexOf(QStringLiteral("<gn>"));
            if (gn >= 0) text.replace(gn, 4, kProgramTitle);
            tipDay.TipList.append(text);
        }
        tipDay.TipCount = static_cast<int>(tipDay.TipList.size());
        // One zero per tip with the round at 1 makes every tip due; nexttip indexes this list and
        // TipList with the same number.
        tipDay.TipShownCounts = QList<int>(tipDay.TipCount, 0);
        tipDay.TipRound = 1;
        // Set even when no line was usable, so later calls do not read the file again.
        tipDay.TipsLoaded = true;
    });
}

void nexttip() {
    Guard("Helpasst:nexttip", [] {
        if (tipDay.TipCount < 1) return;
        RandomizeFromClock();
        // Needs Rnd to stay below 1: with 42 tips, 0.5 gives tip 22.
        tipDay.CurrentTip = static_cast<int>(Rnd() * tipDay.TipCount) + 1;
        const int step = tipDay.CurrentTip % 2 != 0 ? 1 : -1;
        // A tip that has had its showings of this round gives way to its neighbour; a round always holds one due.
        while (tipDay.TipShownCounts[tipDay.CurrentTip - 1] >= tipDay.TipRound) {
            tipDay.CurrentTip += step;
            // The walk wraps at both ends, so it reaches a due tip from wherever it starts.
            if (tipDay.CurrentTip > tipDay.TipCount) tipDay.CurrentTip = 1;
            if (tipDay.CurrentTip < 1) tipDay.CurrentTip = tipDay.TipCount;
        }
        const QString text = tipDay.TipList[tipDay.CurrentTip - 1];
        // "2003|Text" splits into help topic 2003 and the text after the bar; without a bar the
        // whole entry is text.
        const qsizetype bar = text.indexOf(QLatin1Char('|'));
        if (bar >= 0) {
            tipDay.TipTopic = text.left(bar).trimmed().toInt();
            tipDay.TipText = text.mid(bar + 1);
            tipDay.MoreInfoVisible = true;
        } else {
            tipDay.TipTopic = 0;
            tipDay.TipText = text;
            tipDay.MoreInfoVisible = false;
        }
        tipDay.ShowHowVisible = tipDay.TipTopic >= 2000 && tipDay.TipTopic <= 2020;
        tipDay.TipCounter = QStringLiteral("Tip:") + QString::number(tipDay.CurrentTip) + QStringLiteral(" of ") +
                            QString::number(tipDay.TipCount);
        tipDay.TipShownCounts[tipDay.CurrentTip - 1] += 1;
        // When no count is below the round, the round goes up. Three tips with counts 1, 1, 1 move
        // from round 1 to 2, so all are due again; without this the search loop above would not
        // end.
        bool due = false;
        for (int count : tipDay.TipShownCounts) due = due || count < tipDay.TipRound;
        if (!due) tipDay.TipRound += 1;
    });
}

void ShowTipHelp() {
    Guard("Helpasst:ShowTipHelp", [] {
        if (tipDay.TipTopic >= 1) ShowHelp(tipDay.TipTopic);
    });
}

void DoTipPref() {
    // Topic 2005 opens page 4; 2000 and 2001 both give page 0, and 2020 gives 19.
    Guard("Helpasst:DoTipPref", [] { ConfigureAtPage(std::clamp(tipDay.TipTopic - 2001, 0, 19)); });
}

void StoreTipPreference(bool showAutomatically) {
    Guard("Helpasst:StoreTipPreference", [&] {
        // Stored as -1 or 0; the window ticks its check box for -1.
        prefs.ShowTipOfTheDay = showAutomatically ? -1 : 0;
        IniWrite(players.PlayerName, QStringLiteral("ShowTipOfTheDay"), prefs.ShowTipOfTheDay, -999);
    }, showAutomatically);
}

void DisplayTip() {
    Guard("Helpasst:DisplayTip", [] {
        if (onlineLink.OnlineGame || autoPlay.AutoPlayActive) return;
        // The tip offered after the start runs on a later pass of events: once the end has begun (a close from
        // outside passes events too), its window would wait for nobody and hold the end up.
        if (shell.AccessClosed) return;
        if (!tipDay.TipsLoaded) LoadTips();
        // A file without a usable tip has nothing to show: no window.
        if (tipDay.TipCount < 1) return;
        // Chosen before the window opens, because the window copies its text from tipDay.
        nexttip();
        if (StandIn())
            StandIn()();
        else
            ShowTipDayForm();
    });
}

void OfferTipOfTheDay() {
    if (prefs.ShowTipOfTheDay != 0) DisplayTip();
}
