// The Colors panel: the ten colour targets edited in the working colours, the sample, Black/Windows, Start Over,
// Defaults, and Preview, which paints the working colours on the main window until OK or Cancel.
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include "platform/contrast.h"
#include "platform/errors.h"
#include "platform/picturebox.h"
#include "prefs/dialog/config.h"
#include "prefs/dialog/configform.h"
#include "prefs/dialog/configoptions.h"
#include "prefs/dialog/configstate.h"
#include "prefs/dialog/panels.h"
#include "prefs/prefs.h"
#include "table/images/colorset.h"
#include "table/statusbar.h"
#include "table/statusbarstate.h"
#include "table/tablesurface.h"

namespace {

// The top bit is set, so the value is negative as an int. It goes into WorkingColors and the
// sample as it stands, and CheckScoreCommand compares with the same int. ColorFromValue turns it
// into a colour only when the sample is painted.
constexpr int kButtonFace = static_cast<int>(0x8000000Fu);

// handle: the panel's own controls while the window is loaded
struct {
    // A QPointer becomes null when its widget is deleted with the window. The functions below use
    // these pointers without a test, so they may run only after BuildColorsPanel and while that
    // window exists.
    QPointer<QLabel> Label2, Label3;
    QPointer<QRadioButton> Option1[2];
    QPointer<QPushButton> Command1, Command2, Preview, Command8, Command10;
} c;

// scratch: the target chosen and the sample's two colours, for this opening of the window
struct {
    // Index into WorkingColors, 0 to 9. optColor_Click sets it after its range check, and the
    // buttons below use it to know which pair they edit.
    int ColorTarget = 0;
    int sampleBack = 0, sampleText = 0;
} panel;

ConfigDialog* F() { return ConfigWindow(); }

// Paints from the two scratch values, not from WorkingColors, because targets 4 and 5 borrow a
// back colour that is not theirs to edit. Callers set the scratch values first.
void ShowSample() {
    QPalette p = c.Label3->palette();
    p.setColor(QPalette::Window, ColorFromValue(panel.sampleBack));
    p.setColor(QPalette::WindowText, ColorFromValue(panel.sampleText));
    c.Label3->setPalette(p);
}

int ValueOf(const QColor& q) { return RGBColor(q.red(), q.green(), q.blue()); }

void Hint(const QString& text, bool offer) {
    c.Label2->setText(text);
    c.Command1->setVisible(offer);
}

// Offers the Windows button only while the back colour of target 3 is the one being edited and is
// not already kButtonFace. The caption is set even when the button stays hidden, because
// Command1_Click decides by that caption what to do.
void CheckScoreCommand() {
    Guard("Conf:CheckScoreCommand", [] {
        c.Command1->setText(QStringLiteral("Windows"));
        if (config.WorkingColors[3].back == kButtonFace || !c.Option1[0]->isChecked()) {
            Hint({}, false);
        } else {
            Hint(QStringLiteral("Click \"Windows\" for the Windows default background color."), true);
        }
    });
}

// The same button serves target 9 with the caption Black. A back of 0 is black and is already in
// force, so the hint then explains it and the button is hidden; with any other colour the button
// is offered.
void CheckHiliteCommand() {
    Guard("Conf:CheckHiliteCommand", [] {
        c.Command1->setText(QStringLiteral("Black"));
        if (config.WorkingColors[9].back != 0) {
            Hint(QStringLiteral("To see cards clearly, use a light color.  Select black for inverted highlighting."),
                 true);
        } else {
            Hint(QStringLiteral("To see cards clearly, use a light color.  (Black indicates inverted highlighting.)"),
                 false);
        }
    });
}

// The blockers keep the toggled signals from running Option1_Click while the target is still being
// set up. optColor_Click runs the check itself once the sample is ready.
void SelectBackText(int which, bool backEnabled, bool textEnabled) {
    const QSignalBlocker q0(c.Option1[0]), q1(c.Option1[1]);
    c.Option1[0]->setEnabled(backEnabled);
    c.Option1[1]->setEnabled(textEnabled);
    c.Option1[which]->setChecked(true);
}

// Makes one target current: its hint, the sample, which of Back and Text may be edited, and
// whether Preview is offered. It runs from the target buttons and is also called directly after a
// reset or on activation, so it has to give the same result when the target has not changed.
void optColor_Click(int index) {
    Guard(
        "Conf:optColor_Click",
        [&] {
            if (index < 0 || index > 9) RaiseError(errSubscript);
            {
                // A direct call, as from ActivateColorsPanel, has to check the button itself.
                // Unblocked, a newly checked button would emit toggled and run this whole function
                // a second time inside the first.
                const QSignalBlocker quiet(F()->optColor[index]);
                F()->optColor[index]->setChecked(true);
            }
            panel.ColorTarget = index;
            if (index == 0 && prefs.TableEffect != 0) {
                Hint(QStringLiteral("Table color may be changed but is not displayed while Table Effect is enabled."),
                     false);
            } else if (index == 1 && prefs.MatEffect != 0) {
                Hint(QStringLiteral("Mat color may be changed but is not displayed while Mat Effect is enabled."),
                     false);
            } else if (index == 6) {
                Hint(QStringLiteral("To see cards clearly, use a light color."), false);
            } else if (index != 3 && index != 9) {
                // Targets 3 and 9 are left out because CheckScoreCommand and CheckHiliteCommand
                // set their hints at the end. Targets 0 and 1 come here when their effect is off,
                // which clears the previous target's hint.
                Hint({}, false);
            }
            const ColorPair& w = config.WorkingColors[index];
            if (index == 2 || index == 3) {
                panel.sampleBack = w.back;
                panel.sampleText = w.text;
                c.Label3->setText(QStringLiteral("Text Color"));
                SelectBackText(0, true, true);
                c.Preview->setEnabled(true);
            } else if (index == 4 || index == 5) {
                // Targets 4 and 5 have a text colour only. The sample shows it on the status bar's
                // present back colour, or on the dialog colour when there is no status bar to ask.
                // Back is disabled, so this borrowed colour is never written to WorkingColors.
                TableSurface* t = TableBoxes();
                panel.sampleBack = t && t->picStatusBar ? ValueOf(t->picStatusBar->BackColor) : prefs.DialogBackColor;
                panel.sampleText = w.text;
                c.Label3->setText(QStringLiteral("Text Color"));
                SelectBackText(1, false, true);
                c.Preview->setEnabled(false);
            } else {
                // These targets have a back colour only. sampleText keeps the value of an earlier
                // target, which does not show because the label is emptied.
                panel.sampleBack = w.back;
                c.Label3->clear();
                SelectBackText(0, true, false);
                c.Preview->setEnabled(true);
            }
            ShowSample();
            // Has to follow SelectBackText, since the check reads whether Back is selected.
            if (index == 3) CheckScoreCommand();
            if (index == 9) CheckHiliteCommand();
        },
        index);
}

void Option1_Click(int index) {
    Guard("Conf:Option1_Click", [&] {
        if (panel.ColorTarget == 3) CheckScoreCommand();
    }, index);
}

// The caption, not ColorTarget, tells which pair is changed. The check that follows finds the
// colour already in force and hides the button again.
void Command1_Click() {
    Guard("Conf:Command1_Click", [] {
        if (c.Command1->text() != QLatin1String("Black")) {
            panel.sampleBack = config.WorkingColors[3].back = kButtonFace;
            CheckScoreCommand();
        } else {
            panel.sampleBack = config.WorkingColors[9].back = 0;
            CheckHiliteCommand();
        }
        ShowSample();
        ArmApply();
    });
}

void Command2_Click() {
    Guard("Conf:Command2_Click", [] {
        ColorPair& w = config.WorkingColors[panel.ColorTarget];
        const bool text = c.Option1[1]->isChecked();
        // A reference, so the new colour lands in the sample and is then copied to the matching
        // half of the working pair. For targets 4 and 5 Text is the checked choice, so it is the
        // text half that changes.
        int& sample = text ? panel.sampleText : panel.sampleBack;
        const int before = sample;
        sample = GetNewColor(before, 3);
        (text ? w.text : w.back) = sample;
        if (text) c.Label3->setText(QStringLiteral("Text Color"));
        ShowSample();
        // Picking the same colour again leaves Apply as it was.
        if (sample != before) ArmApply();
        if (panel.ColorTarget == 9) CheckHiliteCommand();
        if (panel.ColorTarget == 3) CheckScoreCommand();
    });
}

// Copies all ten held pairs back, not just the chosen one, then selects the current target again
// so that sample, hint and buttons follow the restored values.
void Command8_Click() {
    Guard("Conf:Command8_Click", [] {
        config.WorkingColors = config.HeldColors;
        optColor_Click(panel.ColorTarget);
        ArmApply();
    });
}

// Sets only the halves that a target uses: both for 2 and 3, the text for 4 and 5, the back for
// the rest. The unused halves keep what they held. The preferences themselves are not touched
// here.
void Command10_Click() {
    Guard("Conf:Command10_Click", [] {
        Checked<ColorPair, 0, 9>& w = config.WorkingColors;
        w[0].back = DefaultMainTableColor;
        w[1].back = DefaultMatColor;
        w[2] = {DefaultErrorBackColor, DefaultErrorTextColor};
        w[3] = {DefaultScoresheetBackColor, DefaultScoresheetTextColor};
        w[4].text = DefaultScoreWinColor;
        w[5].text = DefaultScoreLossColor;
        w[6].back = DefaultDoubleFlashColor;
        w[7].back = DefaultKnockFlashColor;
        w[8].back = DefaultDialogBackColor;
        w[9].back = DefaultCardHiliteColor;
        optColor_Click(panel.ColorTarget);
        ArmApply();
    });
}

// Preview: the working colours on the main window, the colour preferences they belong to written for the time
// being (Cancel writes the held ones back).
void Preview_Click() {
    Guard("Conf:Preview_Click", [] {
        // Set before anything is written, so that EndColorPreview still puts the held colours back
        // if a later step stops with an error.
        config.ColorsPreviewed = true;
        const Checked<ColorPair, 0, 9>& w = config.WorkingColors;
        // Compared before WriteColorPrefs stores the working colours, since afterwards there would
        // be no difference left to find. The test message appears only when an error colour
        // changes.
        const bool errors = w[2].back != prefs.ErrorBackColor || w[2].text != prefs.ErrorTextColor;
        WriteColorPrefs(w);
        RedisplayColors();
        if (errors) {
            statusField.StatusMessage = QStringLiteral("This is a color test");
            DrawButtonDown(sidNotice);
        }
    });
}

}  // namespace

void BuildColorsPanel(ConfigDialog& f) {
    QGroupBox* colour = AddPanelFrame(f, panelColors, "Color", 1);
    c.Label2 = new QLabel;
    c.Label2->setObjectName(QStringLiteral("colorHint"));
    c.Label2->setWordWrap(true);
    // Room for three lines is kept even when the hint is empty, because the window is fixed at its
    // opening size and could not grow for a longer hint.
    c.Label2->setMinimumHeight(c.Label2->fontMetrics().lineSpacing() * 3);
    c.Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    {
        // Dark red, made lighter on a dark desktop so that it still reads.
        QPalette p = c.Label2->palette();
        p.setColor(QPalette::WindowText, ReadableOn(QColor(128, 0, 0), p.color(QPalette::Window)));
        c.Label2->setPalette(p);
    }
    c.Label3 = new QLabel(QStringLiteral("Text Color"));
    c.Label3->setObjectName(QStringLiteral("colorSample"));
    c.Label3->setFrameShape(QFrame::Box);
    c.Label3->setAlignment(Qt::AlignCenter);
    c.Label3->setAutoFillBackground(true);
    // Keeps the sample a visible patch when its text is cleared. With a line spacing of 16 it is
    // at least 40 pixels high.
    c.Label3->setMinimumHeight(c.Label3->fontMetrics().lineSpacing() * 2 + 8);
    auto* pair = new QHBoxLayout;
    for (int k = 0; k <= 1; ++k) {
        c.Option1[k] = new QRadioButton(k == 0 ? QStringLiteral("Back") : QStringLiteral("Text"));
        c.Option1[k]->setObjectName(QStringLiteral("Option1_%1").arg(k));
        pair->addWidget(c.Option1[k]);
    }
    // Checked before the signals are connected below, so Option1_Click does not run during
    // building.
    c.Option1[0]->setChecked(true);
    auto button = [](const char* caption, const char* name) {
        auto* b = new QPushButton(QString::fromUtf8(caption));
        b->setObjectName(QString::fromUtf8(name));
        // Buttons in a dialog are auto-default unless told otherwise, and Enter in another control
        // could then press one of them.
        b->setAutoDefault(false);
        return b;
    };
    c.Command2 = button("New Color", "Command2");
    c.Command1 = button("Black", "Command1");
    c.Preview = button("Preview", "Preview");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(c.Command2);
    buttons->addWidget(c.Command1);
    buttons->addWidget(c.Preview);
    // Relies on AddPanelFrame giving the box a QVBoxLayout; the cast is not checked. Adding the
    // widgets to that layout also gives them their parent, and so their owner.
    auto* v = static_cast<QVBoxLayout*>(colour->layout());
    v->addWidget(c.Label2);
    v->addWidget(c.Label3);
    v->addLayout(pair);
    v->addLayout(buttons);
    QGroupBox* reset = AddPanelFrame(f, panelColors, "Reset", 1);
    c.Command8 = button("Start Over", "Command8");
    c.Command10 = button("Defaults", "Command10");
    auto* r = new QHBoxLayout;
    r->addWidget(c.Command8);
    r->addWidget(c.Command10);
    static_cast<QVBoxLayout*>(reset->layout())->addLayout(r);

    // The target buttons are not made here, so they must exist before this builder runs. The
    // dialog is the context of each connection, so the connections end with it and the next
    // opening starts afresh.
    for (int t = 0; t <= 9; ++t) {
        QObject::connect(f.optColor[t], &QRadioButton::toggled, &f, [t](bool on) {
            if (on) optColor_Click(t);
        });
    }
    for (int k = 0; k <= 1; ++k) {
        QObject::connect(c.Option1[k], &QRadioButton::toggled, &f, [k](bool on) {
            if (on) Option1_Click(k);
        });
    }
    QObject::connect(c.Command1, &QPushButton::clicked, &f, [] { Command1_Click(); });
    QObject::connect(c.Command2, &QPushButton::clicked, &f, [] { Command2_Click(); });
    QObject::connect(c.Command8, &QPushButton::clicked, &f, [] { Command8_Click(); });
    QObject::connect(c.Command10, &QPushButton::clicked, &f, [] { Command10_Click(); });
    QObject::connect(c.Preview, &QPushButton::clicked, &f, [] { Preview_Click(); });
}

// Starts each opening at target 0. The sample is read from WorkingColors, so these must be filled
// before the call.
void ActivateColorsPanel() {
    c.Command1->hide();
    optColor_Click(0);
}

// Ends a preview at most once: the flag is cleared first, and a call without a preview does
// nothing. After Cancel the held colours go back into the preferences and the main window is
// repainted.
void EndColorPreview(bool applied) {
    Guard("Options:EndColorPreview", [&] {
        if (!config.ColorsPreviewed) return;
        config.ColorsPreviewed = false;
        if (applied) return;  // OK: what is in force is shown
        WriteColorPrefs(config.HeldColors);
        RedisplayColors();
    });
}
