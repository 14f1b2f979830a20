#pragma once
// The state of the module of speechpanel.h, apart from its procedures.
#include <QString>
#include <QStringList>

#include "platform/checked.h"

// A drop-down list of the Speech panel: its entries and the one chosen (-1 none); with no entries it shows its
// designed text.
struct SpeechList {
    QStringList List;
    int ListIndex = -1;
    QString Designed;
    QString Text() const {
        if (ListIndex >= 0 && ListIndex < List.size()) return List[ListIndex];
        return List.isEmpty() ? Designed : QString();
    }
};

// A slider of the Speech panel.
struct SpeechSlider {
    int Min = 0;
    int Max = 100;
    int Value = 0;
    int LargeChange = 10;
};

// The Speech panel's controls as the speech settings see them; the preferences window shows them and hands the
// player's changes in through the Set... procedures of speechpanel.h.
struct SpeechPanelState {
    SpeechList spcheng{{}, -1, QStringLiteral("None Installed")};  // the usable engines
    SpeechList spchmode{{}, -1, QStringLiteral("Not Enabled")};    // "Terse Mode", "Standard Mode"
    Checked<SpeechList, 0, 1> spchvoice = [] {
        Checked<SpeechList, 0, 1> v;
        v[0].Designed = v[1].Designed = QStringLiteral("None");
        return v;
    }();
    Checked<SpeechSlider, 0, 1> spchspeed, spchpitch, spchvol;
    Checked<QString, 0, 1> spchtext = [] {
        Checked<QString, 0, 1> t;
        t[0] = QStringLiteral("Testing host voice");
        t[1] = QStringLiteral("Testing opponent voice");
        return t;
    }();
    bool Enabled = false;            // the box "Enabled" (ticked while speech is on)
    bool InterruptEnabled = false;   // the box "Stop when interrupted" can be used
    bool SpeakerFramesShown = true;  // the frames "Host" and "Opponent"
    bool ApplyEnabled = false;       // the window's Apply button
    int changes = 0;                 // how often the panel's controls were set by code (the window redraws them)
};
extern SpeechPanelState speechPanel;
