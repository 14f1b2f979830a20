#pragma once
// The version directory "updater6.con" and what the update manager makes of it: the product table, the fields
// of the directory read in the forms runtime's sequential-input way, the slots, the marker tests, the status
// codes and package kinds, the package file names and the install list.
#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include "platform/gamefiles.h"
#include "updater/updaterstate.h"

struct ProductRow {
    QString code;     // two-letter product code
    QString title;    // shown in texts; the settings section that receives "LastExitOK"
    QString stem;     // names the help files
    QString program;  // the program file in the install folder
};
const QList<ProductRow>& ProductTable();
const ProductRow* FindProduct(const QString& code);
bool IsGameType(const QString& type);
// The type codes the updater knows: the product codes, "upd", "dmp", "wsp", "t4s", "t5s", "mmv", "msi".
bool KnownType(const QString& type);

inline const QString& kDirectoryName = gamefiles::kVersionDirectory;
inline constexpr int kDirectoryMaxChars = 2048;

// Splits text into fields: commas or line ends separate them; a field in double quotes keeps commas and blanks;
// blanks around an unquoted field are dropped.
class SequentialInput {
public:
    explicit SequentialInput(const QString& text) : text_(text) {}
    bool AtEnd() const { return pos_ >= text_.size(); }
    // The next field; false past the end of the text.
    bool Field(QString& out);
    // The next field as a whole number (an empty field is 0); false when it is not one.
    bool Number(int& out);

private:
    QString text_;
    qsizetype pos_ = 0;
};

enum class DirectoryRead { Read, Closed, Failed };
// Reads the directory's text into the slots (their directory fields, name, section). Records with a name that
// could break the install list, a package path that is not a plain relative path, or a build below 0 fail the
// read; a type code outside the table is never offered (its build becomes 0).
DirectoryRead ReadVersionDirectory(const QString& text, const QString& title, const QString& speechType,
                                   std::array<PackageSlot, kSlotCount>& pkgs);
// A remote name below the download area: segments of letters, digits, ".", "_" and "-", joined by "/",
// none starting with a dot.
bool SafeRemoteName(const QString& name);
// A text that may stand as a field of the install list: no separator, line end or other control character.
bool SafeListField(const QString& text);

// "t4s" on "95", "mmv" on "XP", "t5s" elsewhere.
QString SpeechPackageType(const QString& windowsVersion);

// What the marker tests look at.
struct MarkerPlaces {
    QString updaterFolder;  // where the updater works (its downloads, install list, installer)
    QString installPath;    // the installed programs, ending in "/"
    QString windowsFolder, systemFolder;  // none on this system: "" gives not installed
    int voiceCount = 0;     // of the last "t5s" test
};
bool IsItemInstalled(const QString& type, MarkerPlaces& places);

// Installed versions from the settings, the needs-full and speech-5 flags (slots 1 to 10, and slot 0's).
void ReadInstalledVersions(UpdaterState& st);
// Package kinds and status codes of slots 1 to 10.
void ClassifyItems(UpdaterState& st);
// The chosen size from the sizes: the full size for a non-game row or a full package, else the upgrade size.
void ChooseSize(PackageSlot& slot);

struct StatusLook {
    QString message;
    QColor colour;
    bool checkBox = false;  // the row is offered
};
StatusLook StatusOf(const PackageSlot& slot);
inline const QColor kBlack(0, 0, 0), kBlue(0, 0, 128), kGreen(0, 128, 0), kRed(128, 0, 0), kGrey(128, 128, 128);

// Remote name and local path of a slot (1 and above): "Downloads/" + type + "f"/"u" + build + ".exe" for a game,
// type + build + ".msi" for a row marked "y", type + build + ".exe" otherwise.
void SetDownloadNames(PackageSlot& slot, const QString& updaterFolder);

// The install list's text (CR LF lines), or "" when a field would carry a separator or a line end. Clears the
// ready flag of every slot it lists in the first pass, as the list is written.
QString InstallListText(UpdaterState& st, const QString& rerunProgram);
