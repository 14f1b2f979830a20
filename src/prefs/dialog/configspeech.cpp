/*
 * Shows the speech settings held in speechPanel on the preferences window's controls and carries
 * the player's changes back. A control's handler changes speechPanel and then calls
 * SpeechPanelChanged, which redraws the controls through ShowSpeechPanel and arms Apply when the
 * state asks for it; the test sentence alone is stored without a redraw. The redraw blocks the
 * signals of the controls it fills, so it does not set off their handlers again. Controls are
 * found by object name, so the names given in building and those looked up in showing must agree.
 */
#include "prefs/dialog/configspeech.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWidget>

#include "media/speech.h"
#include "media/speechpanel.h"
#include "platform/errors.h"
#include "prefs/dialog/config.h"
#include "prefs/dialog/configform.h"
#include "prefs/dialog/configoptions.h"

namespace {

// Null when no window exists or when no control has both this name and this type, so callers test
// the result.
template <class T>
T* Control(const QString& name) {
    ConfigDialog* f = ConfigWindow();
    return f ? f->findChild<T*>(name) : nullptr;
}

QString Indexed(const char* name, int n) { return QString::fromLatin1(name) + QString::number(n); }

// The entries are refilled only when their texts differ, so a redraw after a slider move does not
// empty and rebuild the voice lists. The index is set every time, as it can change while the texts
// stay.
void ShowList(QComboBox* box, const SpeechList& list) {
    if (!box) return;
    const QSignalBlocker quiet(box);
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    // With no entries the box shows its designed text.
    const QStringList wanted = list.List.isEmpty() ? QStringList{list.Designed} : list.List;
    if (items != wanted) {
        box->clear();
        box->addItems(wanted);
    }
    // A lone designed text is entry 0; ListIndex belongs to a list with entries.
    box->setCurrentIndex(list.List.isEmpty() ? 0 : list.ListIndex);
}

// The range goes in before the value, because setValue clamps to the range in force: a new scroll
// bar spans 0 to 99, so 150 set first would end as 99.
void ShowSlider(QScrollBar* bar, const SpeechSlider& s) {
    if (!bar) return;
    const QSignalBlocker quiet(bar);
    bar->setRange(s.Min, s.Max);
    bar->setPageStep(s.LargeChange);
    bar->setSingleStep(1);
    bar->setValue(s.Value);
}

// The speaker's frame: the test line, the three sliders, Test and Defaults, the voice list.
void BuildSpeaker(QGroupBox* frame, int n) {
    auto* box = new QWidget;
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* text = new QLineEdit(speechPanel.spchtext[n]);
    text->setObjectName(Indexed("spchtext", n));
    text->setAccessibleName(QStringLiteral("Test sentence"));
    grid->addWidget(text, 0, 0, 1, 2);
    const char* labels[3] = {"Speed%", "Pitch%", "Volume%"};
    const char* names[3] = {"spchspeed", "spchpitch", "spchvol"};
    // Same order as names, so bar k is paired with its own setter; the handler below copies the
    // array, since it outlives this call.
    void (*set[3])(int, int) = {SetSpeedValue, SetPitchValue, SetVolumeValue};
    for (int k = 0; k < 3; ++k) {
        auto* label = new QLabel(QString::fromLatin1(labels[k]));
        auto* bar = new QScrollBar(Qt::Horizontal);
        bar->setObjectName(Indexed(names[k], n));
        bar->setMinimumWidth(105);
        label->setBuddy(bar);
        // Row 0 holds the test sentence, so the sliders take rows 1 to 3, the buttons row 4 and
        // the voice rows 5 and 6.
        grid->addWidget(label, 1 + k, 0);
        grid->addWidget(bar, 1 + k, 1);
        QObject::connect(bar, &QScrollBar::valueChanged, bar, [n, k, set](int value) {
            Guard("Conf:spch_Change", [&] {
                set[k](n, value);
                SpeechPanelChanged();
            });
        });
    }
    auto* test = new QPushButton(QStringLiteral("Test"));
    test->setObjectName(Indexed("spchtest", n));
    auto* defaults = new QPushButton(QStringLiteral("Defaults"));
    defaults->setObjectName(Indexed("spchdef", n));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(test);
    buttons->addWidget(defaults);
    grid->addLayout(buttons, 4, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    auto* voiceLabel = new QLabel(QStringLiteral("Voice:"));
    auto* voice = new QComboBox;
    voice->setObjectName(Indexed("spchvoice", n));
    voice->setMinimumContentsLength(16);
    voiceLabel->setBuddy(voice);
    grid->addWidget(voiceLabel, 5, 0, 1, 2);
    grid->addWidget(voice, 6, 0, 1, 2);
    frame->layout()->addWidget(box);

    // Stored as typed; ShowSpeechPanel then finds the same text and leaves the box and its cursor
    // alone.
    QObject::connect(text, &QLineEdit::textChanged, text, [n](const QString& t) { speechPanel.spchtext[n] = t; });
    QObject::connect(test, &QPushButton::clicked, test, [n] {
        spchtest_Click(n);
        SpeechPanelChanged();
    });
    QObject::connect(defaults, &QPushButton::clicked, defaults, [n] {
        spchdef_Click(n);
        SpeechPanelChanged();
    });
    QObject::connect(voice, &QComboBox::currentIndexChanged, voice, [n](int i) {
        // An index of -1 means nothing is selected, and with an empty list the one entry is the
        // designed text, which is no voice to set.
        if (i < 0 || speechPanel.spchvoice[n].List.isEmpty()) return;
        SetVoiceEntry(n, i);
        SpeechPanelChanged();
    });
}

}  // namespace

// PanelFrame knows the frames only once the panel's own builder has made them; if one is missing,
// nothing is added. The controls reach the window through these frames.
void BuildSpeechPanel(ConfigDialog* form) {
    Guard("Options:BuildSpeechPanel", [&] {
        QGroupBox* engineFrame = PanelFrame(panelSpeech, QStringLiteral("Speech Engine"));
        QGroupBox* host = PanelFrame(panelSpeech, QStringLiteral("Host"));
        QGroupBox* opponent = PanelFrame(panelSpeech, QStringLiteral("Opponent"));
        if (!engineFrame || !host || !opponent) return;
        engineFrame->setObjectName(QStringLiteral("spFrame4"));
        host->setObjectName(QStringLiteral("spFrame1"));
        opponent->setObjectName(QStringLiteral("spFrame2"));
        auto* engines = new QComboBox;
        engines->setObjectName(QStringLiteral("spcheng"));
        engines->addItem(speechPanel.spcheng.Designed);
        engineFrame->layout()->addWidget(engines);
        QObject::connect(engines, &QComboBox::currentIndexChanged, engines, [](int i) {
            if (i < 0 || speechPanel.spcheng.List.isEmpty()) return;
            SetEngineEntry(i);
            SpeechPanelChanged();
        });
        BuildSpeaker(host, 0);
        BuildSpeaker(opponent, 1);
        (void)form;
    });
}

void LoadSpeechPanel() {
    Guard("Options:LoadSpeechPanel", [] {
        HoldSpeechData();
        InitConfigEngineList();
        InitSpeechConfig();
        SetSpeechSliders();
        // Cleared after the filling, since SpeechPanelChanged would take a flag left set for a
        // change by the player.
        speechPanel.ApplyEnabled = false;  // the opening ends with Apply disabled
        ShowSpeechPanel();
    });
}

void ShowSpeechPanel() {
    Guard("Options:ShowSpeechPanel", [] {
        ConfigDialog* f = ConfigWindow();
        if (!f) return;
        ShowList(Control<QComboBox>(QStringLiteral("spcheng")), speechPanel.spcheng);
        ShowList(f->spchmode, speechPanel.spchmode);
        for (int n = 0; n <= 1; ++n) {
            ShowList(Control<QComboBox>(Indexed("spchvoice", n)), speechPanel.spchvoice[n]);
            ShowSlider(Control<QScrollBar>(Indexed("spchspeed", n)), speechPanel.spchspeed[n]);
            ShowSlider(Control<QScrollBar>(Indexed("spchpitch", n)), speechPanel.spchpitch[n]);
            ShowSlider(Control<QScrollBar>(Indexed("spchvol", n)), speechPanel.spchvol[n]);
            if (auto* text = Control<QLineEdit>(Indexed("spchtext", n)); text && text->text() != speechPanel.spchtext[n]) {
                const QSignalBlocker quiet(text);
                text->setText(speechPanel.spchtext[n]);
            }
        }
        if (QCheckBox* enabled = f->optnum[boxSpeechEnabled]) {
            const QSignalBlocker quiet(enabled);
            enabled->setChecked(speechPanel.Enabled);
        }
        if (QCheckBox* interrupt = f->optnum[boxSpeechInterrupt]) interrupt->setEnabled(speechPanel.InterruptEnabled);
        // Without a usable engine the label stands in for the frames.
        const bool engine = speech.EnginePresent[0];
        // The eighth character, frame[7], is the digit: '4' is the engine list, which needs only
        // an engine, while frames 1 and 2 also need SpeakerFramesShown.
        for (const char* frame : {"spFrame4", "spFrame1", "spFrame2"}) {
            if (auto* w = Control<QGroupBox>(QString::fromLatin1(frame)))
                w->setVisible(engine && (speechPanel.SpeakerFramesShown || frame[7] == '4'));
        }
        if (f->spFrame3) f->spFrame3->setVisible(engine);
        if (f->Label8) {
            f->Label8->setText(NoSpeechText());
            f->Label8->setVisible(!engine);
        }
    });
}

// ApplyEnabled works as a one-time request: it is taken back before the window is looked at, so a
// change made while the window is hidden is not kept for later.
void SpeechPanelChanged() {
    ShowSpeechPanel();
    if (!speechPanel.ApplyEnabled) return;
    speechPanel.ApplyEnabled = false;
    if (ConfigDialog* f = ConfigWindow(); f && f->isVisible()) ArmApply();
}
