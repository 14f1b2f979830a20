#pragma once
// The state of the module of narration.h, apart from its procedures.
#include <QString>

#include "platform/checked.h"

// One action of the narration track: a plan step's kind, or a narration code of 100 and above.
struct TrackEntry {
    int EntryCode = 0;
    int Count = 0;
    int Suit = 0;
    Checked<int, 0, 14> Cards;  // slots 1..Count
    int EntrySide = 0;          // 100 the player, 5 the opponent
    int Value = 0;
};

// One row of a table of tutorial notes.
struct TutorialNote {
    QString Sentence;
    bool Shown = false;
};

struct NarrationState {
    Checked<TrackEntry, 0, 25> ScenarioTrack;  // entries 1..ScenarioTrackCount
    int ScenarioTrackCount = 0;
    int LastNarratedSide = 0;   // consecutive entries of one side read as one sentence
    int LastDiscardTaken = 0;   // the pile card taken last, 0 after a stock take
    QString PendingRuleNotes;   // the rule notes collected for the next narration
    int PendingRuleNoteCount = 0;
    Checked<TutorialNote, 0, 20> RuleNotes;
    Checked<TutorialNote, 0, 40> OperationNotes;
    int OperationNoteStage = 0;  // 0 at the start, 1 after the bar's introduction, 2 after the fast-forward hint
    int LastResult = 0;          // the answer of the last tutorial or AutoPlay box
    QString LastNarration;       // the text of the narration shown last (box or bar)
};
extern NarrationState narration;
