#include "shell/fonter.h"

#include <QComboBox>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>

#include "platform/canvas.h"
#include "platform/errors.h"
#include "prefs/prefsstate.h"
#include "shell/general.h"

FonterState fonter;

namespace {
struct Substitution {
    const char* name;
    QStringList families;
};

// The names the program's texts and forms ask for, and what stands in for them.
const Substitution kSubstitutions[] = {
    {"MS Sans Serif", {"Liberation Sans", "DejaVu Sans"}},
    {"MS Shell Dlg", {"Liberation Sans", "DejaVu Sans"}},
    {"Tahoma", {"DejaVu Sans", "Liberation Sans"}},
    {"Arial", {"Liberation Sans", "DejaVu Sans"}},
    {"Times New Roman", {"Liberation Serif", "DejaVu Serif"}},
    {"Courier", {"Liberation Mono", "DejaVu Sans Mono"}},
    {"Courier New", {"Liberation Mono", "DejaVu Sans Mono"}},
    {"Small Fonts", {"DejaVu Sans Condensed", "DejaVu Sans"}},
    {"Velmorand", {"DejaVu Serif", "Liberation Serif"}},
};
}  // namespace

// The whole name has to match, in upper or lower case: "courier" gives Liberation Mono and DejaVu
// Sans Mono. A name outside the table gives an empty list.
QStringList FontSubstitutes(const QString& name) {
    for (const Substitution& s : kSubstitutions) {
        if (name.compare(QString::fromUtf8(s.name), Qt::CaseInsensitive) == 0) return s.families;
    }
    return {};
}

void InstallFontSubstitutions() {
    for (const Substitution& s : kSubstitutions) QFont::insertSubstitutions(QString::fromUtf8(s.name), s.families);
    FontsChanged();
}

QString ProgramFontsFolder() { return ProgramFolder() + QStringLiteral("/Fonts"); }

QStringList InstallProgramFonts(const QString& folder) {
    return GuardOr("Fonter:InstallProgramFonts", QStringList(), [&] {
        QStringList families;
        const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")},
                                                               QDir::Files | QDir::Readable, QDir::Name);
        for (const QFileInfo& file : files) {
            const int id = QFontDatabase::addApplicationFont(file.filePath());
            // The id is -1 for a file without a usable face, and the loop goes on with the next
            // one. One file may bring several families.
            if (id >= 0) families << QFontDatabase::applicationFontFamilies(id);
        }
        if (!families.isEmpty()) FontsChanged();
        return families;
    }, folder);
}

// 72 points over 96 dots is 0.75, and the minus turns a character height positive: -11 gives 8.25.
double FontSizeOfHeight(int height) { return height * -0.75; }

QString GetSystemDefaultFontName() {
    return GuardOr("Fonter:GetSystemDefaultFontName", QString(), [] {
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    });
}

double GetSystemDefaultFontSize() {
    return GuardOr("Fonter:GetSystemDefaultFontSize", 0.0, [] {
        const QFont f = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        if (f.pointSizeF() > 0) return f.pointSizeF();
        // The point size is -1 for a font set in pixels. The pixel size is negated to fit
        // FontSizeOfHeight: 16 pixels go in as -16 and give 12 points.
        return FontSizeOfHeight(-QFontInfo(f).pixelSize());
    });
}

bool EnumFontFamProc(const QString& family, QComboBox* combo) {
    return GuardOr("Fonter:EnumFontFamProc", false, [&] {
        if (!combo) RaiseError(errInvalidCall);
        // A sorted list: the name goes where it belongs.
        int at = 0;
        while (at < combo->count() && QString::compare(combo->itemText(at), family, Qt::CaseInsensitive) < 0) ++at;
        // The walk stops at the first entry that does not sort before the name, or at the end of
        // the list, where the name is appended.
        combo->insertItem(at, family);
        return true;
    });
}

void FillComboWithFonts(QComboBox* combo) {
    Guard(
        "Fonter:FillComboWithFonts",
        [&] {
            if (!combo) RaiseError(errInvalidCall);
            combo->clear();
            for (const QString& family : QFontDatabase::families()) {
                // Private families are the system's internal faces and not meant to be chosen by a
                // user.
                if (QFontDatabase::isPrivateFamily(family)) continue;
                if (!EnumFontFamProc(family, combo)) break;
            }
        },
        combo ? combo->currentText() : QString());
}

void LoadFontConfig(QComboBox* cboFont) {
    Guard("Fonter:LoadFontConfig", [&] {
        if (!cboFont) return;
        FillComboWithFonts(cboFont);
        // Filling an empty combo box selects its first entry. Clearing that leaves the box without
        // a choice when the master font is not installed, instead of showing a wrong one.
        cboFont->setCurrentIndex(-1);
        const QString master = prefs.MasterFontName;
        for (int i = 0; i < cboFont->count(); ++i) {
            if (cboFont->itemText(i) == master) {
                cboFont->setCurrentIndex(i);
                break;
            }
        }
    });
}
