// The roster of players on the real window: the selection form in its five uses, the checks of a new name, adding,
// renaming and removing players, the start-up choice, switching players with their games, scoreboards and
// preferences, the opponent's skill, and the Player menu's scoreboard commands. TAVOLINE_TEST_SHOTS=folder saves
// pictures of the form in each use and of the table after a switch.
#include <QApplication>
#include <cerrno>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "game/ai/autoplaystate.h"
#include "game/backups.h"
#include "game/cardctrl.h"
#include "game/gamectrl.h"
#include "game/gamestate.h"
#include "game/scoring/players.h"
#include "game/scoring/scoreboard.h"
#include "game/scoring/scoring.h"
#include "game/scoring/switchform.h"
#include "platform/errors.h"
#include "platform/savefile.h"
#include "shell/errorreport.h"
#include "shell/programstate.h"
#include "support/filelimit.h"
#include "platform/picturebox.h"
#include "platform/registry.h"
#include "prefs/options.h"
#include "prefs/prefsstate.h"
#include "shell/entry.h"
#include "shell/general.h"
#include "shell/message.h"
#include "shell/runstate.h"
#include "shell/startup.h"
#include "table/layout.h"
#include "table/statusbar.h"
#include "ui/mainwindow.h"
#include "ui/menucommands.h"
#include "ui/menus.h"
#include "ui/menusstate.h"
#include "ui/menutree.h"

namespace {
QString Q(const char* t) { return QString::fromUtf8(t); }

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Touch(const QString& path, const QByteArray& bytes = {}) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Players of the documents folder, by their files (an empty board is a new player's).
void MakePlayers(const QStringList& lowerNames) {
    for (const QString& n : lowerNames) Touch(DocsFolder() + "/" + n + ".tvs", "-1,-1,0,0,0,0\r\n");
}

class Players : public ::testing::Test {
protected:
    void SetUp() override {
        ClearUnhandledErrors();
        SetMessageResponder([this](const MessageRequest& r) {
            boxes.push_back(r);
            if (answer) return answer(r);
            // The first start's welcome is skipped: the tutorial it offers is tested on its own.
            return r.captions.value(1) == QStringLiteral("Tutorial") ? 1 : r.defaultButton;
        });
        SetModalResponder([this](QDialog& d) {
            ++formsShown;
            if (d.objectName() == "SwitchForm") {
                if (QTest::qWaitForWindowExposed(&d)) Shot(d);
                if (onForm) onForm(d);
            } else {
                d.reject();  // any other form (the tip of the day) closes as its user would
            }
        });
        SetSeedClock([this] { return seed += 17.25; });
    }
    void TearDown() override {
        window.reset();
        CloseMutex();
        SetSeedClock({});
        SetModalResponder({});
        SetMessageResponder(nullptr);
    }

    // A launch as Main makes it, on a screen large enough.
    void Launch() {
        layout.screenWidth = 1280;
        layout.screenHeight = 1024;
        window = std::make_unique<MainForm>();
        QObject::connect(window->Timer2, &QTimer::timeout, window.get(), [] { Timer2_Timer(); });
        Form_Load();
        QElapsedTimer clock;
        clock.start();
        while (!shell.StartupComplete && !shell.ProgramEnded && clock.elapsed() < 5000) WaitAMoment(5);
    }

    // The form's controls by their names.
    template <class T>
    static T* C(QDialog& d, const char* name) {
        T* w = d.findChild<T*>(Q(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static QPushButton* B(QDialog& d, const char* name) { return C<QPushButton>(d, name); }
    static QRadioButton* Entry(QDialog& d, int i) {
        return d.findChild<QRadioButton*>(QStringLiteral("Option1_%1").arg(i));
    }
    static QStringList Entries(QDialog& d) {
        QStringList out;
        for (int i = 0; i <= 11; ++i)
            if (Entry(d, i)->isVisible()) out << Entry(d, i)->text() + (Entry(d, i)->isEnabled() ? "" : "-");
        return out;
    }
    static int Chosen(QDialog& d) {
        for (int i = 0; i <= 11; ++i)
            if (Entry(d, i)->isChecked()) return i;
        return -1;
    }
    // A click as the user makes it, on a shown and enabled control.
    static void Press(QAbstractButton* b) {
        ASSERT_TRUE(b->isVisible()) << b->objectName().toStdString();
        ASSERT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }
    static void Choose(QDialog& d, const QString& caption) {
        for (int i = 0; i <= 11; ++i)
            if (Entry(d, i)->text() == caption) return Press(Entry(d, i));
        ADD_FAILURE() << "no entry " << caption.toStdString();
    }
    static void Type(QDialog& d, const QString& text) {
        QLineEdit* t = C<QLineEdit>(d, "Text1");
        t->clear();
        QTest::keyClicks(t, text);
    }
    static QString DefaultButton(QDialog& d) {
        for (QPushButton* b : d.findChildren<QPushButton*>())
            if (b->isDefault() && b->isVisible()) return b->objectName();
        return {};
    }

    void Shot(QDialog& d) {
        const QString folder = qEnvironmentVariable("TAVOLINE_TEST_SHOTS");
        if (folder.isEmpty()) return;
        QDir().mkpath(folder);
        const QString file = folder + QStringLiteral("/%1-%2.png")
                                          .arg(QString::fromStdString(
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                                          .arg(++shots);
        QTest::qWait(50);
        if (QGuiApplication::platformName() == QStringLiteral("xcb"))
            QGuiApplication::primaryScreen()->grabWindow(0).save(file);
        else
            d.grab().save(file);
    }
    void ShotOfWindow(const char* name) {
        const QString folder = qEnvironmentVariable("TAVOLINE_TEST_SHOTS");
        if (folder.isEmpty() || !window) return;
        QDir().mkpath(folder);
        QTest::qWait(100);
        const QString file = folder + "/" + Q(name) + ".png";
        if (QGuiApplication::platformName() == QStringLiteral("xcb"))
            QGuiApplication::primaryScreen()->grabWindow(0).save(file);
        else
            window->grab().save(file);
    }
    bool BoxTitled(const QString& title) const {
        for (const MessageRequest& r : boxes)
            if (r.title == title) return true;
        return false;
    }
    const MessageRequest* LastBox() const { return boxes.empty() ? nullptr : &boxes.back(); }

    std::unique_ptr<MainForm> window;
    std::vector<MessageRequest> boxes;
    std::function<int(const MessageRequest&)> answer;
    std::function<void(QDialog&)> onForm;
    int formsShown = 0;
    int shots = 0;
    double seed = 1000;
};

// ---- The form in its five uses ----

TEST_F(Players, TheOpponentSkillUseChoosesAtOnceAndHasNoCancel) {
    window = std::make_unique<MainForm>();
    prefs.OpponentSkill = 2;
    prefs.SheetScores = prefs.StatusScores = false;
    prefs.TitlebarScores = true;  // the games won and the skill in the caption
    QString caption;
    onForm = [&](QDialog& d) {
        caption = d.windowTitle();
        EXPECT_EQ(C<QGroupBox>(d, "Frame1")->title(), "Select Skill Level");
        EXPECT_EQ(Entries(d), (QStringList{"Carefree", "Novice", "Standard", "Expert", "Champion", "Master"}));
        EXPECT_EQ(Chosen(d), 2);
        EXPECT_TRUE(B(d, "cmdOK")->isEnabled());
        EXPECT_EQ(DefaultButton(d), "cmdOK");
        EXPECT_FALSE(B(d, "cmdCancel")->isVisible());
        EXPECT_FALSE(B(d, "cmdAdd")->isVisible());
        EXPECT_FALSE(B(d, "cmdRemove")->isVisible());
        EXPECT_FALSE(C<QCheckBox>(d, "chkFastAutoDisplay")->isVisible());
        Press(Entry(d, 4));
        EXPECT_EQ(prefs.OpponentSkill, 4);  // at once, before OK
        Press(B(d, "cmdOK"));
    };
    clickmenuchangeskill();
    EXPECT_EQ(caption, "Opponent Skill Level");
    EXPECT_EQ(prefs.OpponentSkill, 4);
    EXPECT_FALSE(shell.DialogOpen);
    // The caption names the skill now in force, and the player keeps it.
    EXPECT_TRUE(window->windowTitle().contains("Champion")) << window->windowTitle().toStdString();
    EXPECT_EQ(IniReadInteger("Player", "OpponentSkill", 0), 4);
    EXPECT_TRUE(UnhandledErrors().empty());
}

TEST_F(Players, TheAutomaticPlayerUseWaitsForASkillAndCancelLeavesNone) {
    window = std::make_unique<MainForm>();
    autoPlay.AutoSessionActive = true;
    players.SwitchFormMode = sfAutoPlayer;
    onForm = [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "AutoPlayer");
        EXPECT_EQ(Chosen(d), -1);
        EXPECT_FALSE(B(d, "cmdOK")->isEnabled());
        EXPECT_EQ(DefaultButton(d), "cmdCancel");
        EXPECT_TRUE(C<QCheckBox>(d, "chkFastAutoDisplay")->isVisible());
        EXPECT_TRUE(C<QCheckBox>(d, "chkQuietAutoDisplay")->isVisible());
        Press(Entry(d, 3));
        EXPECT_TRUE(B(d, "cmdOK")->isEnabled());
        Press(C<QCheckBox>(d, "chkFastAutoDisplay"));
        Press(B(d, "cmdOK"));
    };
    ShowSwitchForm();
    EXPECT_EQ(autoPlay.AutoPlayerSkill, 3);
    EXPECT_TRUE(autoPlay.FastAutoDisplay);
    EXPECT_FALSE(autoPlay.QuietAutoDisplay);

    onForm = [&](QDialog& d) { Press(B(d, "cmdCancel")); };
    ShowSwitchForm();
    EXPECT_EQ(autoPlay.AutoPlayerSkill, -1);
    EXPECT_TRUE(players.SwitchCancelled);
}

TEST_F(Players, TheRenameUseOpensTheNameFrameAtOnce) {
    window = std::make_unique<MainForm>();
    MakePlayers({"bob", "anna"});
    players.PlayerName = "Bob";
    onForm = [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Rev Orari - Change Player Name");
        EXPECT_FALSE(C<QGroupBox>(d, "Frame1")->isVisible());
        QGroupBox* frame = C<QGroupBox>(d, "Frame2");
        EXPECT_TRUE(frame->isVisible());
        EXPECT_EQ(frame->title(), "Enter new name for \"Bob\"");
        EXPECT_TRUE(d.rect().contains(frame->geometry().translated(frame->parentWidget()->pos())));
        EXPECT_EQ(DefaultButton(d), "cmdAddOK");
        EXPECT_FALSE(B(d, "cmdAddOK")->isEnabled());
        Press(B(d, "cmdAddCancel"));
    };
    clickmenuchangename();
    EXPECT_TRUE(players.SwitchCancelled);
    EXPECT_EQ(players.PlayerName, "Bob");
    EXPECT_FALSE(BoxTitled("Named Changed"));
}

TEST_F(Players, TheSwitchUseShowsTheRosterWithTheCurrentPlayerChosen) {
    window = std::make_unique<MainForm>();
    MakePlayers({"anna", "bob", "carl"});
    players.PlayerName = "Bob";
    onForm = [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Switch Players");
        EXPECT_EQ(C<QGroupBox>(d, "Frame1")->title(), "Select Player Name");
        QStringList expected{"Anna", "Bob", "Carl"};
        for (int i = 3; i < 12; ++i) expected << "(Unused)-";
        EXPECT_EQ(Entries(d), expected);
        EXPECT_EQ(Chosen(d), 1);
        EXPECT_EQ(B(d, "cmdOK")->text(), "Switch");
        EXPECT_FALSE(B(d, "cmdOK")->isEnabled());
        EXPECT_FALSE(B(d, "cmdRemove")->isEnabled());
        EXPECT_EQ(DefaultButton(d), "cmdCancel");
        EXPECT_TRUE(B(d, "cmdAdd")->isVisible());
        Press(Entry(d, 2));
        EXPECT_TRUE(B(d, "cmdOK")->isEnabled());
        EXPECT_TRUE(B(d, "cmdRemove")->isEnabled());
        // Add, then the name frame's Cancel: no entry is chosen and Remove waits for one.
        Press(B(d, "cmdAdd"));
        EXPECT_TRUE(C<QGroupBox>(d, "Frame2")->isVisible());
        EXPECT_EQ(C<QCheckBox>(d, "Check1")->text(), "Use @ 's preferences");
        Shot(d);
        Press(B(d, "cmdAddCancel"));
        EXPECT_EQ(Chosen(d), -1);
        EXPECT_FALSE(B(d, "cmdRemove")->isEnabled());
        Press(B(d, "cmdCancel"));
    };
    players.SwitchFormMode = sfSwitch;
    ShowSwitchForm();
    EXPECT_TRUE(players.SwitchCancelled);
}

TEST_F(Players, TheStartupUseOffersTheRosterAndQuitEndsInOrder) {
    MakePlayers({"anna", "bob"});
    IniWrite("Rev Orari", runstate::AutoResume, 0, 99);
    IniWrite("Rev Orari", runstate::LastPlayer, "Bob", "@");
    IniWrite("Rev Orari", runstate::RunState, 2, 99);
    QStringList offered;
    onForm = [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Select Player");
        offered = Entries(d).mid(0, 2);
        EXPECT_EQ(B(d, "cmdOK")->text(), "Select");
        EXPECT_TRUE(B(d, "cmdOK")->isEnabled());
        EXPECT_EQ(B(d, "cmdCancel")->text(), "Quit");
        EXPECT_FALSE(B(d, "cmdRemove")->isVisible());
        EXPECT_EQ(B(d, "cmdAdd")->pos(), QPoint(24, 180));
        Press(B(d, "cmdCancel"));
    };
    Launch();
    EXPECT_EQ(offered, (QStringList{"Anna", "Bob"}));
    EXPECT_TRUE(shell.ProgramEnded);
    EXPECT_FALSE(shell.StartupComplete);
    EXPECT_EQ(ReadLastExitOK(), -1);
}

TEST_F(Players, TheStartupChoiceLoadsTheChosenPlayer) {
    MakePlayers({"anna", "bob"});
    IniWrite("Rev Orari", runstate::AutoResume, 0, 99);
    IniWrite("Rev Orari", runstate::LastPlayer, "Bob", "@");
    IniWrite("Rev Orari", runstate::RunState, 2, 99);
    onForm = [&](QDialog& d) {
        Choose(d, "Anna");
        Press(B(d, "cmdOK"));
    };
    Launch();
    ASSERT_TRUE(shell.StartupComplete);
    EXPECT_EQ(players.PlayerName, "Anna");
    EXPECT_EQ(ReadLastPlayer(), "Anna");
    EXPECT_EQ(MenuCaption("menuchangename"), "Change Name for \"Anna\"");
    EXPECT_EQ(MenuCaption(ItemName("menuplayname", 2)), "Switch To \"Bob\"");
}

TEST_F(Players, AtStartupTheFormIsSkippedForTheLastOrTheOnlyPlayer) {
    // AutoResume on and the last player listed exactly: no form.
    MakePlayers({"anna", "bob"});
    IniWrite("Rev Orari", runstate::AutoResume, -1, 99);
    IniWrite("Rev Orari", runstate::LastPlayer, "Bob", "@");
    players.SwitchFormMode = 0;
    SwitchPlayers(sfStartup);
    EXPECT_EQ(formsShown, 0);
    EXPECT_EQ(players.PlayerName, "Bob");
    // A last player of another case is no match: the form is shown.
    IniWrite("Rev Orari", runstate::LastPlayer, "bob", "@");
    onForm = [&](QDialog& d) { Press(B(d, "cmdOK")); };
    SwitchPlayers(sfStartup);
    EXPECT_EQ(formsShown, 1);
    // One player only: that one, whatever was handed over.
    QFile::remove(DocsFolder() + "/anna.tvs");
    shell.PresetPlayerName = "Zed";
    SwitchPlayers(sfStartup);
    EXPECT_EQ(formsShown, 1);
    EXPECT_EQ(players.PlayerName, "Bob");
    // An empty folder: the default player with its board.
    QFile::remove(DocsFolder() + "/bob.tvs");
    shell.PresetPlayerName.clear();
    SwitchPlayers(sfStartup);
    EXPECT_EQ(players.PlayerName, "Player");
    EXPECT_EQ(ReadAll(DocsFolder() + "/player.tvs"), FormatSeparator(0));
}

TEST_F(Players, ANameHandedOverOnTheCommandLineSelectsThatPlayerWithoutTheForm) {
    MakePlayers({"anna", "bob", "carl"});
    IniWrite("Rev Orari", runstate::AutoResume, 0, 99);
    ReadCommandLine(DocsFolder() + "/Carl.tvs!SWITCH!");
    ProcessHandOver();
    SwitchPlayers(sfStartup);
    EXPECT_EQ(formsShown, 0);
    EXPECT_EQ(players.PlayerName, "Carl");
    // A name holding path syntax never reaches a path: refused, and the form decides.
    shell = {};
    ReadCommandLine(DocsFolder() + "/../x.tvs!SWITCH!");
    ProcessHandOver();
    EXPECT_TRUE(shell.PresetPlayerName.isEmpty());
    onForm = [&](QDialog& d) { Press(B(d, "cmdOK")); };
    SwitchPlayers(sfStartup);
    EXPECT_EQ(formsShown, 1);
    EXPECT_FALSE(QFile::exists(DocsFolder() + "/../x.tvs"));
}

// ---- Names ----

struct NameCase {
    const char* typed;
    const char* text;   // the refusal, "" when accepted
    const char* title;
};

TEST_F(Players, TheNameChecksRefuseEachBadNameWithItsMessage) {
    window = std::make_unique<MainForm>();
    MakePlayers({"bob"});
    players.PlayerName = "Bob";
    const NameCase cases[] = {
        {"", "No name specified", "Rev Orari"},
        {"   ", "No name specified", "Rev Orari"},
        {"abcdefghi", "Too many characters, name ignored", "Rev Orari"},
        {"ann lee", "Please use letters and numbers only (no spaces)", "Invalid Player Name"},
        {"../x", "Invalid characters", "Rev Orari"},
        {"a/b", "Invalid characters", "Rev Orari"},
        {"a.tvs", "Invalid characters", "Rev Orari"},
        {"con", "Invalid characters", "Rev Orari"},
        {"Lpt1", "Invalid characters", "Rev Orari"},
        {"BOB", "Name already in use", "Rev Orari"},
        {"  anNA  ", "", ""},
    };
    onForm = [&](QDialog& d) {
        for (const NameCase& c : cases) {
            SCOPED_TRACE(c.typed);
            Press(B(d, "cmdAdd"));
            boxes.clear();
            Type(d, Q(c.typed));
            QPushButton* ok = B(d, "cmdAddOK");
            // Empty text: OK waits for a character, so the check is reached through the default button.
            if (Q(c.typed).isEmpty()) {
                EXPECT_FALSE(ok->isEnabled());
                Press(B(d, "cmdAddCancel"));
                continue;
            }
            Press(ok);
            if (*c.text == 0) {
                EXPECT_TRUE(boxes.empty());
                EXPECT_FALSE(C<QGroupBox>(d, "Frame2")->isVisible());
                continue;
            }
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, Q(c.text));
            EXPECT_EQ(boxes[0].title, Q(c.title));
            EXPECT_EQ(boxes[0].style, 3);
            EXPECT_TRUE(C<QGroupBox>(d, "Frame2")->isVisible());  // still open, the text emptied
            EXPECT_TRUE(C<QLineEdit>(d, "Text1")->text().isEmpty());
            Press(B(d, "cmdAddCancel"));
        }
        EXPECT_EQ(Entries(d).mid(0, 2), (QStringList{"Anna", "Bob"}));
        EXPECT_EQ(Chosen(d), 0);
        EXPECT_EQ(B(d, "cmdCancel")->text(), "Done");
        Press(B(d, "cmdCancel"));
    };
    players.SwitchFormMode = sfSwitch;
    ShowSwitchForm();
    // Stored in lower case on disk; nothing was made outside the documents folder.
    EXPECT_TRUE(QFile::exists(DocsFolder() + "/anna.tvs"));
    EXPECT_EQ(RosterNames(), (QStringList{"Anna", "Bob"}));
    EXPECT_FALSE(QFile::exists(DocsFolder() + "/../x.tvs"));
    EXPECT_FALSE(QFile::exists(DocsFolder() + "/con.tvs"));
}

// A first start whose documents folder cannot be written: the default player plays on without a saved board
// (no form without a player), and a player added there is refused with the folder and why, not as a bad name.
TEST_F(Players, AFirstStartInAFolderThatCannotBeWrittenPlaysOnAndSaysWhyNoPlayerCanBeAdded) {
    const ErrorSink before = SetErrorSink([](const ProgramError& e) {
        if (!TellSaveFailure(e)) ADD_FAILURE() << qPrintable(e.location);
    });
    const struct {
        int error;
        const char* why;
    } cases[] = {{EROFS, "The folder is read-only."}, {ENOSPC, "The disk is full."}};
    // The first start's offer to rename "Player" is skipped: only the form opened below is looked at.
    answer = [](const MessageRequest& r) {
        if (r.captions.value(1) == QStringLiteral("Tutorial")) return 1;
        return r.captions.value(0) == QStringLiteral("Rename") ? 2 : r.defaultButton;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        QDir().mkpath(DocsFolder());
        fx::RefusedFolder refused(DocsFolder(), c.error);
        int formsAtStart = -1;
        onForm = [&](QDialog& d) {
            Press(B(d, "cmdAdd"));
            boxes.clear();
            Type(d, "ann");
            Press(B(d, "cmdAddOK"));
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].title, "Cannot Add Player");
            EXPECT_TRUE(boxes[0].text.startsWith("Ann cannot be added: Rev Orari cannot save a scoreboard in the "
                                                 "folder\n\n" + DocsFolder() + "\n\n" + Q(c.why)))
                << qPrintable(boxes[0].text);
            EXPECT_TRUE(C<QGroupBox>(d, "Frame2")->isVisible());
            Press(B(d, "cmdAddCancel"));
            Press(B(d, "cmdCancel"));  // back to the game, which goes on
        };
        formsShown = 0;
        Launch();
        ASSERT_TRUE(shell.StartupComplete);
        formsAtStart = formsShown;
        EXPECT_EQ(formsAtStart, 0);  // no form without a player to choose
        EXPECT_EQ(players.PlayerName, "Player");
        EXPECT_FALSE(QFile::exists(DocsFolder() + "/player.tvs"));
        bool seen = false;
        for (const MessageRequest& r : boxes) seen = seen || r.title == "Rev Orari - Cannot Save";
        EXPECT_TRUE(seen);
        ChangePlayers(800);
        EXPECT_EQ(formsShown, 1);
        EXPECT_EQ(players.PlayerName, "Player");
        EXPECT_FALSE(QFile::exists(DocsFolder() + "/ann.tvs"));
        window.reset();
        CloseMutex();
        ResetProgramState();
        boxes.clear();
    }
    SetErrorSink(before);
}

TEST_F(Players, TheRosterPassesOverFilesThatAreNoPlayers) {
    MakePlayers({"anna", "bob"});
    for (const char* stray : {"bob.tvsoff", "bob.tvstmp", "Carl.tvs", "a b.tvs", "toolongname.tvs", "con.tvs", "x.TVS"})
        Touch(DocsFolder() + "/" + Q(stray));
    QDir().mkpath(DocsFolder() + "/dir.tvs");
    EXPECT_EQ(RosterNames(), (QStringList{"Anna", "Bob"}));
}

// ---- Adding, renaming, removing ----

TEST_F(Players, AnAddedPlayerCanInheritPreferencesAndIsChosenNotInForce) {
    window = std::make_unique<MainForm>();
    MakePlayers({"bob"});
    players.PlayerName = "Bob";
    IniWrite("Rev Orari", runstate::LastPlayer, "Bob", "@");
    IniWrite("Bob", "OpponentSkill", 4, -999);
    onForm = [&](QDialog& d) {
        Press(B(d, "cmdAdd"));
        Shot(d);
        {
            // The open name frame covers the buttons under it: where none of its own controls stands, the Add
            // button's place shows the frame's plain background, nothing of the button.
            QGroupBox* frame = C<QGroupBox>(d, "Frame2");
            QPushButton* add = B(d, "cmdAdd");
            const QImage shown = d.grab().toImage();
            QRegion bare(QRect(add->mapTo(&d, QPoint(0, 0)), add->size()));
            for (QWidget* w : frame->findChildren<QWidget*>())
                if (w->isVisible()) bare -= QRect(w->mapTo(&d, QPoint(0, 0)), w->size()).adjusted(-2, -2, 2, 2);
            ASSERT_FALSE(bare.isEmpty());
            // The frame's own background: between the name box and the buttons under it.
            QLineEdit* name = C<QLineEdit>(d, "Text1");
            // The grab is in device pixels (twice the logical ones at 200 %).
            const qreal ratio = shown.devicePixelRatio();
            const auto at = [&](QPoint p) { return shown.pixelColor(QPointF(p * ratio).toPoint()); };
            const QColor back =
                at(frame->mapTo(&d, QPoint(frame->width() / 2, (name->geometry().bottom() + B(d, "cmdAddOK")->y()) / 2)));
            int through = 0;
            for (const QRect& r : bare)
                for (int y = r.top(); y <= r.bottom(); ++y)
                    for (int x = r.left(); x <= r.right(); ++x) through += at(QPoint(x, y)) != back;
            EXPECT_EQ(through, 0) << "pixels of the Add button show through the name frame";
        }
        EXPECT_EQ(C<QCheckBox>(d, "Check1")->text(), "Use Bob 's preferences");
        Type(d, "dora");
        Press(C<QCheckBox>(d, "Check1"));
        Press(B(d, "cmdAddOK"));
        EXPECT_EQ(Entry(d, Chosen(d))->text(), "Dora");
        EXPECT_TRUE(B(d, "cmdOK")->isEnabled());
        Press(B(d, "cmdCancel"));  // "Done": no switch
    };
    players.SwitchFormMode = sfSwitch;
    ShowSwitchForm();
    EXPECT_TRUE(players.SwitchCancelled);
    EXPECT_EQ(players.PlayerName, "Bob");
    EXPECT_EQ(ReadAll(DocsFolder() + "/dora.tvs"), QByteArray());
    EXPECT_EQ(IniReadString("Dora", "InheritPending", ""), "Bob");
    // Its first read copies Bob's preferences.
    players.PlayerName = "Dora";
    ReadOptions();
    EXPECT_EQ(prefs.OpponentSkill, 4);
}

TEST_F(Players, ARenameMovesTheFilesAndThePreferences) {
    window = std::make_unique<MainForm>();
    MakePlayers({"bob", "carl"});
    Touch(DocsFolder() + "/bob.tbk", "backup");
    players.PlayerName = "Bob";
    prefs.OpponentSkill = 5;
    SaveOptions();
    onForm = [&](QDialog& d) {
        Type(d, "ANNA");
        Press(B(d, "cmdAddOK"));
    };
    clickmenuchangename();
    EXPECT_EQ(players.PlayerName, "Anna");
    EXPECT_FALSE(QFile::exists(DocsFolder() + "/bob.tvs"));
    EXPECT_FALSE(QFile::exists(DocsFolder() + "/bob.tbk"));
    EXPECT_TRUE(QFile::exists(DocsFolder() + "/anna.tvs"));
    EXPECT_EQ(ReadAll(DocsFolder() + "/anna.tbk"), "backup");
    EXPECT_FALSE(RegistryExists("Rev Orari\\Bob"));
    EXPECT_EQ(IniReadInteger("Anna", "OpponentSkill", 0), 5);
    EXPECT_EQ(ReadLastPlayer(), "Anna");
    ASSERT_NE(LastBox(), nullptr);
    EXPECT_EQ(LastBox()->title, "Named Changed");
    EXPECT_EQ(LastBox()->text, "Your new name is \"Anna\".");
    EXPECT_EQ(MenuCaption("menuchangename"), "Change Name for \"Anna\"");
    // The rename is no add: twelve players do not stop it.
    MakePlayers({"p1", "p2", "p3", "p4", "p5", "p6", "p7", "p8", "p9", "p10"});
    onForm = [&](QDialog& d) {
        Type(d, "zoe");
        Press(B(d, "cmdAddOK"));
    };
    clickmenuchangename();
    EXPECT_EQ(players.PlayerName, "Zoe");
}

TEST_F(Players, RemovingAsksAndOnlyYesRemoves) {
    window = std::make_unique<MainForm>();
    MakePlayers({"bob", "carl", "player"});
    Touch(DocsFolder() + "/carl.tbk");
    IniWrite("Carl", "OpponentSkill", 3, -999);
    IniWrite("Player", "OpponentSkill", 3, -999);
    players.PlayerName = "Bob";
    std::vector<int> answers{-998, 2, 1, 1};
    answer = [&](const MessageRequest& r) {
        if (r.title != "Delete Scoreboard") return r.defaultButton;
        const int a = answers.front();
        answers.erase(answers.begin());
        return a == -998 ? r.defaultButton : a;
    };
    onForm = [&](QDialog& d) {
        // The player in force cannot be removed.
        EXPECT_FALSE(B(d, "cmdRemove")->isEnabled());
        for (int round = 0; round < 2; ++round) {  // closed, then No: Carl stays
            Choose(d, "Carl");
            Press(B(d, "cmdRemove"));
            EXPECT_EQ(boxes.back().text, "Are you sure that you want to remove Carl?");
            EXPECT_EQ(Chosen(d), 0);  // the player in force is chosen again
            EXPECT_EQ(B(d, "cmdCancel")->text(), "Done");
        }
        EXPECT_TRUE(QFile::exists(DocsFolder() + "/carl.tvs"));
        Choose(d, "Carl");
        Press(B(d, "cmdRemove"));
        Choose(d, "Player");
        Press(B(d, "cmdRemove"));
        EXPECT_EQ(Entries(d).mid(0, 2), (QStringList{"Bob", "(Unused)-"}));
        // One player left: nothing to remove.
        EXPECT_FALSE(B(d, "cmdRemove")->isEnabled());
        Press(B(d, "cmdCancel"));
    };
    players.SwitchFormMode = sfSwitch;
    ShowSwitchForm();
    EXPECT_FALSE(QFile::exists(DocsFolder() + "/carl.tvs"));
    EXPECT_FALSE(QFile::exists(DocsFolder() + "/carl.tbk"));
    EXPECT_FALSE(RegistryExists("Rev Orari\\Carl"));
    EXPECT_FALSE(QFile::exists(DocsFolder() + "/player.tvs"));
    EXPECT_TRUE(RegistryExists("Rev Orari\\Player"));  // the default player's preferences stay
    EXPECT_TRUE(QFile::exists(DocsFolder() + "/bob.tvs"));
}

TEST_F(Players, TheListIsFullAtTwelve) {
    window = std::make_unique<MainForm>();
    QStringList names;
    for (int i = 1; i <= 13; ++i) names << QStringLiteral("p%1").arg(i, 2, 10, QLatin1Char('0'));
    MakePlayers(names.mid(0, 12));
    players.PlayerName = "P01";
    onForm = [&](QDialog& d) {
        EXPECT_EQ(Entries(d).size(), 12);
        EXPECT_EQ(Entry(d, 11)->text(), "P12");
        Press(B(d, "cmdAdd"));
        EXPECT_EQ(boxes.back().title, "Player List Full");
        EXPECT_EQ(boxes.back().text, "Remove a player before adding another.");
        EXPECT_FALSE(C<QGroupBox>(d, "Frame2")->isVisible());
        Press(B(d, "cmdCancel"));
    };
    players.SwitchFormMode = sfSwitch;
    ShowSwitchForm();
    // A thirteenth board is not listed.
    MakePlayers({"p13"});
    onForm = [&](QDialog& d) {
        EXPECT_EQ(Entry(d, 11)->text(), "P12");
        Press(B(d, "cmdCancel"));
    };
    ShowSwitchForm();
    SetPlayerMenu();
    EXPECT_FALSE(MenuVisible(ItemName("menuplayname", 1)));  // the player in force
    EXPECT_EQ(MenuCaption(ItemName("menuplayname", 12)), "Switch To \"P12\"");
    EXPECT_TRUE(MenuVisible("none123"));
}

// ---- Switching players end to end ----

class Switching : public Players {
protected:
    // A round dealt and the player's first take from the stock, by the window's own controls.
    void DealAndTake() {
        prefs.NoAnimation = prefs.QuickDeal = true;
        prefs.AutoRestore = true;
        // No up-card offer: the first press on the stock takes its card, whatever the deal.
        prefs.NoStartChoice = true;
        ClickButtonToStart();
        for (int i = 0; i < 400 && game.PlayStatus != psMustTake; ++i) WaitAMoment(5);
        ASSERT_EQ(game.PlayStatus, psMustTake);
        const QPoint stock = window->DeckBox->mapTo(window.get(), window->DeckBox->rect().center());
        QTest::mouseMove(window->windowHandle(), stock);
        QTest::mousePress(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, stock);
        QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, stock);
        for (int i = 0; i < 400 && game.PlayStatus != psHoldsExtra; ++i) WaitAMoment(5);
        ASSERT_EQ(game.PlayStatus, psHoldsExtra);
    }
    // A new player added on the form and switched to.
    void AddAndSwitchTo(const char* name) {
        onForm = [name](QDialog& d) {
            Press(B(d, "cmdAdd"));
            Type(d, Q(name));
            Press(B(d, "cmdAddOK"));
            Press(B(d, "cmdOK"));
        };
        ClickmenuPlayerChange();
    }
    // The opponent's skill chosen from the popup's command on the form.
    void ChooseSkill(int skill) {
        onForm = [skill](QDialog& d) {
            Press(Entry(d, skill));
            Press(B(d, "cmdOK"));
        };
        clickmenuchangeskill();
    }
    struct Held {
        QList<int> hand;
        int status, turn, round, stockPtr, discardTop;
        bool operator==(const Held&) const = default;
    };
    static Held Now() {
        Held h{{}, game.PlayStatus, game.TurnNo, game.RoundNo, game.StockPtr, game.DiscardTop};
        for (int s = 1; s <= game.PlayerSlots; ++s) h.hand << game.PlayerHand[s];
        return h;
    }
};

TEST_F(Switching, EachPlayerKeepsGameScoreboardAndPreferences) {
    answer = [](const MessageRequest& r) {
        return r.title.startsWith("Welcome") ? (r.captions[0] == "Skip" ? 1 : 2) : r.defaultButton;
    };
    Launch();
    ASSERT_TRUE(shell.StartupComplete);
    ASSERT_EQ(players.PlayerName, "Player");

    // Player: a round won earlier in this game, the skill Expert, a turn in progress.
    ChooseSkill(3);
    scoring.RoundsTable[1] = RoundRow{3, DateCode(), 25, 0};
    scoring.RoundCount = 1;
    game.RoundNo = 2;
    game.PlayerGameScore = 25;
    DealAndTake();
    const Held first = Now();

    AddAndSwitchTo("Dora");
    ASSERT_EQ(players.PlayerName, "Dora");
    ShotOfWindow("dora-new");
    {
        // The bar shows the start layout alone, nothing of the outgoing game's fields under it.
        const QImage bar = window->picStatusBar->Image().copy();
        ClearStatusBar();
        ShowStartButton(false);
        EXPECT_TRUE(window->picStatusBar->Image() == bar) << "the status bar is drawn over";
    }
    EXPECT_FALSE(BoxTitled("Change Players"));  // AutoRestore saves without a question
    // The outgoing player's game, board and preferences are on disk.
    EXPECT_TRUE(QFile::exists(DocsFolder() + "/player.tbk"));
    EXPECT_TRUE(ReadAll(DocsFolder() + "/player.tvs").contains(",25,0\r\n"));
    EXPECT_EQ(IniReadInteger("Player", "OpponentSkill", 0), 3);
    // Dora starts afresh with the default skill and a table waiting for Start.
    EXPECT_EQ(prefs.OpponentSkill, 2);
    EXPECT_TRUE(game.StartButtonArmed);
    EXPECT_EQ(scoring.RoundCount, 0);
    EXPECT_EQ(MenuCaption(ItemName("menuplayname", 2)), "Switch To \"Player\"");
    EXPECT_FALSE(MenuVisible(ItemName("menuplayname", 1)));

    ChooseSkill(0);
    DealAndTake();
    const Held second = Now();
    ShotOfWindow("dora-in-play");

    // Back to Player through the Player menu's item.
    window->menuBar();
    MenuItem(ItemName("menuplayname", 2))->trigger();
    ASSERT_EQ(players.PlayerName, "Player");
    EXPECT_EQ(Now(), first);
    EXPECT_EQ(prefs.OpponentSkill, 3);
    EXPECT_EQ(scoring.RoundCount, 1);
    EXPECT_EQ(game.PlayerGameScore, 25);
    EXPECT_TRUE(QFile::exists(DocsFolder() + "/dora.tbk"));
    EXPECT_FALSE(game.RoundIdle);
    ShotOfWindow("player-resumed");

    // And to Dora again: her game as she left it.
    MenuItem(ItemName("menuplayname", 1))->trigger();
    ASSERT_EQ(players.PlayerName, "Dora");
    EXPECT_EQ(Now(), second);
    EXPECT_EQ(prefs.OpponentSkill, 0);
    EXPECT_TRUE(UnhandledErrors().empty());
}

// "Display cards face up" is in force for the game that comes back with its player: the opponent's hand is drawn
// with its faces, not only from the next deal on.
TEST_F(Switching, TheOpponentsHandComesBackAsThePlayersPreferenceShowsIt) {
    answer = [](const MessageRequest& r) {
        return r.title.startsWith("Welcome") ? (r.captions[0] == "Skip" ? 1 : 2) : r.defaultButton;
    };
    Launch();
    ASSERT_TRUE(shell.StartupComplete);
    prefs.ShowOpponent = true;
    prefs.ShowRemaining = false;
    SaveOptions();  // as the preferences window's OK stores them
    DealAndTake();
    ASSERT_TRUE(game.OppFaceUp);
    const QImage faces = window->OpponentArea->Image().copy();

    AddAndSwitchTo("Dora");
    ASSERT_EQ(players.PlayerName, "Dora");
    EXPECT_FALSE(game.OppFaceUp);  // her preference: face down

    MenuItem(ItemName("menuplayname", 2))->trigger();
    ASSERT_EQ(players.PlayerName, "Player");
    ASSERT_TRUE(prefs.ShowOpponent);
    EXPECT_TRUE(game.OppFaceUp);
    EXPECT_TRUE(window->OpponentArea->Image() == faces) << "the opponent's hand is not drawn face up";
}

TEST_F(Switching, WithoutAutoRestoreTheQuestionDecidesAndTheBackupGoes) {
    answer = [](const MessageRequest& r) {
        return r.title.startsWith("Welcome") ? (r.captions[0] == "Skip" ? 1 : 2) : r.defaultButton;
    };
    MakePlayers({"dora", "player"});
    IniWrite("Rev Orari", runstate::AutoResume, -1, 99);
    IniWrite("Rev Orari", runstate::LastPlayer, "Dora", "@");
    Launch();
    ASSERT_TRUE(shell.StartupComplete);
    const QString outgoing = players.PlayerName;
    ASSERT_EQ(outgoing, "Dora");
    DealAndTake();
    prefs.AutoRestore = false;
    scoring.RoundsTable[1] = RoundRow{2, DateCode(), 0, 31};
    scoring.RoundCount = 1;
    game.RoundNo = 2;
    const QByteArray before = ReadAll(ScoreboardPath(outgoing));
    // No: the board keeps its last saved content and the backup goes.
    answer = [](const MessageRequest& r) { return r.title == "Change Players" ? 2 : r.defaultButton; };
    shell.PresetPlayerName = "Player";
    ChangePlayers(100);
    ASSERT_TRUE(BoxTitled("Change Players"));
    const MessageRequest* q = nullptr;
    for (const auto& b : boxes)
        if (b.title == "Change Players") q = &b;
    EXPECT_EQ(q->text, "Save updated scoreboard for " + outgoing +
                           "?\r\n\r\n(If you respond \"No\", this session will be forgotten and\r\nyour next session "
                           "will start from where this one began.)");
    EXPECT_EQ(ReadAll(ScoreboardPath(outgoing)), before);
    EXPECT_FALSE(QFile::exists(BackupPath(bkPlayer, outgoing, 0, 0, 0)));
}

TEST_F(Switching, ACancelledFormLeavesTheGameInPlay) {
    answer = [](const MessageRequest& r) {
        return r.title.startsWith("Welcome") ? (r.captions[0] == "Skip" ? 1 : 2) : r.defaultButton;
    };
    MakePlayers({"dora"});
    Launch();
    ASSERT_TRUE(shell.StartupComplete);
    DealAndTake();
    const Held before = Now();
    const QString name = players.PlayerName;
    onForm = [&](QDialog& d) { Press(B(d, "cmdCancel")); };
    ClickmenuPlayerChange();
    EXPECT_EQ(players.PlayerName, name);
    EXPECT_EQ(Now(), before);
}

// ---- The scoreboard commands ----

TEST_F(Players, SaveAndResetTheScoreboardFromTheMenu) {
    window = std::make_unique<MainForm>();
    MakePlayers({"bob"});
    players.PlayerName = "Bob";
    scoring.RoundsTable[1] = RoundRow{2, DateCode(), 12, 0};
    scoring.RoundCount = 1;
    game.RoundNo = 2;
    ClickmenuSaveScoreboard();
    ASSERT_NE(LastBox(), nullptr);
    EXPECT_EQ(LastBox()->text, "Scoreboard saved for Bob");
    EXPECT_EQ(LastBox()->style, 4);
    EXPECT_EQ(LastBox()->title, "Rev Orari");
    EXPECT_TRUE(ReadAll(DocsFolder() + "/bob.tvs").contains(",12,0\r\n"));

    // Reset: asked even when questions are suppressed; closing the box or No keeps the board.
    prefs.NoRUSure = true;
    for (int a : {-998, 2}) {
        answer = [a](const MessageRequest& r) { return a == -998 ? r.defaultButton : a; };
        boxes.clear();
        ClickmenuClearScoreboard();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "Are You Sure?");
        EXPECT_EQ(boxes[0].title, "Reset Scoreboard");
        EXPECT_EQ(scoring.RoundCount, 1);
        EXPECT_FALSE(scoreboard.RedealUnsaved);
    }
    answer = [](const MessageRequest&) { return 1; };
    ClickmenuClearScoreboard();
    EXPECT_EQ(scoring.RoundCount, 0);
    EXPECT_EQ(game.RoundNo, 1);
    EXPECT_TRUE(scoreboard.RedealUnsaved);
    EXPECT_TRUE(ScoreSaveOutDated());

    // Busy: the bell only.
    menus.MenuBusy = true;
    boxes.clear();
    ClickmenuSaveScoreboard();
    ClickmenuClearScoreboard();
    EXPECT_TRUE(boxes.empty());
}
}  // namespace
