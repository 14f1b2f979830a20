#pragma once
// The exchange of the two hands around an analysis of the player's hand. Whatever way the analysis ends (an
// error part-way included), the destructor puts the opponent-seat snapshot back and exchanges the hands back;
// a query that must leave no trace gets the whole game state back as it was instead. No event is dispatched
// while the hands are exchanged.
#include <optional>

#include "game/gamestate.h"
#include "game/undo.h"

class SidesExchange {
public:
    enum class Keep { Plan, WholeState };
    explicit SidesExchange(Keep keep);
    ~SidesExchange();
    SidesExchange(const SidesExchange&) = delete;
    SidesExchange& operator=(const SidesExchange&) = delete;

    // SwitchSides, then the opponent-seat snapshot saved.
    void Exchange();
    // The opponent-seat snapshot restored, then SwitchSides.
    void ExchangeBack();
    bool Exchanged() const { return exchanged; }

private:
    bool exchanged = false;
    std::optional<GameState> whole;
    UndoSnapshot oppSnapshot;  // the caller's own opponent-seat snapshot, kept across the analysis
};
