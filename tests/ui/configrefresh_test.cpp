// Apply's refresh on the real window: after a change of each kind the table shows it.
#include "configfixture.h"
#include "game/cardctrl.h"
#include "game/gamectrl.h"
#include "game/gamestate.h"
#include "support/fixtures.h"
#include "shell/icons.h"
#include "table/images/cardimages.h"
#include "table/layout.h"
#include "table/layoutstate.h"
#include "table/panels.h"

namespace {

class ConfigRefreshTest : public ConfigWindowTest {
protected:
    void SetUp() override {
        ConfigWindowTest::SetUp();
        prefs = DefaultPrefs();
        prefs.TableEffect = prefs.MatEffect = 0;
        prefs.QuickDeal = true;
        prefs.NoAnimation = true;
        LoadButtons();
        LoadCards(72);
        SwitchToRes1024();
        game.DealSeed = 424242;
        game.StockPtr = 1;
        Shuffle();
        DealCards();
        SortPlayer(800);
        game.RoundIdle = false;
        game.PlayStatus = 3;
        RedrawDisplay();
    }
    // Applies what the body changes in the window and tells whether the box's picture changed.
    bool Redrawn(PictureBox* box, const std::function<void(ConfigDialog&)>& change) {
        const QImage before = box->Image().copy();
        Open([&](ConfigDialog& d) {
            change(d);
            ClickOn(d.cmdOK);
        });
        return box->Image() != before;
    }
};

}  // namespace

TEST_F(ConfigRefreshTest, TheTableIsRedrawnAfterAChangeOfEachKind) {
    // Colours: the table's colour from the Colors panel's working copy.
    EXPECT_TRUE(Redrawn(window->Surface, [](ConfigDialog& d) {
        ShowPanel(d, panelColors);
        config.WorkingColors[0].back = RGBColor(160, 20, 20);
        ArmApply();
    }));
    EXPECT_EQ(prefs.MainTableColor, RGBColor(160, 20, 20));
    // Card size.
    EXPECT_TRUE(Redrawn(window->PlayerArea, [](ConfigDialog& d) {
        ShowPanel(d, panelCards);
        d.cboCardSize->setCurrentIndex(d.cboCardSize->findText(Q("Large")));
    }));
    EXPECT_EQ(CurrentCardSize(), 3);
    // Font.
    const QString font = layout.MasterFontName;
    EXPECT_TRUE(Redrawn(window->picStatusBar, [&](ConfigDialog& d) {
        ShowPanel(d, panelScreen);
        for (int i = 0; i < d.cboFont->count(); ++i)
            if (d.cboFont->itemText(i) != font) {
                d.cboFont->setCurrentIndex(i);
                break;
            }
    }));
    EXPECT_NE(layout.MasterFontName, font);
    // Sort.
    const std::string hand = fx::PlayerHandText();
    EXPECT_TRUE(Redrawn(window->PlayerArea, [](ConfigDialog& d) {
        ShowPanel(d, panelPlayer);
        ClickOn(d.optnum[25]);
    }));
    EXPECT_NE(fx::PlayerHandText(), hand);
    // Scoring type.
    EXPECT_TRUE(Redrawn(window->picScoresheet, [](ConfigDialog& d) {
        ShowPanel(d, panelScoring);
        ClickOn(d.optnum[34]);
    }));
    EXPECT_EQ(prefs.ScoringType, 1);
    EXPECT_TRUE(UnhandledErrors().empty());
}

// A new corner notation rebuilds the strip at the card size in force, also when the same Apply changes the size:
// no layout file is missed, and the cards are built and drawn at the size chosen.
TEST_F(ConfigRefreshTest, ANewNotationRebuildsTheCardsAtTheSizeInForce) {
    struct Case {
        const char* size;  // the size chosen with it, or none
        int pixels, index;
    };
    for (const Case& c : {Case{nullptr, 72, 2}, Case{"Large", 90, 3}, Case{"Small", 58, 1}}) {
        SCOPED_TRACE(c.size ? c.size : "the size kept");
        boxes.clear();
        const QString notation = prefs.CardLang;
        Open([&](ConfigDialog& d) {
            ShowPanel(d, panelCards);
            QComboBox* lang = d.cboCardLang;
            lang->setCurrentIndex((lang->currentIndex() + 1) % lang->count());
            if (c.size) d.cboCardSize->setCurrentIndex(d.cboCardSize->findText(Q(c.size)));
            ClickOn(d.cmdOK);
        });
        EXPECT_NE(prefs.CardLang, notation);
        for (const MessageRequest& r : boxes) ADD_FAILURE() << r.title.toStdString() << ": " << r.text.toStdString();
        EXPECT_EQ(layout.CardSize, c.pixels);
        EXPECT_EQ(layout.CardWidth, c.pixels - 1);
        EXPECT_EQ(Icons().CardImages->width(), 13 * c.pixels);
        EXPECT_EQ(Icons().CardImages->height(), 5 * layout.CardHeight);
        EXPECT_GE(window->PlayerArea->height(), layout.CardHeight);
        EXPECT_TRUE(cardimages.CurrentLayoutPath.endsWith(QString::number(c.index) + Q(".txt")))
            << cardimages.CurrentLayoutPath.toStdString();
    }
    EXPECT_TRUE(UnhandledErrors().empty());
}
