#pragma once
// The preference catalogue: one row per stored preference, in the order the reading takes them. The reading
// (ReadOptions), the saving (SaveOptions) and the preferences window loop over it; a new preference is one row
// here and one control in the window.
#include <QString>

#include <bit>
#include <span>
#include <variant>
#include <vector>

#include "prefs/dialog/configstate.h"
#include "prefs/options.h"
#include "prefs/prefs.h"
#include "prefs/rulebits.h"

// How a preference is stored, read and written.
enum class PrefType {
    Boolean,    // -1/0, also "True"/"False"
    Integer,    // 16-bit, within the row's range
    Colour,     // 32-bit: red + 256 * green + 65536 * blue, or a system colour index with the top bit set
    Text,       // trimmed on reading; compared lower-cased and trimmed for the skip value
    File,       // a file name: "[none]" or a file gone reads as the default, or as none
    SoundFile,  // as File; written as "[none]" when empty
};

// A default or skip value: a number, a text, a file of the program folder, or one worked out when asked.
struct PrefValue {
    int number = 0;
    const char* text = nullptr;        // a text (or, with programFile, a path below the program folder)
    bool programFile = false;
    IniValue (*computed)() = nullptr;  // the value in force when asked (the default music file, ...)
    bool sameAsDefault = false;        // as a skip value: the row's default

    IniValue Value() const;
};
constexpr PrefValue Num(int n) { return PrefValue{n}; }
constexpr PrefValue Flag(bool on) { return PrefValue{on ? -1 : 0}; }
constexpr PrefValue Txt(const char* t) { return PrefValue{0, t}; }
constexpr PrefValue ProgramFile(const char* relative) { return PrefValue{0, relative, true}; }
constexpr PrefValue Computed(IniValue (*f)()) { return PrefValue{0, nullptr, false, f}; }
inline constexpr PrefValue kSkipDefault{0, nullptr, false, nullptr, true};

// The global a preference is read into: none for the stored values that have no global of their own.
using PrefField = std::variant<std::monostate, bool PrefsState::*, int PrefsState::*, QString PrefsState::*>;

// What the loops over the catalogue leave to a line of their own.
enum PrefRule : unsigned {
    prefPlain = 0,
    prefOwnRead = 1,  // read by its own line of the reading (safe mode, a rule on the value read)
    prefOwnSave = 2,  // written by its own line of the saving (a value worked out from others)
    prefKept = 4,     // the saving writes the value the section held before it was deleted
    prefTop = 8,      // lies in the program-wide section "Rev Orari", not the player's
    prefOnline = 16,    // an online session may change it: parked while one runs (OfflineOptions)
    prefTutorial = 32,  // the tutorial's standard rules switch it off (ClearOptions)
};
// An online rule: a row an online session may change that carries a bit of the rule word (prefs/rulebits.h),
// kept in the row's rules above the PrefRule bits. An Integer row (the extra boxes) takes its bit for a value of
// 1 or more and the next bit for 2; a row with no global of its own (RestrictMelds) gives its bit to its first
// part and the next bit to its second.
inline constexpr unsigned kRuleBitShift = 8;
constexpr unsigned OnlineRule(int bit) {
    return prefOnline | (static_cast<unsigned>(std::countr_zero(static_cast<unsigned>(bit))) + 1) << kRuleBitShift;
}

struct PrefRow {
    const char* name;   // the stored value's name (the global's name unless the field says otherwise)
    PrefField field;
    PrefType type;
    PrefValue def;      // the read default
    PrefValue skip;     // a value equal to it is not written
    ConfigPanel panel;  // the preferences window's panel that shows it
    int readStep;       // the step of the reading that reads it
    int saveStep;       // the step of the saving that writes it, and its place within that step
    int savePlace;
    unsigned rules = prefPlain;  // PrefRule bits
    int lo = -32768;             // a number outside lo..hi reads as the default
    int hi = 32767;
};

// Every row, in the reading's order.
std::span<const PrefRow> PrefsCatalogue();
// The row of a stored name; nullptr when there is none.
const PrefRow* FindPref(const QString& name);

// An option of the rows: the global a row is read into (a row with none of its own stands for its parts, as
// RestrictMelds for SameRankMeldsOnly and RunMeldsOnly) and its bit of the rule word (0 for none).
struct RuleOption {
    const PrefRow* row;
    std::variant<bool PrefsState::*, int PrefsState::*> field;
    int bit;
};
// The options of the rows that have every one of the given PrefRule bits (0: of every row), in the catalogue's
// order; a row of text has none.
std::vector<RuleOption> CatalogueOptions(unsigned rules);

// The read default of a row, and the skip value its writes compare with.
IniValue PrefDefault(const PrefRow& row);
IniValue PrefSkip(const PrefRow& row);
