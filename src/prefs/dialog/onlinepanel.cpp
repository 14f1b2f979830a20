// The Online panel of the preferences window.
#include "prefs/dialog/onlinepanel.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

#include "online/link.h"
#include "online/onlineprefsstate.h"
#include "online/onlinesettings.h"
#include "platform/errors.h"
#include "prefs/dialog/configform.h"
#include "prefs/dialog/configstate.h"
#include "shell/message.h"
#include "shell/secrets.h"

namespace {
// Put in the box by the Default button alone; a port that fails the check in Apply falls back to
// the stored one, not to this.
constexpr int kDefaultPort = 54001;

// Made without a parent; the layout it is added to gives it one.
QLineEdit* Line(const char* name) {
    auto* e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

QCheckBox* Box(const char* name, const char* caption) {
    auto* b = new QCheckBox(QString::fromLatin1(caption));
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// A label over its box, as the panel's text boxes have them.
void AddCaptioned(QGroupBox* frame, const char* caption, QWidget* control) {
    auto* label = new QLabel(QString::fromLatin1(caption));
    label->setBuddy(control);
    frame->layout()->addWidget(label);
    frame->layout()->addWidget(control);
}

// The port in the box: a whole number from 1 to 65535, else 0.
int PortOf(const QString& text) {
    // 0 is no valid port and so can mean failure: " 54001 " gives 54001, while "70000", "12x" and
    // an empty text give 0.
    bool ok = false;
    const int port = text.trimmed().toInt(&ok);
    return ok && port >= 1 && port <= 65535 ? port : 0;
}
}  // namespace

void BuildOnlinePanel(ConfigDialog* f) {
    // The captions are the lookup keys and must match the frame table to the letter, the space at
    // the end of "Direct Connection " included. All four are checked before the first control is
    // made, so the panel gets its controls completely or not at all.
    QGroupBox* all = PanelFrame(panelOnline, QStringLiteral("All Connections"));
    QGroupBox* privateForum = PanelFrame(panelOnline, QStringLiteral("Private Forum"));
    QGroupBox* direct = PanelFrame(panelOnline, QStringLiteral("Direct Connection "));
    QGroupBox* port = PanelFrame(panelOnline, QStringLiteral("IP Port"));
    if (!all || !privateForum || !direct || !port) return;
    // OLName is made first, and loading and applying take it as the sign that the other controls
    // exist.
    f->OLName = Line("OLName");
    // The forum's announcement takes at most 20 characters of the name.
    f->OLName->setMaxLength(20);
    AddCaptioned(all, "Online Name:", f->OLName);
    f->OLMinDiag = Box("OLMinDiag", "Minimal Dialog");
    f->OLAutopilot = Box("OLAutopilot", "Enable AutoPilot");
    all->layout()->addWidget(f->OLMinDiag);
    all->layout()->addWidget(f->OLAutopilot);
    f->OLServer = Line("OLServer");
    AddCaptioned(privateForum, "Forum Location:", f->OLServer);
    // The account's password in a box of its own that never shows it.
    f->OLPassword = Line("OLPassword");
    f->OLPassword->setEchoMode(QLineEdit::Password);
    AddCaptioned(privateForum, "Password:", f->OLPassword);
    f->olprivate = Box("olprivate", "Use Private Forum");
    privateForum->layout()->addWidget(f->olprivate);
    f->OLFavIP = Line("OLFavIP");
    AddCaptioned(direct, "Default Direct Host: (optional)  ", f->OLFavIP);
    f->OLDefHostPort = Line("OLDefHostPort");
    // The validator limits what is typed but lets the box stand empty, so OnlineOptionsApply
    // checks the port again.
    f->OLDefHostPort->setValidator(new QIntValidator(1, 65535, f->OLDefHostPort));
    f->OLDefHostPort->setAccessibleName(QStringLiteral("Default host port"));
    f->Command11 = new QPushButton(QStringLiteral("Default"));
    f->Command11->setObjectName(QStringLiteral("Command11"));
    // Otherwise Enter pressed elsewhere in a dialog could count as a click on this button.
    f->Command11->setAutoDefault(false);
    QObject::connect(f->Command11, &QPushButton::clicked, f, [] { Command11_Click(); });
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(f->OLDefHostPort, 1);
    h->addWidget(f->Command11);
    port->layout()->addWidget(row);
}

void OnlineOptionsLoad() {
    Guard("Commcode:OnlineOptionsLoad", [] {
        ConfigDialog* f = ConfigWindow();
        if (!f || !f->OLName) return;
        OnlineSettingsState& s = onlineSettings;
        // PrivateServer holds location and password in one string; it is split over two boxes here
        // and joined again in OnlineOptionsApply.
        f->OLServer->setText(ForumLocationWithoutPassword(s.PrivateServer));
        f->OLPassword->setText(ForumLocationPassword(s.PrivateServer));
        f->OLName->setText(s.OnlineName);
        f->OLFavIP->setText(s.OnlineDirectHost);
        f->OLDefHostPort->setText(QString::number(s.OnlineIPPort));
        f->OLMinDiag->setChecked(s.OnlineMinDialog);
        f->olprivate->setChecked(s.OnlinePrivate);
        f->OLAutopilot->setChecked(s.OnlineAutoPilotEnable);
        // Copied at loading and again after applying, so SavedOnlinePrefs follows OnlineRulePrefs
        // as it stood at the later of the two.
        onlinePrefs.SavedOnlinePrefs = onlinePrefs.OnlineRulePrefs;
    });
}

void OnlineOptionsApply() {
    Guard("Commcode:OnlineOptionsApply", [] {
        ConfigDialog* f = ConfigWindow();
        if (!f || !f->OLName) return;
        OnlineSettingsState& s = onlineSettings;
        const QString typed = f->OLServer->text().trimmed();
        // A location typed with its password in it keeps that one; the box shows it apart from the next opening.
        s.PrivateServer = ForumPasswordStart(typed) >= 0 ? typed : ForumLocationWithPassword(typed, f->OLPassword->text());
        s.OnlineName = f->OLName->text().trimmed();
        s.OnlineDirectHost = f->OLFavIP->text().trimmed();
        // PortOf gives 0 for a bad entry, which takes the else branch: with 54001 stored and the
        // box left empty, the box shows 54001 again and the setting is not touched.
        if (const int port = PortOf(f->OLDefHostPort->text())) {
            s.OnlineIPPort = port;
        } else {
            // The rest is taken all the same; the port stays what it was.
            f->OLDefHostPort->setText(QString::number(s.OnlineIPPort));
            ShowMessage(QStringLiteral("The IP port must be a whole number from 1 to 65535. The port stays %1.")
                            .arg(s.OnlineIPPort),
                        0, QStringLiteral("OK"), {}, {}, {}, 1, QStringLiteral("IP Port"));
        }
        s.OnlineMinDialog = f->OLMinDiag->isChecked();
        s.OnlinePrivate = f->olprivate->isChecked();
        s.OnlineAutoPilotEnable = f->OLAutopilot->isChecked();
        // The hook can be unset, so it is tested before the call.
        if (linkHooks.showAutopilotItem) linkHooks.showAutopilotItem(s.OnlineAutoPilotEnable);
        onlinePrefs.SavedOnlinePrefs = onlinePrefs.OnlineRulePrefs;
    });
}

void Command11_Click() {
    Guard("Conf:Command11_Click", [] {
        ConfigDialog* f = ConfigWindow();
        if (!f || !f->OLDefHostPort) return;
        // Changes the box and not the setting; OnlineIPPort takes the number when
        // OnlineOptionsApply next runs.
        f->OLDefHostPort->setText(QString::number(kDefaultPort));
        ArmApply();
    });
}
