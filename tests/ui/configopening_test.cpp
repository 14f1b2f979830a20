// The menu items that open the preferences window, each at its section.
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeWidget>

#include "menus_fixture.h"
#include "prefs/dialog/configform.h"

namespace {

struct Seen {
    int panel = -1;
    QString node;
    int button = -1;
};

class ConfigOpeningTest : public MenusTest {
protected:
    void SetUp() override {
        MenusTest::SetUp();
        SetTreeEquivs();
        SetModalResponder([this](QDialog& d) {
            auto& c = static_cast<ConfigDialog&>(d);
            seen.panel = c.stack->currentIndex();
            seen.node = c.TreeView1->isVisible() && c.TreeView1->currentItem() ? c.TreeView1->currentItem()->text(0)
                                                                                 : QString();
            seen.button = -1;
            for (int p = 0; p < 20; ++p)
                if (c.Option2[p]->isChecked()) seen.button = p;
            ++opened;
        });
    }
    Seen seen;
    int opened = 0;
};

}  // namespace

TEST_F(ConfigOpeningTest, EveryPreferencesItemOpensTheWindowAtItsSectionWithEitherNavigator) {
    for (bool buttons : {false, true}) {
        prefs.ButtonNavigator = buttons;
        for (int i = 0; i <= 18; ++i) {
            const int page = PrefItemPage(i);
            Pick(ItemName("menupref", i));
            EXPECT_EQ(seen.panel, page) << i;
            EXPECT_EQ(seen.button, page) << i;
            if (!buttons) {
                EXPECT_EQ(seen.node, Q(TreeNode(config.PanelTreeNode[page]).caption)) << i;
            }
        }
    }
    EXPECT_EQ(opened, 38);
    // The Online menu's item, then the popup's, which opens where the window was left.
    Pick("menuolprefpanel");
    EXPECT_EQ(seen.panel, panelOnline);
    Pick(ItemName("menupref", 3));
    Pick("menuPopPreferences");
    EXPECT_EQ(seen.panel, PrefItemPage(3));
    // While a menu is busy: the bell and no window.
    menus.MenuBusy = true;
    Pick("menuPopPreferences");
    EXPECT_EQ(opened, 41);
    EXPECT_EQ(sound.bellsRung, 1);
}

// Asked for again while it is open, as a tip's Show How or a spoken command may: the window comes at the section
// asked for with every control from the preferences in force and Apply off, so that OK cannot store a change
// nobody made in this opening.
TEST_F(ConfigOpeningTest, AskedForAgainWhileOpenItShowsTheSectionWithTheStoredValuesAndApplyOff) {
    prefs.ButtonNavigator = false;
    const bool stored = prefs.DoubleSpade;
    bool checked = false;
    SetModalResponder([&](QDialog& d) {
        auto& c = static_cast<ConfigDialog&>(d);
        ++opened;
        QCheckBox* spade = c.optnum[44];
        spade->click();  // an edit not applied
        ASSERT_NE(spade->isChecked(), stored);
        ASSERT_TRUE(c.cmdApply->isEnabled());
        ConfigureAtPage(panelRules);
        EXPECT_EQ(c.stack->currentIndex(), panelRules);
        EXPECT_EQ(spade->isChecked(), stored);
        EXPECT_FALSE(c.cmdApply->isEnabled());
        checked = true;
    });
    ConfigureAtPage(panelScoring);
    EXPECT_TRUE(checked);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(prefs.DoubleSpade, stored);
}
