#pragma once
// Reading and writing stored values: typed reads with a default, writes that leave out a value equal to its skip
// value, deletions; and the preference procedures built on them (reading, saving, safe mode, backup).
// Sections: a player name (the player's section), "Rev Orari" (program-wide values), "" (the maker key).
#include <QString>

#include <concepts>
#include <type_traits>

// The base section of the game below the maker key.
inline const QString kBaseSection = QStringLiteral("Rev Orari");
// The player name the end procedure sets so that no per-player value is written any more.
inline const QString kShutdownMarker = QStringLiteral("!!!Finishing!!!");

struct OptionsState {
    bool UseLegacySettings = false;  // the section last tested had no key of its own
    QString LastCheckedSection;      // the key path UseLegacySettings was computed for
    bool SafeModeActive = false;     // this run uses the safe-mode preferences
    bool OptionsLoading = false;     // a reading's window- and card-size steps are running
    bool PreSafeRestorePending = false;  // the pre-safe section holds a copy to restore
    bool MenuReread = false;         // a menu command re-reads the preferences
    bool SafeModeQuit = false;       // "Quit" was chosen in the safe-mode question: the start-up ends at once
};

extern OptionsState options;

// A value handed to the writers: a number (booleans as -1/0) or a text.
class IniValue {
public:
    IniValue() = default;
    template <class T>
        requires std::integral<T>
    IniValue(T v) : kind_(Kind::Number), number_(std::is_same_v<T, bool> ? (v ? -1.0 : 0.0) : double(v)) {}
    IniValue(double v) : kind_(Kind::Number), number_(v) {}
    IniValue(const QString& v) : kind_(Kind::Text), text_(v) {}
    IniValue(const char* v) : kind_(Kind::Text), text_(QString::fromUtf8(v)) {}

    bool IsNumber() const { return kind_ == Kind::Number; }
    bool IsText() const { return kind_ == Kind::Text; }
    double Number() const { return number_; }
    QString Text() const;  // the stored form: numbers in plain decimal (C locale)

private:
    enum class Kind { Unset, Number, Text };
    Kind kind_ = Kind::Unset;
    double number_ = 0;
    QString text_;
    friend bool IniSame(const IniValue& a, const IniValue& b);
};
// Numbers compare as numbers, texts as exact text, an unset value as 0 or "".
bool IniSame(const IniValue& a, const IniValue& b);

QString ResolveSection(const QString& base, const QString& section);
void CheckWhichRegSect(const QString& keyPath);

QString IniReadString(const QString& section, const QString& name, const QString& def);
int IniReadInteger(const QString& section, const QString& name, int def);  // 16-bit range
bool IniReadBool(const QString& section, const QString& name, bool def);  // -1 true, anything else false
int IniReadLong(const QString& section, const QString& name, int def);    // 32-bit
QString IniReadFilename(const QString& section, const QString& name, const QString& def);

void IniWrite(const QString& section, const QString& name, const IniValue& value, const IniValue& skip);
void IniWriteString(const QString& section, const QString& name, const QString& value, const QString& skip);
void IniWriteSoundFile(const QString& section, const QString& name, const QString& value, const QString& skip);
void IniDelete(const QString& section);
void IniDeleteValue(const QString& base, const QString& section, const QString& name);

// True when the section names the shutdown marker (in any case).
bool IsShutdownMarker(const QString& section);

// Exports the store to a file: 800 to the documents folder's "tavldiag.tmp", anything else to "vrgprefs.reg";
// 803 tells the user where. The forum passwords are masked in both.
void ExportReg(int selector);

// Preference catalogue.
void ReadOptions();
void SaveOptions();

// Safe mode and backup. CheckSafeMode asks after a run that did not end in order; when the player chooses
// "Quit" it sets options.SafeModeQuit and the caller ends the program at once.
void CheckSafeMode();
QString SafeModeQuestionText(bool withDumpLines);
QString SafeModeNoticeText();
// Copies the player's preferences into "<name>-PreSafe"; nothing in a safe run or under the shutdown marker.
void BackupPrefs();
void CheckAutoSaveConfig();

// The final-discard rule: 1 when the player may not meld the last card held (MustGin without DoubleGin).
int FinalDiscardRule();
