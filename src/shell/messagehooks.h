#pragma once
// What the message box, the refusals and the reporter reach in subsystems built later: each registers its
// part here when it is built; until then a hook is empty and the box goes on without it.
#include <QString>

#include <functional>

struct MessageHooks {
    std::function<void(int view)> showScoreboard;   // the scoreboard form over a box (1 games, 2 rounds)
    std::function<void()> showPrefNeg;              // the preference-negotiation form
    std::function<void(int topic)> showHelp;        // a help topic
    std::function<void()> showWizard;               // the player's options at the current play status
    std::function<void()> checkMousePosition;       // pointer placement after a box
    std::function<void(int slot)> updatePlayer;     // redraw one hand slot and refresh the hand
    std::function<void()> endProgram;               // the common end procedure
};
extern MessageHooks messageHooks;
