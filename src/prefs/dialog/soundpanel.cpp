// The Sound and Music panels: a wave file for each of the eleven sound events (Browse, Test, Clear), the music
// file and its play method (Browse, Clear, Test/Stop); the working values go to the preferences at Apply.
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include "media/music.h"
#include "media/musicstate.h"
#include "media/sound.h"
#include "platform/checked.h"
#include "platform/errors.h"
#include "prefs/dialog/config.h"
#include "prefs/dialog/configform.h"
#include "prefs/dialog/configstate.h"
#include "prefs/dialog/panels.h"
#include "prefs/prefs.h"
#include "shell/general.h"
#include "prefs/dialog/configoptions.h"

namespace {

// Shown in place of an empty file name. Working sound values may be empty or hold this text, so
// code reading them must accept both.
const QString kNone = QStringLiteral("[none]");

struct SoundEvent {
    const char* caption;
    int row, column;  // 1-based, as the panel shows them
    int slot;         // the index of its working value in config.PendingSounds (SoundGameWin .. SoundGoodbye)
};
// The position in this table is the number of the radio button, while slot is the place in
// config.PendingSounds; the two orders differ. Button 7, "Win Game", stands in row 1, column 3 and
// uses slot 0. The slots 0 to 10 must each appear once, or two events would share a file.
const SoundEvent kEvents[11] = {
    {"Start Up", 1, 1, 4},   {"Shuffle", 1, 2, 6},    {"Place Card", 2, 2, 7}, {"Exit", 4, 3, 5},
    {"Lose Round", 4, 1, 3}, {"Win Round", 3, 1, 2},  {"Lose Game", 2, 3, 1},  {"Win Game", 1, 3, 0},
    {"Knock", 3, 2, 8},      {"Welcome", 2, 1, 9},    {"Goodbye", 3, 3, 10},
};

// handle: the panels' own controls while the window is loaded
struct {
    // Guarded pointers: they turn null when the window deletes its controls.
    QPointer<QPushButton> Command14, Command15, Command16, Command17, Command18;
    QPointer<QRadioButton> optSound[11];
} c;

// scratch: a music preview (the Test button or the file selector) played since the window opened
bool musicPreviewed = false;

ConfigDialog* F() { return ConfigWindow(); }

// Gives the table position of the checked button, or 0 if none is checked, so the result can be
// used as an index.
int SelectedEvent() {
    for (int k = 0; k <= 10; ++k)
        if (c.optSound[k]->isChecked()) return k;
    return 0;
}
// Returns a reference, so callers both read and change the working value. The argument is a table
// position, which is translated to its slot here.
QString& Working(int event) { return config.PendingSounds[kEvents[event].slot]; }

// Shows the working file of the event just chosen; an empty value appears as "[none]".
void optSound_Click(int index) {
    Guard(
        "Conf:optSound_Click",
        [&] {
            const QString& w = Working(index);
            F()->txtSoundFileName->setText(w.isEmpty() ? kNone : w);
        },
        index);
}

void Command14_Click() {
    Guard("Conf:Command14_Click", [] {
        QLineEdit* box = F()->txtSoundFileName;
        const QString old = box->text();
        box->setText(GetFileSpec(QStringLiteral("Sound Effect"), QStringLiteral("Sounds (*.wav) | *.wav"), old));
        // Stored before the next line swaps an empty text for "[none]", so an empty answer stays
        // empty in the working value.
        Working(SelectedEvent()) = box->text();
        if (box->text().isEmpty()) box->setText(kNone);
        // Names differing only in letter case do not arm Apply, though the working value still
        // takes the new spelling.
        if (box->text().toLower() != old.toLower()) ArmApply();
    });
}

void Command15_Click() {
    Guard("Conf:Command15_Click", [] {
        // Plays what the box shows, so a new file can be heard before it is applied.
        const QString file = F()->txtSoundFileName->text();
        if (file != kNone) PlayEffect(file);
    });
}

void Command16_Click() {
    Guard("Conf:Command16_Click", [] {
        F()->txtSoundFileName->setText(kNone);
        // The working value becomes empty while the box shows "[none]"; optSound_Click shows the
        // same text when the event is chosen again.
        Working(SelectedEvent()).clear();
        ArmApply();
    });
}

void HaltMusic() {
    Guard("Options:HaltMusic", [] {
        // The caption also records whether a test is running, so stopping the music has to put it
        // back to "Test".
        F()->Command19->setText(QStringLiteral("Test"));
        StopMusic();
    });
}

void Command17_Click() {
    Guard("Conf:Command17_Click", [] {
        ConfigDialog* f = F();
        f->txtMusicFileName->setText(kNone);
        // Without a file there is nothing to test, and further down the music box is unchecked as
        // well.
        f->Command19->setEnabled(false);
        config.PendingMusicFile.clear();
        ArmApply();
        f->optnum[boxMusicEnabled]->setChecked(false);
    });
}

void Command18_Click() {
    Guard("Conf:Command18_Click", [] {
        ConfigDialog* f = F();
        QLineEdit* box = f->txtMusicFileName;
        const QString old = box->text();
        box->setText(GetFileSpec(QStringLiteral("Music"),
                                 QStringLiteral("Music Files (*.mid; *.mp3; *.ogg) | *.mid;*.mp3;*.ogg;*.wma"), old));
        // The selector returns the text it was given on Cancel, which may be "[none]"; that is
        // stored as an empty name.
        config.PendingMusicFile = box->text() == kNone ? QString() : box->text();
        if (box->text().isEmpty()) box->setText(kNone);
        // Test is available only when a file is shown.
        f->Command19->setEnabled(box->text() != kNone);
        if (box->text().toLower() != old.toLower()) ArmApply();
    });
}

void Command19_Click() {
    Guard("Conf:Command19_Click", [] {
        ConfigDialog* f = F();
        // The caption decides: "Test" starts the file, anything else stops it.
        if (f->Command19->text() != QLatin1String("Test")) {
            HaltMusic();
            f->Command19->setText(QStringLiteral("Test"));
        } else {
            // Whatever is playing is stopped first, so the test replaces it.
            HaltMusic();
            // Music is switched on just for this StartMusic call and the preference then put back,
            // so a test does not change the setting.
            const bool kept = prefs.MusicEnabled;
            prefs.MusicEnabled = true;
            StartMusic(f->txtMusicFileName->text());
            prefs.MusicEnabled = kept;
            f->Command19->setText(QStringLiteral("Stop"));
        }
        // Set when stopping as well as when starting, because both interrupt the music that was
        // playing; Cancel and EndSoundPreviews use these marks to decide on a restart.
        config.MusicTested = true;
        musicPreviewed = true;
    });
}

QPushButton* Button(const char* caption, const char* name) {
    auto* b = new QPushButton(QString::fromUtf8(caption));
    b->setObjectName(QString::fromUtf8(name));
    // Keeps Enter from pressing one of these buttons in place of the dialog's default.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

// Called by the file selector after it plays music, so that its previews are ended in the same way
// as those of the Test button.
void MusicPreviewed() { musicPreviewed = true; }

// The box and its buttons, then the events in three columns.
void BuildSoundPanel(ConfigDialog& f) {
    auto* sv = static_cast<QVBoxLayout*>(f.soundFrame->layout());
    c.Command14 = Button("Browse...", "Command14");
    c.Command15 = Button("Test", "Command15");
    c.Command16 = Button("Clear", "Command16");
    {
        // The position is read before the box is removed, so the new row takes its place and the
        // test buttons go right below it.
        const int at = sv->indexOf(f.txtSoundFileName);
        sv->removeWidget(f.txtSoundFileName);
        auto* row = new QHBoxLayout;
        row->addWidget(f.txtSoundFileName, 1);
        row->addWidget(c.Command14);
        sv->insertLayout(at, row);
        auto* tests = new QHBoxLayout;
        tests->addStretch(1);
        tests->addWidget(c.Command15);
        tests->addStretch(1);
        tests->addWidget(c.Command16);
        sv->insertLayout(at + 1, tests);
    }
    auto* grid = new QGridLayout;
    for (int k = 0; k <= 10; ++k) {
        c.optSound[k] = new QRadioButton(QString::fromUtf8(kEvents[k].caption));
        c.optSound[k]->setObjectName(QStringLiteral("optSound_%1").arg(k));
        // The table counts from 1 and the grid from 0, so row 4, column 3 becomes cell 3, 2.
        grid->addWidget(c.optSound[k], kEvents[k].row - 1, kEvents[k].column - 1);
        // A change of choice signals both the button left and the button taken; only the one
        // switched on updates the box.
        QObject::connect(c.optSound[k], &QRadioButton::toggled, &f, [k](bool on) {
            if (on) optSound_Click(k);
        });
    }
    sv->addLayout(grid);
    auto* note = new QLabel(QStringLiteral("(Welcome and Goodbye are ignored when Speech is enabled)"));
    note->setObjectName(QStringLiteral("Label11_1"));
    note->setWordWrap(true);
    QPalette p = note->palette();
    p.setColor(QPalette::WindowText, QColor(128, 0, 0));
    note->setPalette(p);
    sv->addWidget(note);
    QObject::connect(c.Command14, &QPushButton::clicked, &f, [] { Command14_Click(); });
    QObject::connect(c.Command15, &QPushButton::clicked, &f, [] { Command15_Click(); });
    QObject::connect(c.Command16, &QPushButton::clicked, &f, [] { Command16_Click(); });
}

// Test, Clear and Browse below the box; the play methods' captions.
void BuildMusicPanel(ConfigDialog& f) {
    auto* mv = static_cast<QVBoxLayout*>(f.musicFileFrame->layout());
    c.Command17 = Button("Clear", "Command17");
    c.Command18 = Button("Browse...", "Command18");
    {
        // Same exchange as in the sound panel: the Test button's place is noted, then filled by a
        // row holding all three buttons.
        const int at = mv->indexOf(f.Command19);
        mv->removeWidget(f.Command19);
        auto* row = new QHBoxLayout;
        row->addWidget(f.Command19);
        row->addWidget(c.Command17);
        row->addWidget(c.Command18);
        mv->insertLayout(at, row);
    }
    f.optMusic[0]->setText(QStringLiteral("Single File Play"));
    f.optMusic[1]->setText(QStringLiteral("Repeat File Play"));
    QObject::connect(c.Command17, &QPushButton::clicked, &f, [] { Command17_Click(); });
    QObject::connect(c.Command18, &QPushButton::clicked, &f, [] { Command18_Click(); });
    QObject::connect(f.Command19, &QPushButton::clicked, &f, [] { Command19_Click(); });
}

// InitSoundPanel: no working value empty, the first event shown.
void LoadSoundPanels() {
    Guard("Options:InitSoundPanel", [] {
        // Runs over the slots directly, which covers all the events whatever their order in the
        // table.
        for (int k = 0; k <= 10; ++k)
            if (config.PendingSounds[k].isEmpty()) config.PendingSounds[k] = kNone;
        {
            // Signals are blocked and the event shown by a direct call below, because the button
            // may already be checked and would then send no signal.
            const QSignalBlocker quiet(c.optSound[0]);
            c.optSound[0]->setChecked(true);
        }
        optSound_Click(0);
        F()->Command19->setText(QStringLiteral("Test"));
        // A new opening starts with no preview to its name.
        musicPreviewed = false;
    });
}

// Ends what a preview left playing and returns to the music of the preferences. Does nothing if no
// preview was played since the window opened, and the mark is cleared first so that a second call
// does nothing.
void EndSoundPreviews(bool applied) {
    Guard("Options:EndSoundPreviews", [&] {
        if (!musicPreviewed) return;
        musicPreviewed = false;
        // The window may already be gone, so its button is touched only if it exists.
        if (F()) F()->Command19->setText(QStringLiteral("Test"));
        // Cancel after a preview since the last Apply: Cancel's own restart gives back the music of then.
        if (!applied && config.MusicTested) return;
        // The right file is already playing, so it is left to go on instead of starting again from
        // the beginning.
        if (prefs.MusicEnabled && !music.NowPlaying.isEmpty() && music.NowPlaying == prefs.MusicFile) return;
        StopMusic();
        // With music off or no file set, the preview is stopped and silence follows.
        if (prefs.MusicEnabled && !prefs.MusicFile.isEmpty()) StartMusic(prefs.MusicFile);
    });
}
