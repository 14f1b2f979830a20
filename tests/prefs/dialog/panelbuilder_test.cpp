// A panel's builders: another module's part of a panel is built after the panel's own controls (even when it was
// registered before the window was first built) and Tab reaches it where it stands.
#include <QLayout>
#include <QPointer>

#include <memory>

#include "prefs/dialog/config.h"
#include "ui/configfixture.h"

namespace {

// The object name of the next control Tab reaches after w.
QString NextTabStop(QWidget* w) {
    do {
        w = w->nextInFocusChain();
    } while (!(w->focusPolicy() & Qt::TabFocus));
    return w->objectName();
}

// What the builder saw, kept past the test: the builder stays registered for the process.
struct Seen {
    bool active = true;
    int runs = 0;
    bool ownBuilt = false;
    QPointer<QPushButton> button;
};

}  // namespace

TEST_F(ConfigWindowTest, AnotherModulesPartOfAPanelComesAfterItsOwnAndTabReachesItThere) {
    auto seen = std::make_shared<Seen>();
    AddConfigPanelBuilder(panelOnline, [seen](ConfigDialog& f) {
        if (!seen->active) return;
        ++seen->runs;
        QGroupBox* frame = PanelFrame(panelOnline, QStringLiteral("All Connections"));
        seen->ownBuilt = frame && f.OLAutopilot && f.OLServer;
        if (!frame) return;
        seen->button = new QPushButton(QStringLiteral("Extra"));
        seen->button->setObjectName(QStringLiteral("extra"));
        frame->layout()->addWidget(seen->button);
    });
    Open([&](ConfigDialog& d) {
        ASSERT_EQ(seen->runs, 1);
        EXPECT_TRUE(seen->ownBuilt) << "the panel's own frames and controls were not there yet";
        ASSERT_TRUE(seen->button);
        EXPECT_EQ(seen->button->window(), &d);
        // Last in its frame: after the frame's last own control, before the first control of the frame below.
        EXPECT_EQ(NextTabStop(d.OLAutopilot), Q("extra"));
        EXPECT_EQ(NextTabStop(seen->button), Q("OLServer"));
    });
    seen->active = false;
}
