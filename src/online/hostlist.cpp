/*
 * Keeps the table of waiting hosts, draws it in the log box and turns clicks into a selection.
 * FTPGetHostList feeds file names to HostListAdd, which checks and splits them into parallel
 * arrays, and then calls ShowHostList, which picks a default row and draws. HostListSelect changes
 * the selection on a click and draws again through HostListDisplay. Rows count from 1, so
 * SelectedHost 0 means none; HostCount is -1 while a listing has no row yet. State 1 is a host
 * that can be chosen, -2 the player's own announcement.
 */
#include "online/hostlist.h"

#include "media/sound.h"
#include "online/commform.h"
#include "online/forum.h"
#include "online/linkstate.h"
#include "platform/errors.h"
#include "platform/picturebox.h"
#include "shell/pointers.h"

HostListState hostList;

void ClearHostList() {
    HostListState& h = hostList;
    // The bound is inclusive because rows run from 1 to kMostHosts; the arrays need one element
    // more than that.
    for (int r = 0; r <= HostListState::kMostHosts; ++r) {
        h.HostFiles[r].clear();
        h.HostNames[r].clear();
        h.HostAddresses[r].clear();
        h.HostPorts[r] = 0;
        h.HostStates[r] = 0;
    }
    h.HostCount = 0;
    h.SelectedHost = 0;
}

void HostListAdd(const QString& fileName, bool flag) {
    Guard("Commcode:HostListAdd", [&] {
        HostListState& h = hostList;
        if (h.HostCount == -1) h.HostCount = 0;
        if (h.HostCount >= HostListState::kMostHosts) return;
        // Whatever the server or a poster put there: only this game's announcement names are listed.
        if (!IsAnnouncementFile(fileName)) return;
        const int r = ++h.HostCount;
        h.HostFiles[r] = fileName;
        h.HostNames[r] = fileName.left(fileName.size() - 4);
        h.HostStates[r] = 1;
        const qsizetype x = h.HostNames[r].indexOf(QLatin1Char('X'));
        // The negative state greys the row and keeps both the default choice and a click from
        // selecting it, so players cannot pick their own announcement.
        if (fileName == forum.OwnHostFile) h.HostStates[r] = -2;
        if (x < 0) {
            --h.HostCount;
            return;
        }
        // Each row keeps its own port, so the guest connects to the port of the host it chose.
        const int before = forum.DecodedPort;
        // Zero shows afterwards whether a port was decoded. "70000" has the five digits the name
        // rule allows but is out of range, so the port stays 0 and the row is dropped.
        forum.DecodedPort = 0;
        h.HostAddresses[r] = IPDecodeFiledAddress(h.HostNames[r].left(x));
        h.HostPorts[r] = forum.DecodedPort;
        if (h.HostAddresses[r].isEmpty() || h.HostPorts[r] == 0) {
            forum.DecodedPort = before;
            --h.HostCount;
            return;
        }
        // Shortened last, because the address was read from the part in front of the "X".
        h.HostNames[r] = h.HostNames[r].mid(x + 1);
    }, fileName, flag ? -1 : 0);
}

void HostListDisplay() {
    Guard("Commcode:HostListDisplay", [] {
        PictureBox* box = LogBox();
        if (!box) return;
        HostListState& h = hostList;
        // Sends each line both to the box and to LogLines, so the stored text matches what is
        // drawn.
        auto print = [box](const QString& text) {
            PrintWrapped(box, text);
            commForm.LogLines << text;
        };
        box->ForeColor = Qt::black;
        box->Cls();
        commForm.LogLines.clear();
        if (h.HostCount < 1) {
            print(QStringLiteral("There are no hosts waiting online."));
            SetCommButton(cbConnect, buttonVisible, false);
        } else {
            if (onlineLink.Hosting) {
                print(QStringLiteral("Host status prepared."));
                print(QStringLiteral("Press \"Hide\" to continue playing offline while you wait for a guest."));
                SpeakOut(1, QStringLiteral("Please confirm."));
                SetCommCaption(cbCancel, QStringLiteral("Withdraw"));
                SetCommButton(cbCancel, buttonEnabled, true);
                SetCommButton(cbSend, buttonVisible, false);
                SetCommButton(cbConnect, buttonVisible, false);
                SetCommCaption(cbBeHost, QStringLiteral("Hide"));
                SetCommButton(cbBeHost, buttonVisible, true);
                SetCommButton(cbBeHost, buttonEnabled, true);  // the button the line asks the player to press
            } else {
                SetCommCaption(cbCancel, QStringLiteral("Cancel"));
                print(QStringLiteral("Select a partner and press \"Connect\"."));
            }
            const int lineHeight = box->TextHeight(QStringLiteral("H"));
            // Measured after the instruction lines and before the first row, whatever height
            // wrapping gave them; HostListSelect counts rows from here.
            hostList.FirstRowY = static_cast<int>(box->CurrentY);
            for (int r = 1; r <= h.HostCount; ++r) {
                if (r == h.SelectedHost) {
                    const int top = static_cast<int>(box->CurrentY);
                    box->Box(0, top, box->ScaleWidth() - 1, top + lineHeight - 1, QColor(0, 255, 0), true);
                    // Goes back to the top of the bar so that the name is printed over it and not
                    // below.
                    box->CurrentY = top;
                }
                box->CurrentX = 10;
                QFont font = box->font();
                if (h.HostStates[r] == -2) {
                    box->ForeColor = QColor(128, 128, 128);
                    print(h.HostNames[r] + QStringLiteral(" (") + QStringLiteral(" - Self )"));
                } else {
                    box->ForeColor = Qt::black;
                    font.setBold(true);
                    box->setFont(font);
                    print(h.HostNames[r] + QLatin1Char(' '));
                    font.setBold(false);
                    box->setFont(font);
                }
            }
            box->ForeColor = Qt::black;
            if (!onlineLink.Hosting) SetCommButton(cbConnect, buttonVisible, true);
        }
        if (!onlineLink.Hosting) {
            SetCommCaption(cbBeHost, QStringLiteral("Be A Host"));
            SetCommButton(cbBeHost, buttonVisible, true);
            SetCommCaption(cbCancel, QStringLiteral("Cancel"));
            SetCommButton(cbSend, buttonVisible, true);
            SetCommButton(cbSend, buttonEnabled, true);
        }
        box->Refresh();
        SetMousePointer(96);
    });
}

void HostListSelect(double y) {
    Guard("Commcode:HostListSelect", [&] {
        if (!commForm.ForumListMode) return;
        PictureBox* box = LogBox();
        if (!box) return;
        int row = 0;
        // Row 0 is the instruction line (more than one line when it is wrapped in a narrow box).
        if (CommButton(cbConnect, buttonVisible) && CommCaption(cbConnect) == QStringLiteral("Connect")) {
            const int lineHeight = box->TextHeight(QStringLiteral("H"));
            const double first = hostList.FirstRowY > 0 ? hostList.FirstRowY : lineHeight;
            row = y < first ? 0 : static_cast<int>((y - first) / lineHeight) + 1;
        }
        if (row <= 0) return;
        HostListState& h = hostList;
        // A click on the selected row clears the selection, as does one on the own row or below
        // the last. The test against HostCount comes first, so the array is not read past the
        // listed rows.
        if (row > h.HostCount || h.HostStates[row] < 0 || row == h.SelectedHost) {
            h.SelectedHost = 0;
            SetCommButton(cbConnect, buttonEnabled, false);
        } else {
            h.SelectedHost = row;
            SetCommButton(cbConnect, buttonEnabled, true);
        }
        HostListDisplay();
    }, y);
}

// Picks the default row, then draws. With states -2, 1, 1 it chooses row 2, passing over the
// player's own. While hosting it keeps the current row if that can be chosen and does not look
// further.
void ShowHostList() {
    HostListState& h = hostList;
    SetMousePointer(96);
    if (h.HostCount >= 1) {
        // The default selection: the first selectable row from the start; while hosting only the start row.
        const int from = onlineLink.Hosting ? h.SelectedHost : 1;
        int chosen = 0;
        if (from >= 1) {
            for (int r = from; r <= h.HostCount; ++r) {
                if (h.HostStates[r] == 1) {
                    chosen = r;
                    break;
                }
                if (onlineLink.Hosting) break;
            }
        }
        h.SelectedHost = chosen;
    }
    PointToCommButton(h.HostCount >= 1 && h.SelectedHost > 0 ? cbConnect : cbBeHost);
    HostListDisplay();
    // Gives back the buttons that FTPGetHostList disabled; Send is enabled in HostListDisplay.
    // While hosting they stay as HostListDisplay set them.
    if (!onlineLink.Hosting) {
        SetCommButton(cbConnect, buttonEnabled, true);
        SetCommButton(cbSend, buttonVisible, true);
        SetCommButton(cbBeHost, buttonEnabled, true);
    }
}
