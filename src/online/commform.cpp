#include "online/commform.h"

#include <QCloseEvent>
#include <QCursor>
#include <QFrame>
#include <QGroupBox>
#include <QPointer>
#include <QPushButton>

#include "online/connect.h"
#include "online/forum.h"
#include "online/hostlist.h"
#include "online/locallink.h"
#include "platform/errors.h"
#include "platform/picturebox.h"
#include "prefs/prefsstate.h"

CommFormState commForm;

namespace {
// handle: the loaded window
QPointer<CommForm> loadedForm;

constexpr int kTwips = 15;

void Mirror(CommButtonId button) {
    if (!loadedForm) return;
    QPushButton* b = loadedForm->Buttons[button];
    b->setText(commForm.Caption[button]);
    b->setEnabled(commForm.Enabled[button]);
    b->setVisible(commForm.Visible[button]);
}
}  // namespace

CommForm::CommForm() {
    // The forum mode's layout (its design places in twips, the form's own buttons in pixels).
    setWindowTitle(QStringLiteral("Rev Orari Online Forum"));
    // A fixed dialog border without minimise or maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(6480 / kTwips, 3705 / kTwips);
    ChatStream = new QGroupBox(QStringLiteral("Players Waiting Online As Hosts"), this);
    QFont bold = ChatStream->font();
    bold.setBold(true);
    ChatStream->setFont(bold);
    ChatStream->setGeometry(120 / kTwips, 120 / kTwips, 6255 / kTwips, 3495 / kTwips);
    // The log box sits in a sunken border of its own, as the system draws a picture box's border.
    auto* border = new QFrame(ChatStream);
    border->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    border->setGeometry(120 / kTwips, 240 / kTwips, 4815 / kTwips, 3135 / kTwips);
    ConverseHist = new PictureBox(border);
    ConverseHist->setObjectName(QStringLiteral("ConverseHist"));
    QFont plain = ChatStream->font();
    plain.setBold(false);
    ConverseHist->setFont(plain);
    ConverseHist->setGeometry(2, 2, 4815 / kTwips - 4, 3135 / kTwips - 4);
    ConverseHist->SetBackColor(palette().color(QPalette::Base));
    connect(ConverseHist, &PictureBox::MouseUp, this, [](int, int, double, double y) { HostListSelect(y); });
    const char* names[kCommButtons] = {"Request", "StopDiscon", "ButtButton", "BeHost"};
    for (int b = 0; b < kCommButtons; ++b) {
        const bool inFrame = b == cbSend || b == cbBeHost;
        Buttons[b] = new QPushButton(inFrame ? static_cast<QWidget*>(ChatStream) : this);
        Buttons[b]->setObjectName(QString::fromLatin1(names[b]));
        Buttons[b]->setFont(plain);
        Buttons[b]->setAutoDefault(false);
    }
    Buttons[cbSend]->setGeometry(5040 / kTwips, 360 / kTwips, 1095 / kTwips, 375 / kTwips);
    Buttons[cbBeHost]->setGeometry(5040 / kTwips, 1080 / kTwips, 1095 / kTwips, 375 / kTwips);
    Buttons[cbConnect]->setGeometry(344, 128, 1095 / kTwips, 375 / kTwips);
    Buttons[cbCancel]->setGeometry(344, 205, 1095 / kTwips, 375 / kTwips);
    for (int b = 0; b < kCommButtons; ++b) Buttons[b]->raise();
    connect(Buttons[cbConnect], &QPushButton::clicked, this, [] { Request_Click(); });
    connect(Buttons[cbCancel], &QPushButton::clicked, this, [] { StopDiscon_Click(); });
    connect(Buttons[cbSend], &QPushButton::clicked, this, [] { ButtButton_Click(); });
    connect(Buttons[cbBeHost], &QPushButton::clicked, this, [] { BeHost_Click(); });
}

void CommForm::closeEvent(QCloseEvent* event) {
    event->ignore();
    StopDiscon_Click();
}

void CommForm::reject() { StopDiscon_Click(); }

CommForm* CommFormWindow() { return loadedForm; }

void SetCommButton(CommButtonId button, CommButtonProp prop, bool on) {
    (prop == buttonEnabled ? commForm.Enabled : commForm.Visible)[button] = on;
    Mirror(button);
}

bool CommButton(CommButtonId button, CommButtonProp prop) {
    return (prop == buttonEnabled ? commForm.Enabled : commForm.Visible)[button];
}

void SetCommCaption(CommButtonId button, const QString& caption) {
    commForm.Caption[button] = caption;
    Mirror(button);
}

QString CommCaption(CommButtonId button) { return commForm.Caption[button]; }

PictureBox* LogBox() { return loadedForm ? loadedForm->ConverseHist : nullptr; }

void ClearLogBox() {
    commForm.LogLines.clear();
    if (PictureBox* box = LogBox()) {
        box->ForeColor = Qt::black;
        box->Cls();
        box->Refresh();
    }
}

void PrintWrapped(PictureBox* box, const QString& text) {
    const int room = box->ScaleWidth() - static_cast<int>(box->CurrentX) - 2;
    QString rest = text;
    while (box->TextWidth(rest) > room && rest.contains(QLatin1Char(' '))) {
        qsizetype cut = rest.lastIndexOf(QLatin1Char(' '));
        while (cut > 0 && box->TextWidth(rest.left(cut)) > room) cut = rest.lastIndexOf(QLatin1Char(' '), cut - 1);
        if (cut <= 0) break;
        const double x = box->CurrentX;
        box->Print(rest.left(cut));
        box->CurrentX = x;
        rest = rest.mid(cut + 1);
    }
    box->Print(rest);
}

void PrintLogLine(const QString& text) {
    if (!commForm.CommFormActive) return;
    commForm.LogLines << text;
    if (PictureBox* box = LogBox()) {
        PrintWrapped(box, text);
        box->Refresh();
    }
}

void PointToCommButton(CommButtonId button) {
    if (!prefs.AutoDialog || !loadedForm || !loadedForm->isVisible()) return;
    QPushButton* b = loadedForm->Buttons[button];
    QCursor::setPos(b->mapToGlobal(b->rect().center()));
}

void OpenForumWindow() {
    Guard("Commform:OpenForumWindow", [] {
        // not built yet: the online window's other modes, its placement over the main window and its modal show
        if (!loadedForm) loadedForm = new CommForm;
        commForm.ForumListMode = true;
        commForm.CommFormCancelled = false;
        commForm.CommFormActive = true;
        SetCommCaption(cbCancel, QStringLiteral("Cancel"));
        SetCommCaption(cbSend, QStringLiteral("Refresh"));
        SetCommButton(cbSend, buttonVisible, false);
        SetCommButton(cbConnect, buttonVisible, false);
        SetCommButton(cbBeHost, buttonVisible, true);
        for (int b = 0; b < kCommButtons; ++b) Mirror(static_cast<CommButtonId>(b));
        loadedForm->show();
        FTPGetHostList(false);
        commForm.ForumScanned = true;
    });
}

void CloseCommForm() {
    commForm.CommFormActive = false;
    commForm.ForumListMode = false;
    if (loadedForm) loadedForm->deleteLater();
    loadedForm = nullptr;
}

void StopDiscon_Click() {
    Guard("Commform:StopDiscon_Click", [] {
        commForm.CommFormCancelled = true;
        forum.HostRequestPending = false;
        // A listing under way ends its own dialogue with the communicator; otherwise the session ends here.
        // not built yet: withdrawing a posted announcement while hosting
        if (hostList.HostCount != -1) FTPClose();
        CloseCommForm();
    });
}

void Request_Click() {
    Guard("Commform:Request_Click", [] {
        if (hostList.SelectedHost < 1) return;
        ConnectAsGuest();
    });
}

void BeHost_Click() {
    Guard("Commform:BeHost_Click", [] { ConnectAsHost(); });
}

void ButtButton_Click() {
    Guard("Commform:ButtButton_Click", [] {
        if (commForm.ForumListMode) FTPGetHostList(false);
    });
}

void ResetCommForm() {
    if (loadedForm) delete loadedForm.data();
    loadedForm = nullptr;
    commForm = {};
}
