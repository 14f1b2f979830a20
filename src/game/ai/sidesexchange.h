#pragma once
// The exchange of the two hands around an analysis of the player's hand. Whatever way the analysis ends (an
// error part-way included), the destructor puts the opponent-seat snapshot back and exchanges the hands back;
// a query that must leave no trace gets the whole game state back as it was instead. No event is dispatched
// while the hands are exchanged.
#include <type_traits>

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
    static_assert(std::is_trivially_copyable_v<GameState> && std::is_trivially_copyable_v<UndoSnapshot>);
    bool exchanged = false;
    bool whole = false;
    // Kept as bytes, copied whole: the game as it was (when whole) and the caller's own opponent-seat snapshot.
    alignas(GameState) unsigned char game0[sizeof(GameState)];
    alignas(UndoSnapshot) unsigned char oppSnapshot[sizeof(UndoSnapshot)];
};
