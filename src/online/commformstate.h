#pragma once
// The state of the online window (commform.h) that the forum reads and sets.
#include <QString>
#include <QStringList>

#include <array>

enum CommButtonId : int { cbConnect = 0, cbCancel, cbSend, cbBeHost, kCommButtons };
enum CommButtonProp : int { buttonEnabled = 0, buttonVisible };

struct CommFormState {
    bool CommFormActive = false;     // the window is open
    bool CommFormCancelled = false;  // the player closed it or pressed Cancel
    bool ForumScanned = false;       // a listing was already shown since the window opened
    bool ForumListMode = false;      // the window shows the forum's host list
    int CommFormMode = 0;            // 1 direct guest, 2 forum, 3 chat
    int GuestConnectMode = 0;        // 0 forum list shown, 1 direct connection asked, 2 forum host chosen, 3 under way
    int HostConnectMode = 0;         // 1 the Direct Host command, 2 Be A Host in the forum window
    QStringList LogLines;            // the lines printed into the log box since it was last cleared
    // The buttons as the forum set them (the window shows them when open): Request, StopDiscon, ButtButton, BeHost.
    std::array<bool, kCommButtons> Enabled{true, true, true, true};
    std::array<bool, kCommButtons> Visible{false, true, false, true};
    std::array<QString, kCommButtons> Caption{QStringLiteral("Connect"), QStringLiteral("Cancel"),
                                              QStringLiteral("Refresh"), QStringLiteral("Be A Host")};
};
extern CommFormState commForm;
