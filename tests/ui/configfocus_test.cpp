// The preferences window from the keyboard: Tab goes through the panel in front as it is read (the top, then the
// left column, then the right, each from the top and a row from the left), reaches every control there that can
// be used, and never lands on a control that is hidden or covered; F1 opens the help of the section shown.
#include <QApplication>

#include <set>

#include "configfixture.h"
#include "game/ai/helpasst.h"
#include "ui/helpbook.h"
#include "ui/helpwindow.h"

namespace {
class ConfigFocusTest : public ConfigWindowTest {
protected:
    void TearDown() override {
        if (HelpWindow* w = CurrentHelpWindow()) delete w;
        ConfigWindowTest::TearDown();
    }
};

std::string Describe(QWidget* w) {
    if (!w) return "none";
    QString text = w->objectName();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) text += QStringLiteral(" \"") + b->text() + QStringLiteral("\"");
    return (QString::fromLatin1(w->metaObject()->className()) + QStringLiteral(" ") + text).toStdString();
}

// Seen: shown, of some size, and what lies at its middle is the control itself (or a part of it).
bool Seen(ConfigDialog& d, QWidget* w) {
    if (!w->isVisible() || w->width() < 2 || w->height() < 2) return false;
    QWidget* top = d.childAt(w->mapTo(&d, w->rect().center()));
    return top == w || (top && w->isAncestorOf(top));
}

// The reading position of a control of a panel: the column of the frame (or the line at the top) that holds it
// (0 the left one and the top, 1 the right one), then its top, then its left edge.
struct At {
    int column, top, left;
};
At Where(QWidget* panel, QWidget* w) {
    QWidget* block = w;
    while (block->parentWidget() && block->parentWidget() != panel) block = block->parentWidget();
    const QPoint p = w->mapTo(panel, QPoint(0, 0));
    return {block->x() > panel->width() / 4 ? 1 : 0, p.y(), p.x()};
}
// b is read after a: a later column, or lower in the same one, or on the same row further right.
bool ReadAfter(const At& a, const At& b) {
    if (a.column != b.column) return b.column > a.column;
    if (std::abs(a.top - b.top) <= 4) return b.left > a.left;
    return b.top > a.top;
}
}  // namespace

TEST_F(ConfigFocusTest, TabFollowsEachPanelInReadingOrderAndLandsOnNoHiddenControl) {
    int panelsChecked = 0;
    Open([&](ConfigDialog& d) {
        d.activateWindow();
        QApplication::setActiveWindow(&d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        // The section buttons lie under the tree: hidden while the tree is in use.
        ASSERT_TRUE(d.TreeView1->isVisible());
        EXPECT_FALSE(d.Frame43->isVisible());
        for (int p = 0; p < kConfigPanels; ++p) {
            if (p == panelDummy) continue;  // the group text: nothing to use
            ChooseNode(d, config.PanelTreeNode[p]);
            ASSERT_EQ(d.stack->currentIndex(), p);
            QWidget* panel = d.Panel[p];
            d.TreeView1->setFocus(Qt::TabFocusReason);
            std::vector<QWidget*> inPanel;
            std::set<QWidget*> reached;
            for (int i = 0; i < 200; ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QWidget* w = QApplication::focusWidget();
                ASSERT_NE(w, nullptr);
                if (w == d.TreeView1) break;
                EXPECT_TRUE(Seen(d, w)) << "panel " << p << ": Tab lands on " << Describe(w) << ", not seen";
                if (!panel->isAncestorOf(w)) {
                    EXPECT_TRUE(d.isAncestorOf(w)) << Describe(w);
                    EXPECT_FALSE(d.stack->isAncestorOf(w)) << "panel " << p << ": " << Describe(w) << " of another panel";
                    continue;
                }
                ASSERT_FALSE(reached.count(w)) << "panel " << p << ": Tab comes back to " << Describe(w);
                if (!inPanel.empty()) {
                    EXPECT_TRUE(ReadAfter(Where(panel, inPanel.back()), Where(panel, w)))
                        << "panel " << p << ": " << Describe(w) << " after " << Describe(inPanel.back()) << " at "
                        << Where(panel, w).left << "," << Where(panel, w).top << " / " << Where(panel, inPanel.back()).left
                        << "," << Where(panel, inPanel.back()).top << " width " << panel->width();
                }
                inPanel.push_back(w);
                reached.insert(w);
            }
            ASSERT_EQ(QApplication::focusWidget(), d.TreeView1) << "panel " << p << ": Tab does not come round";
            // Every control of the panel that can be used is reached.
            for (QWidget* w : panel->findChildren<QWidget*>()) {
                if (!(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() || !Seen(d, w)) continue;
                EXPECT_TRUE(reached.count(w)) << "panel " << p << ": Tab never reaches " << Describe(w);
            }
            ++panelsChecked;
        }
        // With the section buttons in use the tree is hidden and Tab goes from the buttons into the panel.
        SwitchNavigator(true);
        EXPECT_FALSE(d.TreeView1->isVisible());
        EXPECT_TRUE(d.Frame43->isVisible());
        d.Option2[panelRules]->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 30 && d.Frame43->isAncestorOf(QApplication::focusWidget()); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_TRUE(d.Panel[d.stack->currentIndex()]->isAncestorOf(QApplication::focusWidget()))
            << Describe(QApplication::focusWidget());
        SwitchNavigator(false);
        // F1 opens the page of the section in front.
        ChooseNode(d, config.PanelTreeNode[panelScoring]);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        HelpWindow* help = CurrentHelpWindow();
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->CurrentPage(), HelpPageForTopic(2001 + panelScoring));
        help->close();
    });
    EXPECT_EQ(panelsChecked, kConfigPanels - 1);
}
