// The busy gate: each entry point's rule over the flags it reads, and the scoped guard.
#include <gtest/gtest.h>

#include <stdexcept>

#include "game/ai/autoplaystate.h"
#include "game/gamestate.h"
#include "media/soundstate.h"
#include "online/linkstate.h"
#include "shell/busygate.h"
#include "shell/entrystate.h"
#include "shell/general.h"
#include "shell/message.h"
#include "shell/programstate.h"
#include "table/cards/carddispstate.h"
#include "table/statusbarstate.h"
#include "ui/menusstate.h"
#include "game/moves/tableinputstate.h"

namespace {
// The busy flags of one case.
struct Flags {
    // Each member defaults to the clear state, so a case names only the flags it raises, and `{}`
    // means that nothing is busy.
    bool inDoEvents = false, inhibited = false, autoPlay = false, playerMode = false, online = false;
    int cutState = 0;
    // Writes all six globals, the clear ones included, so a later case wipes what an earlier one
    // set and needs no reset in between. The `::` is needed because the member autoPlay hides the
    // global of the same name inside this struct.
    void Apply() const {
        general.InDoEvents = inDoEvents;
        tableInput.MouseInhibited = inhibited;
        ::autoPlay.AutoPlayActive = autoPlay;
        ::autoPlay.AutoPlayerMode = playerMode;
        onlineLink.OnlineGame = online;
        game.CutState = cutState;
    }
};

class BusyGate : public ::testing::Test {
protected:
    // The gates read global state, so whatever one test raises would leak into the next without
    // this reset.
    void SetUp() override { ResetProgramState(); }
};
}  // namespace

// Runs both rules over the same flags to show where they part. With inhibited alone both say busy,
// but adding cutState 1 frees Help while the menu rule stays busy.
TEST_F(BusyGate, MenuRulesOverEveryFlagCombination) {
    struct Case {
        Flags f;
        bool busy, helpBusy;
    } cases[] = {
        {{}, false, false},
        {{.inDoEvents = true}, true, false},                       // Help works during another handler's wait
        {{.inhibited = true}, true, true},                         // table input blocked outside automatic play
        {{.inhibited = true, .cutState = 1}, true, false},         // ... but not while the cut is awaited
        {{.autoPlay = true}, true, false},                         // AutoStep: Help stays available
        {{.inhibited = true, .autoPlay = true}, true, false},
        {{.autoPlay = true, .playerMode = true}, true, true},      // AutoPlay proper
        {{.autoPlay = true, .playerMode = true, .cutState = 2}, true, false},
        {{.playerMode = true}, false, false},                      // the mode alone is not running play
    };
    for (const Case& c : cases) {
        c.f.Apply();
        // The streamed flags identify the failing row: 0110 is inhibited plus autoPlay. CutState
        // is not printed, so two rows can share a label.
        EXPECT_EQ(MenuBusyRule(), c.busy) << c.f.inDoEvents << c.f.inhibited << c.f.autoPlay << c.f.playerMode;
        EXPECT_EQ(HelpMenuBusyRule(), c.helpBusy) << c.f.inDoEvents << c.f.inhibited << c.f.autoPlay;
    }
}

// The bell counter is never reset inside this test, so its value after each call tells whether
// that call rang: 0, then 1, 2 and 3.
TEST_F(BusyGate, GuardedMenuCommandsRefuseWithTheBellAloneAndExitNeverOnline) {
    EXPECT_FALSE(MenuCommandRefused());
    EXPECT_FALSE(QuitCommandRefused());
    EXPECT_EQ(sound.bellsRung, 0);

    menus.MenuBusy = true;
    EXPECT_TRUE(MenuCommandRefused());
    EXPECT_EQ(sound.bellsRung, 1);
    // The refusal leaves the status line untouched; the bell is the only sign the user gets.
    EXPECT_TRUE(statusField.StatusMessage.isEmpty());
    EXPECT_TRUE(QuitCommandRefused());
    EXPECT_EQ(sound.bellsRung, 2);

    // MenuBusy is still raised here. The menu command is refused and rings a third time, while the
    // quit command goes through without ringing, so the count stays at 3.
    onlineLink.OnlineGame = true;
    EXPECT_TRUE(MenuCommandRefused());
    EXPECT_FALSE(QuitCommandRefused());
    EXPECT_EQ(sound.bellsRung, 3);
}

TEST_F(BusyGate, ToolbarDropsClicksWhileBusyExceptTheOnlineButtonsInAnOnlineGame) {
    // These names must match exactly: "Exit" belongs to the online buttons, while "exit" in the
    // second list counts as an ordinary one.
    const char* online[] = {"OLDisc", "OLStat", "Exit", "Help", "Music", "Speech", "Sound"};
    const char* others[] = {"New Game", "Restart Round", "OLAlign", "exit", "Hint"};
    for (const char* k : others) EXPECT_TRUE(ToolbarClickAllowed(k)) << k;

    // Each flag is tried alone, so each must be enough to block the toolbar. f is a copy, which
    // lets the loop body turn on online for its second half without touching the next case.
    for (Flags f : {Flags{.inDoEvents = true}, Flags{.inhibited = true}, Flags{.autoPlay = true}}) {
        // First half, offline: both lists are dropped. The second half repeats the check online,
        // where only the first list gets through.
        f.Apply();
        for (const char* k : online) EXPECT_FALSE(ToolbarClickAllowed(k)) << k;
        for (const char* k : others) EXPECT_FALSE(ToolbarClickAllowed(k)) << k;
        f.online = true;
        f.Apply();
        for (const char* k : online) EXPECT_TRUE(ToolbarClickAllowed(k)) << k;
        for (const char* k : others) EXPECT_FALSE(ToolbarClickAllowed(k)) << k;  // exact, case-sensitive
    }
    // MenuBusy is not the toolbar's business.
    Flags{}.Apply();
    // The busy flags were just cleared, so these two are the only ones raised, and a click that
    // passes shows that neither counts for the toolbar.
    menus.MenuBusy = true;
    tableInput.ActionBusy = true;
    EXPECT_TRUE(ToolbarClickAllowed("New Game"));
    // Covers the whole test: none of the dropped clicks above rang the bell either.
    EXPECT_EQ(sound.bellsRung, 0);
}

TEST_F(BusyGate, TablePressIsRefusedSilentlyInAWaitAndWithTheTurnMessageDuringTheOpponentsTurn) {
    struct Case {
        bool inDoEvents, inhibited;
        int status;
        bool refused;
        int bells;
        int message;  // refusal shown, 0 none
    } cases[] = {
        {false, false, psHoldsExtra, false, 0, 0},
        {true, false, psHoldsExtra, true, 0, 0},
        {true, true, psOpponentsTurn, true, 0, 0},  // the wait comes first: silent
        {false, true, psHoldsExtra, true, 1, 0},
        {false, true, psOpponentsTurn, true, 1, 1},
    };
    // The full reset matters here because the expected bells and message code are absolute values
    // for one press, not running totals.
    for (const Case& c : cases) {
        ResetProgramState();
        general.InDoEvents = c.inDoEvents;
        tableInput.MouseInhibited = c.inhibited;
        game.PlayStatus = c.status;
        // TableBusy is the plain "or" of the two flags, whatever the play status.
        // TablePressRefused gives the same answer in these rows, but also marks the action busy
        // and may ring or show a message.
        EXPECT_EQ(TableBusy(), c.inDoEvents || c.inhibited);
        EXPECT_EQ(TablePressRefused(), c.refused) << c.inDoEvents << c.inhibited << c.status;
        EXPECT_EQ(tableInput.ActionBusy, c.refused);  // its release is dropped
        EXPECT_EQ(sound.bellsRung, c.bells);
        EXPECT_EQ(message.LastErrorCode, c.message);
        if (c.message == 1) {
            EXPECT_EQ(statusField.StatusMessage, "Wait for your turn.");
        }
    }
}

// Each flag is lowered again before the next is raised, so every refusal can be put down to a
// single flag. MenuBusy comes last and does not block the popup.
TEST_F(BusyGate, PopupMenuOpensOnlyWhenNothingIsBusy) {
    EXPECT_TRUE(PopupMenuAllowed());
    general.InDoEvents = true;
    EXPECT_FALSE(PopupMenuAllowed());
    general.InDoEvents = false;
    carddisp.ShowingTableCards = true;
    EXPECT_FALSE(PopupMenuAllowed());
    carddisp.ShowingTableCards = false;
    autoPlay.AutoPlayActive = true;
    EXPECT_FALSE(PopupMenuAllowed());
    autoPlay.AutoPlayActive = false;
    tableInput.MouseInhibited = true;
    EXPECT_FALSE(PopupMenuAllowed());
    tableInput.MouseInhibited = false;
    menus.MenuBusy = true;
    EXPECT_TRUE(PopupMenuAllowed());
}

TEST_F(BusyGate, StatusBarPressAndRelease) {
    // Both are 6, so the last case, which passes `buttons` as its item, presses the same place as
    // one passing `chat`.
    constexpr int buttons = 6, chat = 6;
    struct Case {
        Flags f;
        int item, status;
        StatusPress press;
        bool releaseRefused;  // the release that follows
        int message;
    } cases[] = {
        {{}, 2, psHoldsExtra, StatusPress::Go, false, 0},
        {{}, 0, psHoldsExtra, StatusPress::Ignore, false, 0},
        {{.inhibited = true}, 2, psHoldsExtra, StatusPress::Refused, true, 0},
        {{.inhibited = true}, 2, psOpponentsTurn, StatusPress::Refused, true, 1},
        {{.inhibited = true, .online = true}, 2, psOpponentsTurn, StatusPress::Refused, true, 0},
        {{.inhibited = true, .cutState = 1}, 2, psDealing, StatusPress::Go, false, 0},  // the cut's click
        {{.inhibited = true, .autoPlay = true}, 2, psHoldsExtra, StatusPress::Go, false, 0},
        {{.inhibited = true, .online = true}, chat, psOpponentsTurn, StatusPress::Chat, false, 0},
        {{.autoPlay = true, .online = true}, 2, psHoldsExtra, StatusPress::Ignore, true, 0},   // autopilot
        {{.autoPlay = true, .online = true}, buttons, psHoldsExtra, StatusPress::Chat, false, 0},
    };
    for (const Case& c : cases) {
        ResetProgramState();
        c.f.Apply();
        game.PlayStatus = c.status;
        // The press gate runs first and the release check follows on the state it leaves, in the
        // order of a real click. A refused press expects a refused release, but an ignored one can
        // go either way: item 0 is let go, the autopilot case is not.
        EXPECT_EQ(StatusBarPressGate(c.item, buttons, chat), c.press) << c.item << c.f.inhibited << c.f.online;
        EXPECT_EQ(message.LastErrorCode, c.message) << c.item;
        // Chat rows skip the release check, so their releaseRefused value is never compared.
        if (c.press != StatusPress::Chat) {
            EXPECT_EQ(StatusBarReleaseRefused(c.item, buttons), c.releaseRefused) << c.item << c.f.inhibited;
        }
    }
    // Hover: only with the table free or under automatic play.
    ResetProgramState();
    EXPECT_TRUE(StatusBarHoverAllowed());
    tableInput.ActionBusy = true;
    EXPECT_FALSE(StatusBarHoverAllowed());
    // ActionBusy is still raised, so this shows that automatic play overrides it for hovering.
    autoPlay.AutoPlayActive = true;
    EXPECT_TRUE(StatusBarHoverAllowed());
}

TEST_F(BusyGate, SocketDropsAPacketArrivingWhileAnotherIsHandled) {
    // Packets are discarded only from this level on. InputProcessing, once raised below, stays
    // raised to the end, so each later result comes from the one exception set just before it.
    onlineLink.LinkLevel = 2;
    EXPECT_FALSE(SocketInputDiscarded());
    onlineLink.InputProcessing = true;
    EXPECT_TRUE(SocketInputDiscarded());
    onlineLink.AwaitingReceipt = true;  // the awaited receipt must get through
    EXPECT_FALSE(SocketInputDiscarded());
    onlineLink.AwaitingReceipt = false;
    onlineLink.AwaitingConfirm = true;
    EXPECT_FALSE(SocketInputDiscarded());
    onlineLink.AwaitingConfirm = false;
    onlineLink.PartialPacketPending = true;  // the rest of a packet is always read
    EXPECT_FALSE(SocketInputDiscarded());
    onlineLink.PartialPacketPending = false;
    onlineLink.LinkLevel = 1;  // no resends below level 2
    EXPECT_FALSE(SocketInputDiscarded());
}

TEST_F(BusyGate, PointerMovesWaitForOpenDialogs) {
    EXPECT_TRUE(PointerMoveAllowed());
    shell.DialogOpen = true;
    EXPECT_FALSE(PointerMoveAllowed());
}

// The guard restores the value it read when it was built, not the one it set or the one it finds
// at the end of its scope.
TEST_F(BusyGate, ScopedFlagGivesBackWhatItFoundOnEveryWayOut) {
    tableInput.MouseInhibited = true;  // an outer action holds the table
    {
        ScopedFlag inhibit(tableInput.MouseInhibited, true);
        EXPECT_TRUE(inhibit.Found());
        tableInput.MouseInhibited = false;  // a ClearMustWait inside
    }
    EXPECT_TRUE(tableInput.MouseInhibited);

    tableInput.MouseInhibited = false;
    // The throw leaves the block before its end, so only the destructors run during unwinding can
    // lower the flags; busy is restored first, then inhibit.
    EXPECT_THROW(
        {
            ScopedFlag inhibit(tableInput.MouseInhibited, true);
            ScopedFlag busy(tableInput.ActionBusy, true);
            EXPECT_FALSE(inhibit.Found());
            throw std::runtime_error("midway");
        },
        std::runtime_error);
    EXPECT_FALSE(tableInput.MouseInhibited);
    EXPECT_FALSE(tableInput.ActionBusy);

    // Kept only: the chat button's path leaves the flags as it found them whatever runs inside.
    tableInput.ActionBusy = true;
    {
        // With one argument the guard changes nothing on entry; it only remembers the value and
        // restores it.
        ScopedFlag kept(tableInput.ActionBusy);
        tableInput.ActionBusy = false;
    }
    EXPECT_TRUE(tableInput.ActionBusy);

    // The guard is not tied to bool: an int goes from 2 to 0 inside the block and back to 2 after
    // it.
    int cut = 2;
    {
        ScopedFlag c(cut, 0);
        EXPECT_EQ(cut, 0);
        EXPECT_EQ(c.Found(), 2);
    }
    EXPECT_EQ(cut, 2);
}

TEST(ProgramState, ResetPutsTheCachedFoldersBack) {
    // The first call works out the folder under the old environment. The reset must come before
    // the next call, which then has to follow the new XDG_DATA_HOME.
    const QString first = DataFolder();
    ResetProgramState();
    ::setenv("XDG_DATA_HOME", (first + "/elsewhere").toLocal8Bit().constData(), 1);
    EXPECT_NE(DataFolder(), first);
    EXPECT_TRUE(DataFolder().startsWith(first + "/elsewhere"));
}
