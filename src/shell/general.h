#pragma once
// The general helpers every subsystem leans on: folders, files and programs, system details and the name rule,
// waits and the event loop, number and text helpers, the bell, and the drawing helpers.
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

#include "shell/generalstate.h"
#include "platform/numtext.h"

class PictureBox;

// ---- Folders ----
// Sets the data and documents folders and creates those missing ("Turn Data", "Downloads", "Rev Orari").
void SetFileLocations();
// The data folder ("<XDG data>/Velmorand Games") and the documents folder ("<Documents>/Velmorand Games/Rev
// Orari"); set on first use when SetFileLocations has not run yet.
const QString& DataFolder();
const QString& DocsFolder();
// The program folder: read-only data the program ships (cards, sounds, help). An installed program has only its
// installed one, share/tavoline beside its own folder; a program of the build tree the source tree's assets (or
// the folder TAVOLINE_PROGRAM_FOLDER names).
QString ProgramFolder();
QString ProgramFolderOf(const QString& programDir);
// The build folder when the program runs from the build tree (what the build makes lies there), else "".
QString BuildTreeFolder();
// Removes what whole-file writes left behind when the program was ended in the middle of one: the stale
// temporaries in the folders the program writes (data, "Turn Data", "Downloads", documents, settings). Start-up.
void CleanupStaleTemporaries();
// A shell folder's path without a trailing "/"; "" when there is none.
QString GetSpecialfolder(int folder);
// A bare file name completed with the program folder; a name with a folder part comes back unchanged.
QString CheckPath(const QString& fileName);

// ---- System details and name rules ----
void GetSysDetails();
// The folder of the system's shared libraries, ending with "/".
QString GetWindowsSysDir();
// The version code that decides behaviour: "Vista" stands for every later system, Linux included.
QString WindowsVersion();
// The system's name for reports: "Linux" and the distribution's name.
QString OperatingSystemName();
// 1 to 8 ASCII letters or digits, not a device name (con, nul, com1, ...); tests the name without touching any file.
bool ValidPlayerName(const QString& name);
// Extra height in pixels of a menu bar wrapped onto more rows; 0 for one row.
double MenuBarOffset();
double CheckLimits(double value, double lower, double upper);

// ---- Files and programs ----
bool FileExists(const QString& path);
QString FilePath(const QString& path);  // the folder part; "" for a bare name
QString PathFile(const QString& path);  // the name part
// Deletes a file and waits (bounded) until it is gone.
void KillFile(const QString& path);
void KillTempFile();
QString GetFileSpec(const QString& title, const QString& searchSpec, const QString& currentFile);
// Opens a document, folder or web address with the desktop's program; above 32 means success.
int LaunchFile(const QString& path);
bool LaunchText(const QString& path);
// The desktop entry of the program that opens the document; "" when none.
QString CanRunFile(const QString& path);
// Starts a program with an argument list (never a shell line). With wait, blocks until it ends and gives its
// exit code (-1 when it could not be started or waited for); without, 259 while it still runs and 0 when it
// cannot start.
int RunProgWait(const QString& program, const QStringList& arguments, bool wait);

// ---- Waits and the event loop ----
// One event-loop pass with InDoEvents set (none while an EventHold is open).
void GoDoEvents();
// The pass of a long loop: at most one event-loop pass per 10 ms of work on the program's clock, none while an
// EventHold is open. Call it as often as the loop likes; true when a pass was made.
inline constexpr qint64 kEventSliceMs = 10;
bool TimeSlicedEvents();
// No event is dispatched while one of these is alive: the game state is in a trial form (the hands exchanged,
// a planner's trial melds on the table) that no handler may see.
class EventHold {
public:
    EventHold() { ++general.eventHolds; }
    ~EventHold() { --general.eventHolds; }
    EventHold(const EventHold&) = delete;
    EventHold& operator=(const EventHold&) = delete;
};
inline bool EventsHeld() { return general.eventHolds > 0; }
// A game action (a turn, a deal, the replay of the peer's move, a command of the table or the menus) runs while
// one of these lives; nested ones count as one. A drop of the link that comes meanwhile is only noted: the action
// unwinds, and the outermost one's end completes the drop, so nothing of the action plays into the offline game
// the drop puts back.
class GameAction {
public:
    GameAction() { ++general.actionDepth; }
    ~GameAction();
    GameAction(const GameAction&) = delete;
    GameAction& operator=(const GameAction&) = delete;
};
inline bool GameActionRunning() { return general.actionDepth > 0; }
// The program's monotonic ms clock; tests put their own in (an empty function restores the real one).
using MsClock = std::function<qint64()>;
MsClock SetMsClock(MsClock clock);
// The program's clock now, in ms: for a wait that keeps its own start.
qint64 ProgramMs();
// Sleeps in the event loop until an event comes or ms pass, so that a wait keeps no core busy; with a test clock
// in place, one pass without sleeping.
void SleepInEvents(qint64 ms);
// One event-loop pass with InDoEvents left as it is (the direct pass of a wait, during which the table takes
// presses); with sleepMs it sleeps until an event comes or sleepMs pass, without one under a test clock. None
// while an EventHold is open.
void PassEvents(qint64 sleepMs = 0);
// Mode 1 starts the program-wide stopwatch and gives 0; any other mode gives the ms since the last start.
qint64 ElapsedTime(int mode);
void ForceWait(qint64 ms);
// The ordinary pause: ForceWait unless a skip rule holds.
void WaitAMoment(qint64 ms);
void WaitForSilence();
void WaitforLinkedProgram();
void TrapDoubleClick();
// The end of an action: a deferred disconnection is completed (not while a GameAction is still on the stack:
// the outermost one's end does it), then (outside automatic play) table input and the menus are released.
void ClearMustWait();

// ---- Numbers, texts and sound ----
int LargerOf(double a, double b);   // 16-bit result, halves to even
int SmallerOf(double a, double b);  // 16-bit result, halves to even
double ReverseDigits(double value);
QString RightFormat(double value, const QString& pattern);
bool TrueOrFalse(double value);
bool TrueOrFalse(const QString& value);
QString YesOrNo(double value);
QString YesOrNo(const QString& value);
QString PointPoints(double n);
bool LegalFontName(const QString& name);
void SoundBell();
void SaveOrigVolume();
void RestoreOrigVolume();

// ---- Drawing ----
void Effect3D(PictureBox& box, bool sunken, bool fill);
void PicfileToFloat(const QString& file, int width, int height, bool fit);
