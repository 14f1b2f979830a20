#pragma once
// The one busy gate. Every wait spins the event loop, so any handler may run inside another's wait; the busy
// flags keep a second command out while one runs. They stay where they live (InDoEvents in general,
// MouseInhibited/ActionBusy/MouseUpBusy in tableInput, MenuBusy in menus, DialogOpen in shell, AutoPlayActive and
// AutoPlayerMode in autoPlay, CutState and PlayStatus in game, ShowingTableCards in carddisp, the link's flags in
// onlineLink); every way into the game reads them through the one rule for its kind of entry point below, and
// sets them around its work with ScopedFlag, which gives back the value it found on every way out.
#include <QString>

#include <utility>

// ---- The scoped guard ----

// Sets a flag for the length of a scope and gives back the value it found, exceptions included.
// `ScopedFlag inhibit(tableInput.MouseInhibited, true);`  `ScopedFlag kept(tableInput.ActionBusy);` (only kept).
template <typename T>
class [[nodiscard]] ScopedFlag {
public:
    explicit ScopedFlag(T& flag) : flag_(flag), found_(flag) {}
    ScopedFlag(T& flag, T value) : flag_(flag), found_(std::exchange(flag, std::move(value))) {}
    ~ScopedFlag() { flag_ = found_; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;
    // The value the flag had when the scope began.
    const T& Found() const { return found_; }

private:
    T& flag_;
    T found_;
};

// ---- Menus ----

// The busy rule, the value MenuBusy takes when a top-level menu opens: another handler waits in the event loop,
// table input is blocked, or automatic play runs.
bool MenuBusyRule();
// The Help menu's rule: busy while AutoPlay proper (or the online AutoPilot) runs, or while table input is
// blocked outside automatic play; never while the cut for the deal is pending; the event loop is not consulted.
bool HelpMenuBusyRule();
// The busy guard that opens a menu command: true (and the bell) when the command is refused.
bool MenuCommandRefused();
// Exit's variant: never refused during an online game.
bool QuitCommandRefused();

// ---- Toolbar ----

// Whether a toolbar click goes on. While the program is busy only the online buttons "OLDisc", "OLStat",
// "Exit", "Help", "Music", "Speech" and "Sound" work, and only during an online game; the rest is dropped
// without a sound.
bool ToolbarClickAllowed(const QString& key);

// ---- Table mouse ----

// The table is busy for a press on the mat: another handler waits, or table input is blocked.
bool TableBusy();
// The refusal that opens a press on the stock, the pile, the melds or the hand. While another handler waits the
// press is refused silently; while table input is blocked it is refused with "Wait for your turn." during the
// opponent's turn and with the bell otherwise. A refused press sets ActionBusy so that its release is dropped.
// True when refused.
bool TablePressRefused();
// The table's popup menu opens only when nothing is busy and the table cards are not laid out.
bool PopupMenuAllowed();

// ---- Status-bar buttons ----

enum class StatusPress {
    Chat,     // the chat button during an online game: works whatever is busy, the busy flags kept
    Ignore,   // no item, or not the online autopilot's stop button while it plays
    Refused,  // table input is blocked: ActionBusy set, "Wait for your turn." in the opponent's turn offline
    Go,       // a cut is pending, automatic play runs, or the table is free
};
// The gate of a status-bar press on item (0 none, 1.. the buttons); buttonCount and chatButton are the bar's.
// A refusal is carried out here.
StatusPress StatusBarPressGate(int item, int buttonCount, int chatButton);
// A status-bar release that must do nothing: its press was refused (ActionBusy) outside automatic play, or the
// online autopilot plays and the item is not its stop button.
bool StatusBarReleaseRefused(int item, int buttonCount);
// The status bar's hover handling runs only when the table is free or automatic play runs.
bool StatusBarHoverAllowed();

// ---- Socket ----

// A packet that arrives while an earlier one is still being handled (and no receipt or confirmation is awaited)
// waits in the link's carry-over until that one is done.
bool SocketInputDiscarded();

// ---- Automatic pointer moves ----

// The pointer is not moved for the player while a game dialog or question is open.
bool PointerMoveAllowed();
