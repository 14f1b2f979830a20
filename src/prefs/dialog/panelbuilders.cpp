/*
 * Builds the controls of the preferences window panel by panel, largely from tables.
 * RegisterPanelBuilders hands over one builder for each panel; a builder first calls
 * AddFramesAndBoxes, which makes the panel's frames, records them in the shared map frames and
 * fills in the check boxes, and then adds the controls that no table describes. Later steps, here
 * and in the speech and online panels, find a frame through PanelFrame by panel and caption, so
 * that first call has to come before them. f.Panel[panel] must exist by then, as it becomes the
 * frames' parent.
 */
#include "prefs/dialog/panelbuilders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>
#include <map>
#include <vector>

#include "prefs/dialog/config.h"
#include "prefs/dialog/configform.h"
#include "prefs/dialog/configoptions.h"
#include "prefs/dialog/configspeech.h"
#include "prefs/dialog/micpanel.h"
#include "prefs/dialog/onlinepanel.h"
#include "prefs/dialog/panels.h"

namespace {

// Frames of each panel, in the order they stand; column 1 puts a frame in the panel's right column.
struct FrameRow {
    int panel;
    // Also the key under which the frame is found, so it must equal the caption used in the
    // builders and in the check boxes' rows to the letter, including "&&" and a space at the end.
    const char* caption;
    int column;
};
// Within one panel and column the order here is the order from top to bottom. A caption may recur
// on another panel, as "Appearance" does for Screen and QuickSet, because the panel number is part
// of the key.
const FrameRow kFrames[] = {
    {panelScreen, "Main Window", 0},
    {panelScreen, "Appearance", 0},
    {panelScreen, "Scoresheet Headings", 1},
    {panelScreen, "Alternative Game Scores Display Location", 1},
    {panelColors, "Color Selection", 0},
    {panelCards, "Card Display", 0},
    {panelCards, "Card Style", 0},
    {panelCards, "Card && Font Size", 1},
    {panelCards, "When Resizing Main Window", 1},
    {panelCardBack, "Selection", 0},
    {panelDealing, "Cut For Deal", 0},
    {panelDealing, "Quicker Deal", 0},
    {panelDealing, "Starter of Game or Round", 0},
    {panelDealing, "Dealing Method", 1},
    {panelDealing, "Dealer Indicator", 1},
    {panelDealing, "Tournament Play", 1},
    {panelAnimation, "Animation Control", 0},
    {panelAnimation, "Card Interleaving", 0},
    {panelAnimation, "Card Animation Speed", 1},
    {panelAnimation, "Drag and Drop", 1},
    {panelSound, "Sound File Selection", 0},
    {panelMusic, "Play Method", 0},
    {panelMusic, "Current Music File Selection", 0},
    {panelSpeech, "Speech Engine", 0},
    {panelSpeech, "Mode", 0},
    {panelSpeech, "Host", 0},
    {panelSpeech, "Opponent", 1},
    {panelGame, "AutoDeal", 0},
    {panelGame, "AutoResume", 0},
    {panelGame, "AutoRestore", 0},
    {panelGame, "AutoStep", 0},
    {panelGame, "On Exit ...", 1},
    {panelGame, "Minimize Window...", 1},
    {panelMessages, "Display Error Box", 0},
    {panelMessages, "No Messages", 0},
    {panelMessages, "No Start Reminders", 0},
    {panelMessages, "No Bell", 0},
    {panelPlayer, "Sorting", 0},
    {panelPlayer, "Display Options", 0},
    {panelPlayer, "Discard Options", 0},
    {panelPlayer, "End of Round", 1},
    {panelPlayer, "Card Tinting", 1},
    {panelPlayer, "Advanced Features", 1},
    {panelOpponent, "Skill Level", 0},
    {panelOpponent, "Display", 0},
    {panelOpponent, "Show Cards", 0},
    {panelOpponent, "End Of Round", 0},
    {panelRules, "Gin Options", 0},
    {panelRules, "Gin Variations", 0},
    {panelRules, "Oklahoma Gin", 0},
    {panelRules, "Melding", 1},
    {panelRules, "Discarding", 1},
    {panelRules, "Starting", 1},
    {panelScoring, "Alternative Scoresheets", 0},
    {panelScoring, "Box Bonus", 0},
    {panelScoring, "Game", 1},
    {panelScoring, "Round Bonuses", 1},
    {panelOnline, "All Connections", 0},
    {panelOnline, "Private Forum", 0},
    {panelOnline, "Direct Connection ", 1},
    {panelOnline, "IP Port", 1},
    {panelMouse, "AutoMouse", 0},
    {panelMouse, "MousePointers", 0},
    {panelMouse, "Drag And Drop", 0},
    {panelMicrophone, "Confirmation", 0},
    {panelMicrophone, "Invalid Word Audio Notification", 0},
    {panelMicrophone, "Advanced Options", 0},
    {panelQuickSet, "Appearance", 0},
    {panelQuickSet, "Audio", 0},
    {panelQuickSet, "Interface", 0},
    {panelQuickSet, "Operation", 0},
    {panelQuickSet, "All Of The Above", 0},
};

// A box that only has a meaning with another ("...and shrink to fit", "...with accelerated doubling") is shown
// just under that one; the others keep their order.
struct ShownUnder {
    BoxName box, under;
};
// A box that comes first in one row must not come second in another: AddOptBoxes passes over such
// a box when its turn comes and would never reach the one to be shown under it, which then would
// not be made.
const ShownUnder kShownUnder[] = {
    {boxShrinkScoresheetNames, boxScoresheetNames},
    {boxHollywoodDoubling, boxHollywoodScoring},
};

// The frame caption must be one of the QuickSet rows in kFrames, as the builder uses the frame
// found without a test. The name is the stem of the two buttons' object names.
struct PresetRow {
    const char* frame;
    const char* name;
    const char* all;
    const char* none;
    const char* text;
};
const PresetRow kPresets[] = {
    {"Appearance", "vispreset", "All", "None",
     "Toolbar, font, table/mat effects, custom card back, true corners. scoresheet, 3-D"},
    {"Audio", "aupreset", "All", "None", "Sound effects, music, speech"},
    {"Interface", "effpreset", "All", "None", "Animation, AutoMouse, Intelligent Mousepointers"},
    {"Operation", "respreset", "All", "None", "AutoStart, AutoRestore, AutoResume"},
    {"All Of The Above", "allpreset", "All On", "All Off",
     "All On for the latest features; All Off for the look and feel of the early versions (quick, quiet, "
     "simple)."},
};

// scratch: the frames of the panels built, by panel and caption.
std::map<std::pair<int, QString>, QGroupBox*> frames;

QString Plain(const char* caption) { return QString::fromUtf8(caption); }

// Puts the control below whatever the frame already holds, the check boxes included; a caption has
// to come with the control, as Captioned gives it.
QWidget* AddLabelled(QGroupBox* box, QWidget* w) {
    box->layout()->addWidget(w);
    return w;
}

// Null for a caption that kFrames lacks on this panel. The builders use the result at once, so the
// caption they pass must match a row.
QGroupBox* Frame(int panel, const char* caption) { return PanelFrame(panel, Plain(caption)); }

// A control put first in its frame, above the check boxes there.
void AddFirst(int panel, const char* frame, QWidget* control) {
    // The cast holds because AddFramesAndBoxes gives the frames a QVBoxLayout. Of two controls put
    // first one after the other, the later one ends on top.
    static_cast<QVBoxLayout*>(Frame(panel, frame)->layout())->insertWidget(0, control);
}

// A control with its caption on its left.
QWidget* Captioned(const char* caption, QWidget* control) {
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(QString::fromUtf8(caption));
    label->setBuddy(control);
    h->addWidget(label);
    h->addWidget(control, 1);
    return row;
}

// Returns the same pointer with its own type, so a widget can be made, named and stored in one
// expression.
template <typename W>
W* Named(W* w, const QString& name) {
    w->setObjectName(name);
    return w;
}

// The note that stands in for a panel's frames on a machine without its part (sound, music, speech, microphone).
QLabel* AddMissingNote(ConfigDialog& f, int panel, const char* name, const char* text) {
    // Stands outside the frames, so it can be shown while they are hidden, as ShowSpeechPanel does
    // with Label8.
    auto* note = Named(new QLabel(Plain(text)), Plain(name));
    PanelTop(f, panel)->addWidget(note);
    return note;
}

// A file's name, shown and not typed.
QLineEdit* AddFileBox(QGroupBox* frame, const char* name) {
    auto* box = Named(new QLineEdit, Plain(name));
    box->setReadOnly(true);
    AddLabelled(frame, box);
    return box;
}

// What every panel starts with: its frames in its two columns, then its check boxes.
void AddFramesAndBoxes(ConfigDialog& f, int panel) {
    // A panel built again gets new frames, so the pointers to its earlier ones go first; entries
    // of other panels stay.
    std::erase_if(frames, [panel](const auto& entry) { return entry.first.first == panel; });
    for (const FrameRow& fr : kFrames) {
        if (fr.panel != panel) continue;
        auto* box = new QGroupBox(Plain(fr.caption), f.Panel[panel]);  // "&&" shows one "&"
        // A builder may rename the frame afterwards; the lookup goes by the map's key and not by
        // this name or the caption shown.
        box->setObjectName(Plain(fr.caption));
        auto* v = new QVBoxLayout(box);
        v->setSpacing(2);
        v->setContentsMargins(6, 4, 6, 4);
        PanelColumn(f, panel, fr.column)->addWidget(box);
        frames[{panel, Plain(fr.caption)}] = box;
    }
    // Added after the frames, so spare height gathers below them instead of spreading them apart.
    for (int column = 0; column <= 1; ++column) PanelColumn(f, panel, column)->addStretch(1);
    // Last, because AddOptBoxes looks up the frames just recorded; boxes without one go to the
    // panel's top layout.
    AddOptBoxes(f, panel, PanelTop(f, panel));
}

// One of the point bars: its caption above, its value on the left, its range on the right.
struct BarCell {
    // The labels are handed out beside the cell because BuildDealing names and keeps them;
    // BuildScoring takes the cell alone.
    QWidget* cell;
    QLabel *caption, *top, *bottom;
};
// Bars 0 to 5 are the point values and 6 the tournament code. The bar and its value label are
// stored in f under the same index; the label stays empty here.
BarCell AddCountBar(ConfigDialog& f, int k) {
    const CountBar& bar = CountBarOf(k);
    auto* sb = new QScrollBar(Qt::Vertical);
    sb->setObjectName(QStringLiteral("CountScroll_%1").arg(k));
    sb->setAccessibleName(Plain(bar.caption));
    sb->setRange(bar.lo, bar.hi);
    sb->setSingleStep(bar.small);
    sb->setPageStep(bar.large);
    // Four times the bar's own thickness, so a width hint of 16 pixels gives at least 64 of
    // height.
    sb->setMinimumHeight(4 * sb->sizeHint().width());
    f.CountScroll[k] = sb;
    auto* value = new QLabel;
    value->setObjectName(QStringLiteral("CountLabel_%1").arg(k));
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Room for four digits, so the bar beside it does not shift when the value grows from, say, 95
    // to 100.
    value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("0000")));
    f.CountLabel[k] = value;
    auto* cell = new QWidget;
    auto* g = new QGridLayout(cell);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(3);
    g->setVerticalSpacing(0);
    auto* caption = new QLabel(Plain(bar.caption));
    auto* top = new QLabel(QString::number(bar.hi));
    auto* bottom = new QLabel(QString::number(bar.lo));
    // The caption spans the top row; the value and the bar span the two rows below, which lets the
    // upper limit sit at the bar's top and the lower at its bottom.
    g->addWidget(caption, 0, 0, 1, 3);
    g->addWidget(value, 1, 0, 2, 1);
    g->addWidget(sb, 1, 1, 2, 1);
    g->addWidget(top, 1, 2, Qt::AlignTop);
    g->addWidget(bottom, 2, 2, Qt::AlignBottom);
    // Column 3 is empty and takes the spare width, which keeps the other three together.
    g->setColumnStretch(3, 1);
    return {cell, caption, top, bottom};
}

// Bars side by side in their frames, each row ending in a stretch.
struct BarRows {
    std::map<QGroupBox*, QHBoxLayout*> rows;
    void Add(QGroupBox* frame, QWidget* cell) {
        // Looking up a new frame creates an entry holding null, and the reference lets the new row
        // be stored straight into it.
        QHBoxLayout*& row = rows[frame];
        if (!row) {
            row = new QHBoxLayout;
            row->setSpacing(12);
            static_cast<QVBoxLayout*>(frame->layout())->addLayout(row);
        }
        row->addWidget(cell);
    }
    // To be called once, after the last Add: a stretch put in earlier would stand between two
    // bars.
    void End() {
        for (auto& [frame, row] : rows) row->addStretch(1);
    }
};

// ---------------------------------------------------------------- the builders, by panel

void BuildScreen(ConfigDialog& f) {
    AddFramesAndBoxes(f, panelScreen);
    f.cboScreenSize = Named(new QComboBox, QStringLiteral("cboScreenSize"));
    f.cboFont = Named(new QComboBox, QStringLiteral("cboFont"));
    // AddFirst twice turns the order round: the size box, added second, stands above the font box.
    AddFirst(panelScreen, "Main Window", f.cboFont);  // labelled by the Screen panel
    AddFirst(panelScreen, "Main Window", f.cboScreenSize);
    BuildScreenPanel(f);
}

void BuildColors(ConfigDialog& f) {
    AddFramesAndBoxes(f, panelColors);
    const char* targets[] = {"Table",        "Mat",          "Error Messages", "Scoresheet",       "Scoreboard Wins",
                             "Scoreboard Losses", "Double Flash", "Knock Flash", "Dialog Background", "Card Highlight"};
    // The position in targets is the button's index: "Mat" is optColor[1], named optColor_1. The
    // range 0 to 9 is that of the colour sets in ConfigState.
    for (int t = 0; t < 10; ++t) {
        f.optColor[t] = Named(new QRadioButton(Plain(targets[t])), QStringLiteral("optColor_%1").arg(t));
        AddLabelled(Frame(panelColors, "Color Selection"), f.optColor[t]);
    }
    BuildColorsPanel(f);
}

void BuildCards(ConfigDialog& f) {
    AddFramesAndBoxes(f, panelCards);
    // The empty entry 0 keeps the texts in step with the button numbers, which run from 1 to 3 as
    // in cardResizeOption.
    const char* resize[] = {"", "Do not change sizes", "AutoSize per window size", "AutoSize to largest possible"};
    for (int n = 1; n <= 3; ++n) {
        f.optCardResize[n] = Named(new QRadioButton(Plain(resize[n])), QStringLiteral("optCardResize_%1").arg(n));
        AddLabelled(Frame(panelCards, "When Resizing Main Window"), f.optCardResize[n]);
    }
    f.cboCardSize = Named(new QComboBox, QStringLiteral("cboCardSize"));
    AddFirst(panelCards, "Card && Font Size", Captioned("Card size:", f.cboCardSize));
    f.cboCardDesign = Named(new QComboBox, QStringLiteral("cboCardDesign"));
    f.cboCardLang = Named(new QComboBox, QStringLiteral("cboCardLang"));
    AddLabelled(Frame(panelCards, "Card Style"), Captioned("Deck Design: ", f.cboCardDesign));
    AddLabelled(Frame(panelCards, "Card Style"), Captioned("Index Notation:", f.cboCardLang));
    BuildCardsPanel(f);
}

void BuildCardBack(ConfigDialog& f) {
    AddFramesAndBoxes(f, panelCardBack);
    f.optCardBack[0] = Named(new QRadioButton(QStringLiteral("Predefined")), QStringLiteral("optCardBack_0"));
    f.optCardBack[1] = Named(new QRadioButton(QStringLiteral("Custom")), QStringLiteral("optCardBack_1"));
    f.cboCardBack = Named(new QComboBox, QStringLiteral("cboCardBack"));
    AddFirst(panelCardBack, "Selection", Captioned("Deck Design:", f.cboCardBack));
    // The option pair, the previews and the rest of the frame.
    BuildCardBackPanel(f);
}

void BuildDealing(ConfigDialog& f) {
    AddFramesAndBoxes(f, panelDealing);
    // The frame of the two starter boxes changes its caption.
    f.Frame40 = Named(Frame(panelDealing, "Starter of Game or Round"), QStringLiteral("Frame40"));
    // The tournament code's bar.
    const BarCell bar = AddCountBar(f, 6);
    f.Label16 = Named(bar.caption, QStringLiteral("Label16"));
    f.Label19_6 = Named(bar.top, QStringLiteral("Label19_6"));
    f.Label18_7 = Named(bar.bottom, QStringLiteral("Label18_7"));
    // BarRows serves for the single bar too, for its stretch keeps the bar at the left.
    BarRows rows;
    rows.Add(Frame(panelDealing, "Tournament Play"), bar.cell);
    rows.End();
}

void BuildAnimation(ConfigDialog& f) {
    AddFramesAndBoxes(f, panelAnimation);
    f.cboAnimateSpeed = Named(new QComboBox, QStringLiteral("cboAnimateSpeed"));
    AddFirst(panelAnimation, "Card Animation Speed", f.cboAnimateSpeed);
    f.Label5 = Named(new QLabel(QStringLiteral("(Dealing operations are performed at triple speed)")),
                     QStringLiteral("Label5"));
    f.Label5->setWordWrap(true);
    AddLabelled(Frame(panelAnimation, "Card Animation Speed"), f.Label5);
}

// Sound and music: the machine-dependent parts and their file boxes.
void BuildSound(ConfigDialog& f) {
    AddFramesAndBoxes(f, panelSound);
    f.Label7 = AddMissingNote(f, panelSound, "Label7", "Your system is not configured to play sound effects.");
    f.soundFrame = Frame(panelSound, "Sound File Selection");
    f.txtSoundFileName = AddFileBox(f.soundFrame, "txtSoundFileName");
    BuildSoundPanel(f);
}

void BuildMusic(ConfigDialog& f) {
    AddFramesAndBoxes(f, panelMusic);
    f.Label9 = AddMissingNote(f, panelMusic, "Label9", "Your system is not configured to play MIDI music.");
    f.musicMethodFrame = Frame(panelMusic, "Play Method");
    f.musicFileFrame = Frame(panelMusic, "Current Music File Selection");
    const char* methods[] = {"Single play", "Repeat", "Cycle through directory", "Random within directory"};
    for (int m = 0; m < 4; ++m) {
        f.optMusic[m] = Named(new QRadioButton(Plain(methods[m])), QStringLiteral("optMusic_%1").arg(m));
        AddLabelled(f.musicMethodFrame, f.optMusic[m]);
    }
    f.txtMusicFileName = AddFileBox(f.musicFileFrame, "txtMusicFileName");
    f.Command19 = Named(new QPushButton(QStringLiteral("Test")), QStringLiteral("Command19"));
    AddLabelled(f.musicFileFrame, f.Command19);
    BuildMusicPanel(f);
}

void BuildSpeech(ConfigDialog& f) {
    AddFramesAndBoxes(f, panelSpeech);
    f.Label8 = AddMissingNote(f, panelSpeech, "Label8", "Your system does not have a speech engine installed.");
    f.spFrame3 = Frame(panelSpeech, "Mode");
    f.spchmode = Named(new QComboBox, QStringLiteral("spchmode"));
    // Entries to start with; ShowSpeechPanel replaces them when the speech state names others.
    f.spchmode->addItems({QStringLiteral("Terse Mode"), QStringLiteral("Standard Mode")});
    AddLabelled(f.spFrame3, f.spchmode);
    // Needs the frames made above; it fills Speech Engine, Host and Opponent, while the Mode frame
    // is filled here.
    BuildSpeechPanel(&f);
}

void BuildGame(ConfigDialog& f) {
    AddFramesAndBoxes(f, panelGame);
    const char* exits[] = {"Terminate (Normal)", "Sleep as Tray Icon", "Background Sleep"};
    const char* mins[] = {"To Taskbar (Normal)", "As Tray Icon ", "To Background (Sleep)"};
    // Radio buttons exclude one another within one parent, so the exit and the minimize choices,
    // lying in separate frames, are independent although made in one loop.
    for (int n = 0; n < 3; ++n) {
        f.optAdvExit[n] = Named(new QRadioButton(Plain(exits[n])), QStringLiteral("optAdvExit_%1").arg(n));
        AddLabelled(Frame(panelGame, "On Exit ..."), f.optAdvExit[n]);
        f.optAdvMin[n] = Named(new QRadioButton(Plain(mins[n])), QStringLiteral("optAdvMin_%1").arg(n));
        AddLabelled(Frame(panelGame, "Minimize Window..."), f.optAdvMin[n]);
    }
}

void BuildMessages(ConfigDialog& f) {
    AddFramesAndBoxes(f, panelMessages);
    f.Label6 = Named(new QLabel(QStringLiteral("(Automatic when scoring in status bar - see \"Screen\" tab)")),
                     QStringLiteral("Label6"));
    f.Label6->setWordWrap(true);
    AddLabelled(Frame(panelMessages, "No Messages"), f.Label6);
}

void BuildPlayer(ConfigDialog& f) { AddFramesAndBoxes(f, panelPlayer); }

void BuildOpponent(ConfigDialog& f) {
    AddFramesAndBoxes(f, panelOpponent);
    f.cboSkill = Named(new QComboBox, QStringLiteral("cboSkill"));
    AddLabelled(Frame(panelOpponent, "Skill Level"), f.cboSkill);
}

void BuildRules(ConfigDialog& f) {
    AddFramesAndBoxes(f, panelRules);
    f.Opt1 = Named(new QRadioButton(QStringLiteral("Ace = Must gin")), QStringLiteral("Opt1"));
    f.Opt2 = Named(new QRadioButton(QStringLiteral("Ace = One point deadwood")), QStringLiteral("Opt2"));
    AddLabelled(Frame(panelRules, "Oklahoma Gin"), f.Opt1);
    AddLabelled(Frame(panelRules, "Oklahoma Gin"), f.Opt2);
}

// The six point values side by side within their frames, and their Reset.
void BuildScoring(ConfigDialog& f) {
    AddFramesAndBoxes(f, panelScoring);
    BarRows rows;
    for (int k = 0; k <= 5; ++k) {
        // Bars 0 and 1 go to Game, 2 to Box Bonus, and 3, 4 and 5 to Round Bonuses.
        const char* frame = k <= 1 ? "Game" : k == 2 ? "Box Bonus" : "Round Bonuses";
        rows.Add(Frame(panelScoring, frame), AddCountBar(f, k).cell);
    }
    rows.End();
    f.Command4 = Named(new QPushButton(QStringLiteral("Reset ")), QStringLiteral("Command4"));
    // Added after the row of bars, so it stands below it.
    Frame(panelScoring, "Game")->layout()->addWidget(f.Command4);
}

void BuildOnline(ConfigDialog& f) {
    AddFramesAndBoxes(f, panelOnline);
    BuildOnlinePanel(&f);
}

// Two buttons and a note in each frame.
void BuildQuickSet(ConfigDialog& f) {
    AddFramesAndBoxes(f, panelQuickSet);
    for (const PresetRow& pr : kPresets) {
        QGroupBox* fr = Frame(panelQuickSet, pr.frame);
        auto* row = new QWidget;
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        for (int b = 0; b <= 1; ++b) {
            auto* button = new QPushButton(Plain(b == 0 ? pr.all : pr.none));
            // The number is the index the preset handlers take, 0 for All and 1 for None: the
            // Audio frame gets aupreset_0 and aupreset_1.
            button->setObjectName(QStringLiteral("%1_%2").arg(Plain(pr.name)).arg(b));
            button->setAutoDefault(false);
            h->addWidget(button);
        }
        auto* note = new QLabel(Plain(pr.text));
        note->setWordWrap(true);
        // A wrapping label could otherwise be squeezed into a narrow, tall column; at 6 pixels for
        // the average character this keeps 288.
        note->setMinimumWidth(note->fontMetrics().averageCharWidth() * 48);
        h->addWidget(note, 1);
        fr->layout()->addWidget(row);
    }
}

void BuildMouse(ConfigDialog& f) { AddFramesAndBoxes(f, panelMouse); }

// The section groups' panel: the text of the group chosen.
void BuildDummy(ConfigDialog& f) {
    // kFrames has no row for this panel, so the call makes no frames and the label goes straight
    // into the top layout.
    AddFramesAndBoxes(f, panelDummy);
    f.panlab = Named(new QLabel(f.Panel[panelDummy]), QStringLiteral("panlab"));
    f.panlab->setWordWrap(true);
    f.panlab->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PanelTop(f, panelDummy)->addWidget(f.panlab);
}

void BuildMicrophone(ConfigDialog& f) {
    AddFramesAndBoxes(f, panelMicrophone);
    f.nospreclab =
        AddMissingNote(f, panelMicrophone, "nospreclab", "Speech Recognition is not activated on your system.");
    f.sprecframe[1] = Frame(panelMicrophone, "Confirmation");
    f.sprecframe[2] = Frame(panelMicrophone, "Invalid Word Audio Notification");
    f.sprecframe[3] = Frame(panelMicrophone, "Advanced Options");
    BuildMicrophoneButtons(f.sprecframe[3]);
}

struct BuilderRow {
    ConfigPanel panel;
    void (*build)(ConfigDialog&);
};
// The array size is fixed by kConfigPanels: a row too many does not compile, but a missing one
// would leave an empty row at the end, with panel 0 and a null builder.
const BuilderRow kBuilders[kConfigPanels] = {
    {panelScreen, BuildScreen},     {panelColors, BuildColors},       {panelCards, BuildCards},
    {panelCardBack, BuildCardBack}, {panelDealing, BuildDealing},     {panelAnimation, BuildAnimation},
    {panelSound, BuildSound},       {panelMusic, BuildMusic},         {panelSpeech, BuildSpeech},
    {panelGame, BuildGame},         {panelMessages, BuildMessages},   {panelPlayer, BuildPlayer},
    {panelOpponent, BuildOpponent}, {panelRules, BuildRules},         {panelScoring, BuildScoring},
    {panelOnline, BuildOnline},     {panelQuickSet, BuildQuickSet},   {panelMouse, BuildMouse},
    {panelDummy, BuildDummy},       {panelMicrophone, BuildMicrophone},
};

}  // namespace

// Null before the panel's frames are made or when no caption matches exactly.
QGroupBox* PanelFrame(int panel, const QString& caption) {
    const auto it = frames.find({panel, caption});
    return it == frames.end() ? nullptr : it->second;
}

void AddOptBoxes(ConfigDialog& f, int panel, QVBoxLayout* loose) {
    std::vector<int> order;
    // Lists the boxes of every panel before filtering, so that the moved ones fall in behind their
    // partners: 33, 34, 57, 35 and later 65, 66, 6, 67.
    for (int i = 0; i < kOptBoxes; ++i) {
        const auto shownUnderAnother = [i](const ShownUnder& s) { return s.box == i; };
        if (std::any_of(std::begin(kShownUnder), std::end(kShownUnder), shownUnderAnother)) continue;
        order.push_back(i);
        for (const ShownUnder& s : kShownUnder)
            if (s.under == i) order.push_back(s.box);
    }
    // Panel -1 is the window itself, which then owns the boxes; no frame is looked up for them and
    // they go to loose.
    QWidget* owner = panel >= 0 ? f.Panel[panel] : static_cast<QWidget*>(&f);
    for (int i : order) {
        const OptBoxRow& row = OptBoxRowOf(i);
        if (row.panel != panel) continue;
        auto* box = new QCheckBox(Plain(row.caption), owner);
        box->setObjectName(QStringLiteral("optnum_%1").arg(i));
        // Boxes of a panel that has not been built are not set here, so users of f.optnum test for
        // null, as ShowSpeechPanel does.
        f.optnum[i] = box;
        // An empty or unmatched frame caption gives null, and the box goes to loose instead of
        // being dropped.
        if (QGroupBox* fr = panel >= 0 ? PanelFrame(panel, Plain(row.frame)) : nullptr) {
            fr->layout()->addWidget(box);
        } else {
            loose->addWidget(box);
        }
    }
}

// One call for each row of kBuilders, so a new panel needs a row there and a larger kConfigPanels.
void RegisterPanelBuilders() {
    for (const BuilderRow& b : kBuilders) AddConfigPanelBuilder(b.panel, b.build);
}
