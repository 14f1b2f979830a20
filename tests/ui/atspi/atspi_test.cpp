// What a screen reader reads over AT-SPI: the real main window and the preferences window on the program's own X
// server and session bus, their trees read by a separate reader (walk.py, python3-pyatspi) while the game goes on.
// No control that shows is without a name, no hidden control is reported as showing, and every card on the table
// is found by its name: the hand, the pile, the stock's count, the opponent's hand and the melds.
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QEventLoop>
#include <QProcess>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>

#include "desktop.h"
#include "game/ai/autoplay.h"
#include "game/ai/autoplaystate.h"
#include "game/ai/tipday.h"
#include "shell/intro.h"
#include "game/seats.h"
#include "shell/busygate.h"
#include "game/cardcodes.h"
#include "game/gamestate.h"
#include "game/moves/mouseact.h"
#include "game/moves/tableinputstate.h"
#include "game/roundscoreview.h"
#include "platform/errors.h"
#include "platform/picturebox.h"
#include "prefs/dialog/configform.h"
#include "prefs/dialog/configstate.h"
#include "prefs/options.h"
#include "prefs/prefsstate.h"
#include "shell/entry.h"
#include "shell/general.h"
#include "shell/message.h"
#include "shell/startup.h"
#include "table/layoutstate.h"
#include "table/statusbarstate.h"
#include "ui/mainwindow.h"
#include "ui/menus.h"
#include "ui/menuhandlers.h"

inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '{' << l.join(QStringLiteral("; ")).toStdString() << '}'; }

namespace {
struct Node {
    int depth = 0;
    QString role, name, description;
    bool showing = false, focusable = false;
    QList<int> children;  // indexes of the walk
};

// A walk of one window: its objects in the reader's order, each with its children.
struct Walk {
    QList<Node> nodes;
    QString error;
    // The objects under the first one of this name.
    QList<Node> Under(const QString& name) const {
        QList<Node> out;
        for (int i = 0; i < nodes.size(); ++i) {
            if (nodes[i].name != name) continue;
            for (int j = i + 1; j < nodes.size() && nodes[j].depth > nodes[i].depth; ++j) out << nodes[j];
            break;
        }
        return out;
    }
    const Node* Find(const QString& name) const {
        for (const Node& n : nodes)
            if (n.name == name) return &n;
        return nullptr;
    }
};

// Reads the tree of the window whose title holds the text, every object (all) or only what shows, while the game
// answers the reader.
Walk ReadTree(const QString& title, bool all) {
    Walk walk;
    QProcess reader;
    reader.setProgram(QStringLiteral("/usr/bin/python3"));
    QStringList args{QStringLiteral(TAVOLINE_ATSPI_WALK), QCoreApplication::applicationName(), title};
    if (all) args << QStringLiteral("--all");
    reader.setArguments(args);
    // The game answers while the reader reads, also inside a drawing that holds the game's own waits.
    QEventLoop answering;
    QObject::connect(&reader, &QProcess::finished, &answering, &QEventLoop::quit);
    QObject::connect(&reader, &QProcess::errorOccurred, &answering, &QEventLoop::quit);
    QTimer::singleShot(90000, &answering, &QEventLoop::quit);
    reader.start();
    if (reader.state() != QProcess::NotRunning) answering.exec();
    if (reader.state() != QProcess::NotRunning) {
        reader.kill();
        reader.waitForFinished();
        walk.error = QStringLiteral("the reader did not finish: ") + QString::fromUtf8(reader.readAllStandardError());
        return walk;
    }
    if (reader.exitCode() != 0)
        walk.error = QStringLiteral("the reader failed: ") + QString::fromUtf8(reader.readAllStandardError());
    for (const QString& line : QString::fromUtf8(reader.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QStringList f = line.split(QLatin1Char('\t'));
        if (f.size() < 6) continue;
        walk.nodes << Node{f[0].toInt(), f[1], f[2], f[3], f[4] == QLatin1String("showing"),
                           f[5] == QLatin1String("focusable"), {}};
    }
    return walk;
}

// Roles whose objects say what they are by their text or their place alone.
bool MayGoUnnamed(const QString& role) {
    static const QStringList roles{QStringLiteral("filler"),         QStringLiteral("panel"),
                                   QStringLiteral("label"),          QStringLiteral("separator"),
                                   QStringLiteral("redundant object"), QStringLiteral("scroll pane"),
                                   QStringLiteral("viewport"),       QStringLiteral("unknown"),
                                   QStringLiteral("error")};
    return roles.contains(role);
}

// The objects without a name, each with the names of the objects it lies in.
QStringList Unnamed(const Walk& walk, bool showingOnly) {
    QStringList out;
    for (int i = 0; i < walk.nodes.size(); ++i) {
        const Node& n = walk.nodes[i];
        if (!n.name.trimmed().isEmpty() || MayGoUnnamed(n.role) || (!n.showing && showingOnly) || n.depth == 0) continue;
        QStringList path;
        int depth = n.depth;
        for (int j = i - 1; j >= 0 && depth > 0; --j)
            if (walk.nodes[j].depth < depth) {
                depth = walk.nodes[j].depth;
                if (!walk.nodes[j].name.isEmpty()) path.prepend(walk.nodes[j].name);
            }
        out << QStringLiteral("%1 in %2%3").arg(n.role, path.join(QStringLiteral(" > ")),
                                              n.showing ? QStringLiteral(" (showing)") : QString());
    }
    return out;
}

QStringList NamesUnder(const Walk& walk, const QString& place) {
    QStringList out;
    for (const Node& n : walk.Under(place)) out << n.name;
    return out;
}

class AtSpiWalk : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(desktop::Running()) << desktop::Failure();
        desktop::FreshFolders();
        ClearUnhandledErrors();
        SetMessageResponder([](const MessageRequest& r) {
            if (r.title.startsWith(QStringLiteral("Welcome"))) return r.captions[0] == QStringLiteral("Skip") ? 1 : 2;
            return r.defaultButton;
        });
        layout.screenWidth = 1280;
        layout.screenHeight = 1024;
        window = std::make_unique<MainForm>();
        QObject::connect(window->Timer2, &QTimer::timeout, window.get(), [] { Timer2_Timer(); });
        Form_Load();
        for (int i = 0; i < 2000 && !shell.StartupComplete && !shell.ProgramEnded; ++i) WaitAMoment(5);
        ASSERT_TRUE(shell.StartupComplete);
        ASSERT_TRUE(QAccessible::isActive()) << "the AT-SPI bridge is off";
    }
    void TearDown() override {
        window.reset();
        CloseMutex();
        SetMessageResponder(nullptr);
        SetRoundScoreResponder({});
        SetModalResponder({});
        SetMsClock(nullptr);
    }
    void Deal() {
        const int x = statusbar.ButtonsLeft + 10, y = statusbar.ButtonSize / 2;
        // As a person clicks it: through the window's own handlers of the bar.
        emit window->picStatusBar->MouseDown(1, 0, x, y);
        emit window->picStatusBar->MouseUp(1, 0, x, y);
        // The player's turn, the computer's wound up (the table takes input again).
        for (int i = 0; i < 6000 && !(game.TurnOwner == SeatPlayer && game.PlayStatus == psMustTake &&
                                      !tableInput.MouseInhibited && !tableInput.ActionBusy && !tableInput.MouseUpBusy);
             ++i)
            WaitAMoment(5);
    }
    std::unique_ptr<MainForm> window;
    qint64 clock = 1000000;
};
}  // namespace

TEST_F(AtSpiWalk, TheMainWindowNamesEveryShownControlAndEveryCardOnTheTable) {
    prefs.NoAnimation = true;
    Deal();
    ASSERT_EQ(game.PlayStatus, psMustTake);
    const QString title = window->windowTitle();
    Walk walk = ReadTree(title, false);
    ASSERT_TRUE(walk.error.isEmpty()) << walk.error.toStdString();
    ASSERT_GT(walk.nodes.size(), 20);
    EXPECT_EQ(Unnamed(walk, true), QStringList());

    // The hand: every card by its name; the place's description lists them.
    const QStringList hand = NamesUnder(walk, QStringLiteral("Your hand"));
    const Node* handNode = walk.Find(QStringLiteral("Your hand"));
    ASSERT_NE(handNode, nullptr);
    for (int s = 1; s <= game.PlayerSlots; ++s) {
        const int card = game.PlayerHand[s];
        if (card == EmptySlot) continue;
        EXPECT_TRUE(hand.contains(DescribeCard(card))) << DescribeCard(card).toStdString() << " in " << hand.join(", ").toStdString();
        EXPECT_TRUE(handNode->description.contains(DescribeCard(card)));
    }
    // The pile's top card, the stock's count, the opponent's hand as it is shown.
    const Node* pile = walk.Find(QStringLiteral("Discard pile"));
    ASSERT_NE(pile, nullptr);
    if (game.DiscardTop > 0) {
        EXPECT_TRUE(pile->description.startsWith(DescribeCard(game.DiscardPile[game.DiscardTop])))
            << pile->description.toStdString();
        EXPECT_TRUE(NamesUnder(walk, QStringLiteral("Discard pile")).contains(DescribeCard(game.DiscardPile[game.DiscardTop])));
    }
    const Node* stock = walk.Find(QStringLiteral("Stock"));
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(stock->description, QStringLiteral("%1 cards").arg(game.StockPtr));
    const Node* opponent = walk.Find(QStringLiteral("Opponent's hand"));
    ASSERT_NE(opponent, nullptr);
    EXPECT_EQ(opponent->description, QStringLiteral("%1 cards, face down").arg(game.OppHeld)) << opponent->description.toStdString();
    // The status bar's buttons by their tips.
    const QStringList bar = NamesUnder(walk, QStringLiteral("Status bar"));
    EXPECT_TRUE(bar.contains(QStringLiteral("Give me a hint!"))) << bar.join(" | ").toStdString();

    // Once melds lie on the table (AutoPlay plays the player's side): every card of every meld by its name.
    bool walked = false;
    bool inside = false;
    SetMsClock([this] { return clock += 25; });  // AutoPlay's pauses pass at once
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (walked || inside || !autoPlay.AutoPlayActive || game.MeldCount == 0 || game.Knocker == SeatNone) return;
        const ScopedFlag<bool> once(inside, true);
        walked = true;
        QStringList cards;
        for (int k = 1; k <= game.MeldCount; ++k)
            for (int c = 1; c <= game.MeldTable[k].Count; ++c) cards << DescribeCard(game.MeldTable[k].Cards[c]);
        SetMsClock(nullptr);  // the reader's answers come in real time
        const Walk end = ReadTree(title, false);
        SetMsClock([this] { return clock += 25; });
        EXPECT_TRUE(end.error.isEmpty()) << end.error.toStdString();
        EXPECT_EQ(Unnamed(end, true), QStringList());
        const QString melds = NamesUnder(end, QStringLiteral("Melds")).join(QStringLiteral(" | "));
        for (const QString& card : cards)
            EXPECT_TRUE(melds.contains(card)) << card.toStdString() << " in " << melds.toStdString();
        EnactAutoPlay(false);
    });
    watch.start();
    // AutoPlay's skill form: Standard, quickly.
    SetModalResponder([](QDialog& d) {
        if (d.objectName() != QStringLiteral("SwitchForm")) return d.reject();
        QTest::mouseClick(d.findChild<QRadioButton*>(QStringLiteral("Option1_2")), Qt::LeftButton);
        d.findChild<QCheckBox*>(QStringLiteral("chkFastAutoDisplay"))->setChecked(true);
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    });
    menuAssistant_Click();  // the menu opens (its items' states set), then its item
    menuAutoPlay_Click();
    EXPECT_TRUE(walked) << "no round ended with melds on the table";
    for (const ProgramError& e : UnhandledErrors())
        ADD_FAILURE() << e.location.toStdString() << ": " << e.description.toStdString();
}

TEST_F(AtSpiWalk, ThePreferencesWindowNamesEveryControlAndShowsNoHiddenOne) {
    bool walked = false;
    SetModalResponder([&](QDialog& d) {
        auto* config = dynamic_cast<ConfigDialog*>(&d);
        if (!config || walked) return;
        walked = true;
        for (int i = 0; i < 200 && !d.isVisible(); ++i) WaitAMoment(5);
        // Every control of every panel, hidden panels too.
        const Walk walk = ReadTree(d.windowTitle(), true);
        ASSERT_TRUE(walk.error.isEmpty()) << walk.error.toStdString();
        ASSERT_GT(walk.nodes.size(), 100);
        EXPECT_EQ(Unnamed(walk, false), QStringList());
        // What shows is the panel in front and the navigator in use: no section button under the tree.
        for (const Node& n : walk.nodes) {
            if (n.role == QLatin1String("radio button") && n.showing && config->Frame43->isHidden()) {
                EXPECT_NE(n.name, config->Option2[panelRules]->text()) << "a section button under the tree shows";
            }
        }
        int showingRadios = 0;
        for (const Node& n : walk.nodes) showingRadios += n.role == QLatin1String("radio button") && n.showing;
        int shownRadios = 0;
        for (QRadioButton* r : d.findChildren<QRadioButton*>()) shownRadios += r->isVisible();
        EXPECT_EQ(showingRadios, shownRadios);
        d.reject();
    });
    ClickmenuConfigure();
    EXPECT_TRUE(walked);
}

// The places tell a screen reader of each change: the stock's count and the hand's new card at a take, the card the
// keyboard moves to.
namespace {
struct Told {
    QObject* object;
    QAccessible::Event type;
    int child;
};
QList<Told> told;
void Record(QAccessibleEvent* e) { told.append({e->object(), e->type(), e->child()}); }
}  // namespace

TEST_F(AtSpiWalk, TheCardPlacesTellEachChange) {
    prefs.NoAnimation = true;
    told.clear();
    const auto toldOf = [](QWidget* w, QAccessible::Event type) {
        return std::count_if(told.begin(), told.end(), [&](const Told& t) { return t.object == w && t.type == type; });
    };
    // Each change is told once its picture is drawn.
    const auto waitTold = [&](QWidget* w, QAccessible::Event type) {
        for (int i = 0; i < 4000 && toldOf(w, type) == 0; ++i) WaitAMoment(5);
        return toldOf(w, type);
    };
    Deal();
    ASSERT_EQ(game.PlayStatus, psMustTake);
    QAccessible::installUpdateHandler(Record);  // from here to the end, in place of the bridge
    told.clear();
    // The stock clicked as a person does, again while the table still refuses it (the deal's end on a loaded
    // machine); a table that never takes the click fails here.
    for (int i = 0; i < 100 && game.PlayStatus == psMustTake; ++i) {
        emit window->DeckBox->MouseDown(1, 0, 10, 10);
        emit window->DeckBox->MouseUp(1, 0, 10, 10);
        for (int j = 0; j < 40 && game.PlayStatus == psMustTake; ++j) WaitAMoment(5);
    }
    ASSERT_EQ(game.PlayStatus, psHoldsExtra) << "the stock never gave its card; mouse inhibited "
                                             << tableInput.MouseInhibited << ", action busy " << tableInput.ActionBusy
                                             << ", up busy " << tableInput.MouseUpBusy;
    EXPECT_GE(waitTold(window->DeckBox, QAccessible::DescriptionChanged), 1);
    EXPECT_GE(waitTold(window->PlayerArea, QAccessible::ObjectReorder), 1);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->PlayerArea->setFocus(Qt::TabFocusReason);
    told.clear();
    QTest::keyClick(window->PlayerArea, Qt::Key_Home);
    QTest::keyClick(window->PlayerArea, Qt::Key_Right);
    EXPECT_TRUE(std::any_of(told.begin(), told.end(), [&](const Told& t) {
        return t.object == window->PlayerArea && t.type == QAccessible::Focus && t.child == 1;
    }));
    QAccessible::installUpdateHandler(nullptr);
}

// The Tip of the Day and the About box read their texts: the tip itself, its count, the version.
TEST_F(AtSpiWalk, TheTipOfTheDayAndTheAboutBoxReadTheirTexts) {
    QStringList tipNames, aboutNames;
    QString tip;
    SetTipWindowStandIn({});
    SetModalResponder([&](QDialog& d) {
        d.show();
        for (int i = 0; i < 200 && !d.isVisible(); ++i) WaitAMoment(5);
        const Walk walk = ReadTree(d.windowTitle(), false);
        EXPECT_TRUE(walk.error.isEmpty()) << walk.error.toStdString();
        EXPECT_EQ(Unnamed(walk, true), QStringList()) << d.objectName().toStdString();
        auto* label = d.findChild<QLabel*>(QStringLiteral("lblTipDay"));
        QStringList& names = label ? tipNames : aboutNames;
        for (const Node& n : walk.nodes) names << n.name + QStringLiteral(" / ") + n.description;
        if (label) tip = label->text();
        d.reject();
    });
    DisplayTip();
    ShowAbout();
    ASSERT_FALSE(tip.isEmpty());
    EXPECT_TRUE(tipNames.join("\n").contains(tip)) << tip.toStdString() << " in " << tipNames.join("\n").toStdString();
    EXPECT_TRUE(aboutNames.join("\n").contains(QStringLiteral("Version"))) << aboutNames.join("\n").toStdString();
}
