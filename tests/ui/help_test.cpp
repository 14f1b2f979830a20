// The help: every topic the program opens has its page, every link and anchor of every page leads somewhere and
// every page can be reached; F1, the Help buttons and the Help menu open the right page in the help window; the
// contents, the index and the search.
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

#include "menus_fixture.h"
#include "shell/dialog.h"
#include "shell/messagehooks.h"
#include "support/test_env.h"
#include "ui/helpbook.h"
#include "ui/helpwindow.h"
#include "ui/menucommands.h"
#include "game/ai/tipday.h"
#include "game/scoring/scoreboardform.h"

namespace {
QString Folder() { return HelpFolder(); }

bool PageExists(const QString& page) { return QFileInfo::exists(Folder() + "/" + page); }

// The page and anchor a link or table entry names exist.
::testing::AssertionResult Resolves(const QString& target, const QString& from) {
    const QString page = target.section('#', 0, 0).isEmpty() ? from : target.section('#', 0, 0);
    const QString anchor = target.section('#', 1);
    if (!PageExists(page)) return ::testing::AssertionFailure() << from.toStdString() << ": no page " << page.toStdString();
    if (!anchor.isEmpty() && !HelpPageAnchors(ReadHelpPage(Folder(), page)).contains(anchor))
        return ::testing::AssertionFailure() << from.toStdString() << ": no anchor " << target.toStdString();
    return ::testing::AssertionSuccess();
}

// Every number the program opens: the menus' F1 topics, the forms' Help buttons, the preferences panels, the
// tutorial's two, the install files' box.
QList<int> TopicsTheProgramOpens() {
    QList<int> topics{1006, 1012, 2100, 1021, 3333, 4321, 4805, 2500, 2501};
    for (int t = 2000; t <= 2020; ++t) topics << t;
    for (QAction* a : MainWindow()->findChildren<QAction*>()) {
        const int t = a->property("helpTopic").toInt();
        if (t != 0 && !topics.contains(t)) topics << t;
    }
    return topics;
}

// Runs act on the next modal dialog of the given object name once it shows.
void OnNextDialog(const QString& name, std::function<void(QDialog&)> act) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, name, act] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* d = qobject_cast<QDialog*>(w);
            if (!d || !d->isVisible() || d->objectName() != name) continue;
            timer->stop();
            timer->deleteLater();
            act(*d);
            return;
        }
    });
    timer->start();
}
}  // namespace

class HelpTest : public MenusTest {
protected:
    void TearDown() override {
        if (HelpWindow* w = CurrentHelpWindow()) delete w;
        MenusTest::TearDown();
    }
    QString Shown() {
        HelpWindow* w = CurrentHelpWindow();
        return w && w->isVisible() ? w->CurrentPage() : QString();
    }
};

TEST_F(HelpTest, EveryTopicTheProgramOpensHasItsOwnPage) {
    QSet<QString> pages;
    for (const HelpTopicPage& entry : HelpTopicTable()) {
        EXPECT_TRUE(Resolves(QString::fromLatin1(entry.page), "the topic table")) << entry.topic;
        pages.insert(QString::fromLatin1(entry.page));
    }
    EXPECT_EQ(pages.size(), static_cast<qsizetype>(HelpTopicTable().size())) << "two topics share a page";
    for (int topic : TopicsTheProgramOpens()) {
        const bool listed = std::any_of(HelpTopicTable().begin(), HelpTopicTable().end(),
                                        [topic](const HelpTopicPage& e) { return e.topic == topic; });
        EXPECT_TRUE(listed) << "topic " << topic << " has no page";
    }
    EXPECT_EQ(HelpPageForName("Introduction"), "Introduction.htm");
    EXPECT_EQ(HelpPageForName("How To Play"), "How_To Play.htm");  // the first blank only
    EXPECT_EQ(HelpPageForTopic(777), "Introduction.htm");
    EXPECT_TRUE(PageExists("Introduction.htm"));
}

TEST_F(HelpTest, EveryLinkAndAnchorLeadsSomewhereAndEveryPageHasAWayIn) {
    const QStringList files = HelpPageFiles(Folder());
    ASSERT_GT(files.size(), 40);
    QSet<QString> reached;
    QStringList queue{"Introduction.htm"};
    for (const HelpContentsLine& line : ReadHelpContents(Folder())) {
        EXPECT_TRUE(Resolves(line.page, "contents.txt")) << line.title.toStdString();
        queue << line.page.section('#', 0, 0);
    }
    for (const HelpIndexEntry& entry : ReadHelpIndex(Folder()))
        EXPECT_TRUE(Resolves(entry.page, "the index")) << entry.keyword.toStdString();
    for (const QString& file : files) {
        const QString html = ReadHelpPage(Folder(), file);
        EXPECT_FALSE(HelpPageTitle(html).isEmpty()) << file.toStdString();
        const QStringList anchors = HelpPageAnchors(html);
        EXPECT_EQ(QSet<QString>(anchors.begin(), anchors.end()).size(), anchors.size()) << file.toStdString();
        for (const HelpLink& link : HelpPageLinks(html)) {
            EXPECT_FALSE(link.external) << file.toStdString() << " links out to " << link.page.toStdString();
            if (link.external) continue;
            EXPECT_TRUE(Resolves(link.anchor.isEmpty() ? link.page : link.page + "#" + link.anchor, file));
        }
    }
    // Walk from the contents and the welcome page along the links.
    while (!queue.isEmpty()) {
        const QString page = queue.takeFirst();
        if (reached.contains(page) || !PageExists(page)) continue;
        reached.insert(page);
        for (const HelpLink& link : HelpPageLinks(ReadHelpPage(Folder(), page)))
            if (!link.external && !link.page.isEmpty()) queue << link.page;
    }
    for (const QString& file : files) EXPECT_TRUE(reached.contains(file)) << file.toStdString() << " has no way in";
}

TEST_F(HelpTest, F1OnEachMenuItemOpensItsPage) {
    int checked = 0;
    for (QMenu* menu : form->findChildren<QMenu*>()) {
        for (QAction* item : menu->actions()) {
            const int topic = item->property("helpTopic").toInt();
            if (topic == 0 || item->isSeparator()) continue;
            menu->popup(QPoint(10, 10));
            item->setEnabled(true);  // after the menu's opening, which sets the items for the moment
            menu->setActiveAction(item);
            QTest::keyClick(menu, Qt::Key_F1);
            menu->close();
            EXPECT_EQ(Shown().toStdString(), HelpPageForTopic(topic).toStdString()) << item->objectName().toStdString() << " in " << menu->objectName().toStdString();
            ++checked;
        }
    }
    EXPECT_EQ(checked, 12);
    // F1 on a menu of its own topic (the Help menu) with no item highlighted.
    QMenu* helpMenu = MenuOf(Q("menuHelp"));
    helpMenu->popup(QPoint(10, 10));
    helpMenu->setActiveAction(MenuItem(Q("menuReadMe")));
    QTest::keyClick(helpMenu, Qt::Key_F1);
    helpMenu->close();
    EXPECT_EQ(Shown(), "Help_Menu.htm");
}

TEST_F(HelpTest, TheHelpButtonsOpenTheirPagesAndTheBoxStaysOpen) {
    SetMessageResponder({});
    // The install files' box: Help opens its page over the box, which stays up; the page can be read while it does.
    bool stayed = false, readable = false;
    OnNextDialog("Dialog", [&](QDialog& box) {
        for (QPushButton* b : box.findChildren<QPushButton*>())
            if (b->text() == "Help" && b->isVisible()) QTest::mouseClick(b, Qt::LeftButton);
        stayed = box.isVisible();
        HelpWindow* w = CurrentHelpWindow();
        readable = w && w->isVisible() && w->parentWidget() == &box;  // a modal box lets its own windows take input
        box.reject();
    });
    ShowMessage("2 files", 5, "Help", "Show", "Delete All", "Cancel", 4, "Online Update Install Files");
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(readable);
    EXPECT_EQ(Shown(), "Install_Files.htm");
    // Once the box is gone the window belongs to the game's window again.
    EXPECT_EQ(CurrentHelpWindow()->parentWidget(), form.get());

    // The tutorial's box and the tutorial bar.
    autoPlay.TutorialActive = true;
    OnNextDialog("Dialog", [&](QDialog& box) {
        for (QPushButton* b : box.findChildren<QPushButton*>())
            if (b->text() == "Help" && b->isVisible()) QTest::mouseClick(b, Qt::LeftButton);
        stayed = box.isVisible();
        box.reject();
    });
    ShowMessage("Step one", 0, "Help", "Stop", "Next >>", "", 3, "Rev Orari Tutorial");
    autoPlay.TutorialActive = false;
    EXPECT_TRUE(stayed);
    EXPECT_EQ(Shown(), "Tutorial_Narration.htm");
    autoPlay.TutorialNext = true;
    form->Command1[0]->show();
    form->Command1[0]->setEnabled(true);
    QTest::mouseClick(form->Command1[0], Qt::LeftButton);
    EXPECT_EQ(Shown(), "Tutorial.htm");
}

TEST_F(HelpTest, ContentsAndIndexCommandsAndTheirBusyRefusal) {
    Pick("menuHelpContents");
    EXPECT_EQ(Shown(), "Introduction.htm");
    HelpWindow* w = CurrentHelpWindow();
    EXPECT_EQ(w->tabs->currentIndex(), 0);
    ASSERT_NE(w->contents->currentItem(), nullptr);
    EXPECT_EQ(w->contents->currentItem()->text(0), "Welcome to Rev Orari");
    w->ShowPage("Scoring.htm");
    Pick("menuHelpTopics");
    EXPECT_EQ(Shown(), "Introduction.htm");
    EXPECT_EQ(w->tabs->currentIndex(), 1);
    // The popup's Help and the toolbar's are the contents command.
    w->ShowPage("Scoring.htm");
    Pick("menuPopHelp");
    EXPECT_EQ(Shown(), "Introduction.htm");
    // Busy: the bell, and the window is left as it was.
    w->ShowPage("Scoring.htm");
    menus.MenuBusy = true;
    Pick("menuHelpContents");
    Pick("menuHelpTopics");
    EXPECT_EQ(Shown(), "Scoring.htm");
    EXPECT_EQ(sound.bellsRung, 2);
}

TEST_F(HelpTest, TheWindowFollowsLinksBackAndForwardAndTheContents) {
    ShowHelp("Introduction");
    HelpWindow* w = CurrentHelpWindow();
    ASSERT_NE(w, nullptr);
    w->browser->setSource(QUrl("Variants.htm#oklahoma"));
    EXPECT_EQ(Shown(), "Variants.htm#oklahoma");
    EXPECT_EQ(w->contents->currentItem()->text(0), "Rule variations");
    w->browser->setSource(QUrl("Scoring.htm"));
    w->findChild<QAction*>("helpBack")->trigger();
    EXPECT_EQ(Shown(), "Variants.htm#oklahoma");
    w->findChild<QAction*>("helpForward")->trigger();
    EXPECT_EQ(Shown(), "Scoring.htm");
    // A click on a contents entry opens its page.
    QTreeWidgetItemIterator it(w->contents);
    while (*it && (*it)->text(0) != "Hollywood scoring") ++it;
    ASSERT_TRUE(*it);
    w->contents->scrollToItem(*it);
    QTest::mouseClick(w->contents->viewport(), Qt::LeftButton, {}, w->contents->visualItemRect(*it).center());
    EXPECT_EQ(Shown(), "Hollywood_Scoring.htm");
    EXPECT_TRUE(w->windowTitle().endsWith("Hollywood scoring"));
}

TEST_F(HelpTest, TheIndexFindsAKeywordAndTheSearchFindsEveryPageWithTheWords) {
    ClickmenuHelpTopics();
    HelpWindow* w = CurrentHelpWindow();
    QTest::keyClicks(w->indexFilter, "oklah");
    ASSERT_NE(w->indexList->currentItem(), nullptr);
    // Oklahoma stands on two pages: each is listed with its title.
    EXPECT_TRUE(w->indexList->currentItem()->text().startsWith("Oklahoma (")) << w->indexList->currentItem()->text().toStdString();
    QTest::keyClick(w->indexFilter, Qt::Key_Return);
    EXPECT_EQ(Shown().section('#', 0, 0), w->indexList->currentItem()->data(Qt::UserRole + 1).toString().section('#', 0, 0));

    w->ShowSearchTab();
    QTest::keyClicks(w->searchText, "undercut bonus");
    QTest::keyClick(w->searchText, Qt::Key_Return);
    ASSERT_GT(w->searchResults->count(), 0);
    for (const HelpSearchHit& hit : SearchHelp(Folder(), "undercut bonus")) {
        const QString text = HelpPlainText(ReadHelpPage(Folder(), hit.page)).toLower();
        EXPECT_TRUE(text.contains("undercut") && text.contains("bonus")) << hit.page.toStdString();
    }
    const QList<HelpSearchHit> hits = SearchHelp(Folder(), "undercut bonus");
    EXPECT_EQ(w->searchResults->item(0)->text(), hits.first().title);
    EXPECT_TRUE(std::is_sorted(hits.begin(), hits.end(), [](auto& a, auto& b) { return a.hits > b.hits; }));
    QTest::mouseClick(w->searchResults->viewport(), Qt::LeftButton, {},
                      w->searchResults->visualItemRect(w->searchResults->item(0)).center());
    EXPECT_EQ(Shown(), hits.first().page);
    EXPECT_EQ(w->browser->textCursor().selectedText().toLower(), "undercut bonus");
    // Nothing found says so.
    w->Search("zebra quartz");
    ASSERT_EQ(w->searchResults->count(), 1);
    EXPECT_EQ(w->searchResults->item(0)->flags(), Qt::NoItemFlags);
}

TEST_F(HelpTest, MissingPagesGiveABoxAndNoEmptyWindow) {
    qputenv("TAVOLINE_PROGRAM_FOLDER", QByteArray(testenv::Home().toUtf8()));
    ShowHelp(1022);
    qunsetenv("TAVOLINE_PROGRAM_FOLDER");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Rev Orari - No Help Facility");
    EXPECT_EQ(CurrentHelpWindow(), nullptr);
    EXPECT_FALSE(help.CanDoHtmlHelp);
}

TEST_F(HelpTest, ThePreferencesWindowsHelpOpensThePageOfItsSection) {
    SetTreeEquivs();
    QStringList shown, expected;
    SetModalResponder([&](QDialog& d) {
        if (d.objectName() != "Config") return;
        for (QPushButton* b : d.findChildren<QPushButton*>())
            if (b->text() == "Help") QTest::mouseClick(b, Qt::LeftButton);
        shown << Shown();
    });
    for (int page = 0; page <= 19; ++page) {
        if (page == 18) continue;  // the group panel opens only from the tree
        ConfigureAtPage(page);
        expected << HelpPageForTopic(page == 0 ? 2000 : 2001 + page);
    }
    SetModalResponder({});
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(expected.contains("Pref_Rules.htm"));
}

// F1 in a window in front opens that window's page: a window's own topic, or the page of its kind.
TEST_F(HelpTest, F1InTheWindowInFrontOpensItsPage) {
    QStringList shown;
    SetTipWindowStandIn({});
    SetModalResponder([&](QDialog& d) {
        d.show();
        d.activateWindow();
        QApplication::setActiveWindow(&d);
        if (!QTest::qWaitForWindowActive(&d)) ADD_FAILURE() << d.objectName().toStdString() << " not in front";
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &d, Qt::Key_F1);
        shown << d.objectName() + QStringLiteral(": ") + Shown();
        d.reject();
    });
    DisplayTip();
    ShowScoreboard(1);
    SetModalResponder({});
    EXPECT_EQ(shown, QStringList({QStringLiteral("TipDay: Tip_Of_The_Day.htm"), QStringLiteral("Scoreboard: Scoreboard.htm")}));
}
