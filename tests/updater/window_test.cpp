// The update manager's window against a real HTTP server on 127.0.0.1 that serves a signed version directory
// and signed packages: the list, the retrieval with its progress, Stop and Skip, stalls and drops, answers longer
// than their files with the memory they may take, an interrupted installer, refused signatures, the install list
// and the installer's start, the self-update and the game's swap of it.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

#include "directory.h"
#include "support/childprogram.h"
#include "support/httpserver.h"
#include "support/residentmemory.h"
#include "platform/registry.h"
#include "platform/signature.h"
#include "shell/entry.h"
#include "shell/general.h"
#include "shell/message.h"
#include "shell/startup.h"
#include "ui/helpwindow.h"
#include "updater/onupd.h"
#include "updater/versiondir.h"

namespace {
QString Q(const char* s) { return QString::fromUtf8(s); }

// Byte i is seed + 7 * i cut to eight bits, so Bytes(3, 'a') gives 'a', 'h', 'o'. Another seed
// changes the byte at each position, which lets a test tell two packages of the same length apart.
QByteArray Bytes(int n, char seed) {
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i) b[i] = static_cast<char>(seed + i * 7);
    return b;
}

// Gives an empty array for a file that can't be opened, the same as for an empty file. Comparing
// with a non-empty expected content therefore also proves that the file exists.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Spins the event loop until done() or ms pass.
bool WaitUntil(const std::function<bool()>& done, int ms = 10000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) SleepInEvents(20);
    // Asked once more after the loop, so a condition that came true during the last sleep still
    // counts. As done() runs repeatedly, it must have no side effects.
    return done();
}

// A stand-in for the outside installer: records its arguments and the install list it found.
const QByteArray kStandInInstaller =
    "#!/bin/sh\nprintf '%s\\n' \"$*\" > installer-args.tmp\ncp install.dat installer-saw.dat\n"
    "mv installer-args.tmp installer-args\n";
}  // namespace

// Each test gets a fresh server, window and message log. The window does its work inside the event
// handlers of its buttons, so a test arranges what the server serves first, then presses, and can
// check the outcome as soon as the press returns.
class UpdaterWindow : public ::testing::Test {
protected:
    LocalHttpServer server;
    std::unique_ptr<OnUpd> w;
    QList<MessageRequest> boxes;
    // Returned for every message box at the moment it is shown, so a test must set it before the
    // press that brings up the box. With 1 the self-update goes ahead, with 2 it is declined.
    int answer = 1;
    QString install;

    void SetUp() override {
        ASSERT_TRUE(server.Running());
        server.UseAsDownloadArea();
        install = DataFolder() + Q("/programs/");
        QDir().mkpath(install);
        RegistryWrite(QString(), Q("DefaultInstallPath"), install);
        // Replaces the connection test, so the result doesn't hang on the network of the machine
        // that runs the tests.
        SetConnectedProbe([] { return true; });
        // Message boxes are answered here and logged in order. The tests read the titles and texts
        // from boxes afterwards.
        SetMessageResponder([this](const MessageRequest& r) {
            boxes << r;
            return answer;
        });
        w = std::make_unique<OnUpd>();
        // A short wait lets the stalled transfer fail quickly. The value belongs to this window: a
        // test that makes a new OnUpd gets the default again and has to set it anew if it relies
        // on it.
        w->st.transfer.chunkWaitMs = 150;
    }
    void TearDown() override {
        // The window goes first, while the replaced probe is still in place, so that nothing in it
        // can ask the real one.
        w.reset();
        SetConnectedProbe({});
    }
    QString Folder() const { return UpdaterFolder(); }
    // Publish leaves a signature that fits the content, whereas Put changes the content alone. The
    // tests for refused files are built on that difference.
    void PublishDirectory(const QList<Rec>& recs) { server.Publish(kDirectoryName, Directory(recs).toUtf8()); }
    // The start and the "Start" press that lists the rows.
    void List() {
        // A failed ASSERT in a helper leaves only the helper, not the test that called it, so
        // later failures in the same test may just follow from this one.
        ASSERT_TRUE(w->Form_Load(Q("tv")));
        w->show();
        ASSERT_EQ(w->cmdMain->text(), Q("Start"));
        QTest::mouseClick(w->cmdMain, Qt::LeftButton);
    }
    void Tick(int slot) {
        ASSERT_TRUE(w->Check1[slot]->isVisible()) << slot;
        // A check box reacts to clicks on its indicator and label only. A click in the centre, the
        // default of mouseClick, could miss on a wide box with a short label, so this one aims at
        // the left edge.
        QTest::mouseClick(w->Check1[slot], Qt::LeftButton, {}, QPoint(6, w->Check1[slot]->height() / 2));
    }
    // One button serves all steps and changes its caption from "Start" to "Retrieve" to "Install".
    // Checking the caption first makes sure the press triggers the step the test means. The call
    // returns only when that step is over, including a whole retrieval.
    void PressMain(const char* caption) {
        ASSERT_EQ(w->cmdMain->text(), Q(caption));
        ASSERT_TRUE(w->cmdMain->isVisible());
        QTest::mouseClick(w->cmdMain, Qt::LeftButton);
    }
    QString Status() const { return w->lblstatus->text(); }
    QStringList Titles() const {
        QStringList t;
        for (const MessageRequest& r : boxes) t << r.title;
        return t;
    }
    // Two add-ons: a card pack of 6000 bytes and a speech pack of 3000.
    void TwoAddOns() {
        Rec cards(Q("Deckmore Pack")), speech(Q("Speech Pack"));
        cards.full = Q("cards.bin");
        speech.full = Q("speech.bin");
        // Type and build make up the name of the downloaded file: wsp and 201 give wsp201.exe. The
        // card pack keeps the defaults of Rec and becomes dmp100.exe.
        speech.type = Q("wsp");
        speech.build = 201;
        server.Publish(Q("files/cards.bin"), Bytes(6000, 'a'));
        server.Publish(Q("files/speech.bin"), Bytes(3000, 'b'));
        // Retrieving packages also fetches the installer module, so it has to be served along with
        // them.
        server.Publish(Q("installer"), kStandInInstaller);
        // The order here decides the rows: the cards are in slot 1, the speech pack in slot 2.
        PublishDirectory({cards, speech});
    }
};

// The game comes first in the directory but is shown in slot 3, while the other two fill slots 1
// and 2 in their order.
TEST_F(UpdaterWindow, ListsTheServedDirectoryAgainstWhatIsInstalled) {
    Rec game(Q("Rev Orari")), cards(Q("Deckmore Pack")), soon(Q("Table Pack"));
    game.type = Q("tv");
    game.version = Q("2009");
    game.build = 90101;
    game.folder = Q("tv/");
    game.full = Q("tvfull.bin");
    game.upgrade = Q("tvup.bin");
    // The installed build 71019, set below, is at least 71000 and lower than 90101, so the upgrade
    // package is offered instead of the full one.
    game.minBuild = 71000;
    // A build of 0 marks an entry that is announced but can't be fetched yet, so its row has no
    // check box.
    soon.build = 0;
    server.Publish(Q("tv/tvfull.bin"), Bytes(40000, 'x'));
    server.Publish(Q("tv/tvup.bin"), Bytes(9000, 'y'));
    // The card pack names no file of its own, so the default of Rec applies, which is this one.
    server.Publish(Q("files/full.bin"), Bytes(3000, 'z'));
    PublishDirectory({game, cards, soon});
    // The game is installed at an upgradable build.
    QFile(install + Q("Tavoline")).open(QIODevice::WriteOnly);
    RegistryWrite(Q("Rev Orari"), Q("VersionNumber"), Q("2008"));
    RegistryWrite(Q("Rev Orari"), Q("BuildNumber"), Q("71019"));
    List();
    EXPECT_FALSE(w->Ended());
    EXPECT_TRUE(boxes.isEmpty()) << Titles().join(Q(", ")).toStdString();
    // Listing records the update manager's own build. The self-update tests offer 502, one more
    // than this, to count as newer.
    EXPECT_EQ(RegistryRead(Q("Update Manager"), Q("BuildNumber"), QString()), Q("501"));
    EXPECT_FALSE(w->Picture1->isVisible());
    EXPECT_TRUE(w->Frame3->isVisible());
    // This game: a newer version, the upgrade package offered.
    EXPECT_EQ(w->lblName[3]->text(), Q("Rev Orari"));
    EXPECT_EQ(w->lblBuild[3]->text(), Q("2009 (90101)"));
    EXPECT_EQ(w->lblMess[3]->text(), Q("This is a newer version"));
    // Sizes are cut down to whole KB: 9000 / 1024 is 8.8, shown as 8. The full package of 40000
    // bytes would show 39, so this also proves which package was chosen.
    EXPECT_EQ(w->lblSize[3]->text(), Q("8 KB"));
    EXPECT_TRUE(w->Check1[3]->isVisible());
    // The card pack, not installed; the table pack not yet available.
    EXPECT_EQ(w->lblMess[1]->text(), Q("Not currently installed"));
    EXPECT_EQ(w->lblSize[1]->text(), Q("2 KB"));
    EXPECT_EQ(w->lblName[2]->text(), Q("Table Pack"));
    EXPECT_EQ(w->lblBuild[2]->text(), Q("is coming soon."));
    EXPECT_EQ(w->lblMess[2]->text(), Q("Not yet available."));
    EXPECT_FALSE(w->Check1[2]->isVisible());
    EXPECT_EQ(Status(), Q("Ready.  Select items to retrieve."));
    EXPECT_FALSE(w->cmdMain->isVisible());
    Tick(1);
    EXPECT_EQ(w->cmdMain->text(), Q("Retrieve"));
    EXPECT_TRUE(w->cmdMain->isVisible());
    // The second click clears the only selection, and with nothing selected the button has to
    // disappear again.
    Tick(1);
    EXPECT_FALSE(w->cmdMain->isVisible());
}

TEST_F(UpdaterWindow, ADirectoryOfOnlyTheMarkerHasNothingToUpdate) {
    // The directory is open with its first line alone. The capital letter matters: "live" in the
    // next test counts as closed.
    server.Publish(kDirectoryName, "Live\r\n");
    List();
    EXPECT_EQ(Status(), Q("Nothing to update."));
    for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(w->lblMess[i]->text(), Q("Not yet available.")) << i;
        EXPECT_FALSE(w->Check1[i]->isVisible()) << i;
    }
}

// Each case must end the program with exactly one message, before any row is filled, and must
// leave no directory file in the data folder.
TEST_F(UpdaterWindow, ADirectoryNotSignedByTheMakerIsNeverRead) {
    struct Case {
        const char* what;
        std::function<void()> serve;
        const char* title;
    };
    const QByteArray good = Directory({Rec(Q("Deckmore Pack"))}).toUtf8();
    const std::vector<Case> cases = {
        {"tampered", [&] {
             server.Publish(kDirectoryName, good);
             // Put leaves the signature made by Publish one line above, which no longer fits the
             // longer content.
             server.Put(kDirectoryName, good + Rec(Q("Evil Pack")).Line().toUtf8());
         }, "Download Area Not Found"},
        {"signed by another key", [&] {
             server.Put(kDirectoryName, good);
             // Content and name are right here and only the key differs, so the case fails for
             // that reason alone.
             const SigningKeys other = MakeSigningKeys();
             server.Put(kDirectoryName + kSignatureSuffix,
                        SignFile(server.Root() + Q("/") + kDirectoryName, kDirectoryName, other.secretKey));
         }, "Download Area Not Found"},
        {"no signature", [&] {
             server.Put(kDirectoryName, good);
             QFile::remove(server.Root() + Q("/") + kDirectoryName + kSignatureSuffix);
         }, "Download Area Not Found"},
        {"another file's signature", [&] {
             server.Put(kDirectoryName, good);
             // The content is the good directory. Only the name given for signing differs, and
             // that alone must get it refused.
             server.Sign(kDirectoryName, Q("installer"));
         }, "Download Area Not Found"},
        {"closed", [&] { server.Publish(kDirectoryName, "live\r\n"); }, "Download Area Closed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        // The previous case ended its window, so each case needs a new one.
        w = std::make_unique<OnUpd>();
        c.serve();
        List();
        EXPECT_TRUE(w->Ended());
        EXPECT_EQ(Titles(), QStringList{Q(c.title)});
        EXPECT_TRUE(w->lblName[1]->text().isEmpty());
        EXPECT_FALSE(QFile::exists(Folder() + Q("/") + kDirectoryName));
    }
}

TEST_F(UpdaterWindow, RetrievesInChunksWithProgressThenInstalls) {
    TwoAddOns();
    server.Rule(Q("slow files/cards.bin 30"));
    List();
    Tick(1);
    Tick(2);
    // What the progress window shows while the card pack comes.
    QStringList seen;
    // PressMain doesn't return until the retrieval is over, but events are still handled
    // meanwhile. A timer is therefore the way to look at the progress window while it is up.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (w->progress && w->progress->isVisible()) seen << w->progress->recmess->text() + Q("|") + Status();
    });
    watch.start(20);
    PressMain("Retrieve");
    watch.stop();
    ASSERT_FALSE(seen.isEmpty());
    // 6000 / 1024 is 5.9, shown as 5K. The pattern takes 1% to 99% and leaves out 0% and 100%, so
    // two matches prove that progress was shown in the middle of the transfer.
    EXPECT_TRUE(seen.filter(QRegularExpression(Q("^Received [1-9][0-9]?% of 5K\\|"))).size() >= 2)
        << seen.join(Q("\n")).toStdString();
    // Either package may be the last one seen, because the speech pack isn't slowed down and can
    // come and go between two ticks of the 20 ms timer.
    EXPECT_TRUE(seen.last().endsWith(Q("Downloading \"Deckmore Pack\" (1 of 2 files)")) ||
                seen.last().endsWith(Q("Downloading \"Speech Pack\" (2 of 2 files)")));
    for (int i : {1, 2}) {
        EXPECT_EQ(w->lblMess[i]->text(), Q("Ready for install")) << i;
        EXPECT_EQ(w->CheckValue(i), 2) << i;
    }
    EXPECT_EQ(ReadAll(Folder() + Q("/Downloads/dmp100.exe")), Bytes(6000, 'a'));
    EXPECT_EQ(ReadAll(Folder() + Q("/Downloads/wsp201.exe")), Bytes(3000, 'b'));
    EXPECT_FALSE(QFile::exists(Folder() + Q("/Downloads/vrdown.tmp")));
    EXPECT_EQ(Status(), Q("Ready.  Press \"Install\" to continue."));
    PressMain("Install");
    EXPECT_TRUE(w->Ended());
    // One line for each package with name, path and arguments, closed by an END line. Line ends
    // are CR LF, and the space before /silent belongs to the format.
    const QString expected = Q("Deckmore Pack,") + Folder() + Q("/Downloads/dmp100.exe, /silent\r\nSpeech Pack,") +
                             Folder() + Q("/Downloads/wsp201.exe, /silent\r\nEND,END,\r\n");
    EXPECT_EQ(QString::fromUtf8(ReadAll(Folder() + Q("/install.dat"))), expected);
    // The stand-in installer ran, without an argument, and found the list.
    ASSERT_TRUE(WaitUntil([&] { return QFile::exists(Folder() + Q("/installer-args")); }));
    // The script copies install.dat first and gives installer-args its final name last, so once
    // that name exists both files are complete. Without arguments printf writes just the line end.
    EXPECT_EQ(ReadAll(Folder() + Q("/installer-args")), QByteArray("\n"));
    EXPECT_EQ(QString::fromUtf8(ReadAll(Folder() + Q("/installer-saw.dat"))), expected);
}

TEST_F(UpdaterWindow, AFetchedPackageIsReusedWithoutARequest) {
    TwoAddOns();
    List();
    Tick(2);
    PressMain("Retrieve");
    ASSERT_EQ(w->lblMess[2]->text(), Q("Ready for install"));
    // A new window stands for a second run of the program. The package from the first run is still
    // in the Downloads folder, and the cleared request log shows only what this run asks for.
    w = std::make_unique<OnUpd>();
    server.ClearRequests();
    List();
    Tick(2);
    PressMain("Retrieve");
    EXPECT_EQ(w->lblMess[2]->text(), Q("Ready for install"));
    EXPECT_EQ(Status(), Q("Ready.  Press \"Install\" to continue."));
    EXPECT_TRUE(server.Requests().filter(Q("GET files/speech.bin")).isEmpty()) << server.Requests().join(Q(" ")).toStdString();
}

TEST_F(UpdaterWindow, TransfersThatEndBadlyAreReportedAndLeaveNothing) {
    struct Case {
        const char* what;
        std::function<void()> serve;
        // The reason expected in abortText. The status label can't be used for it, as a general
        // text has replaced the reason by the time the press returns.
        const char* status;
    };
    const std::vector<Case> cases = {
        {"tampered package", [&] { server.Put(Q("files/cards.bin"), Bytes(6000, 'q')); },
         "Retrieval failed: the file is not signed by Velmorand Games"},
        {"package signed by another key", [&] {
             const SigningKeys other = MakeSigningKeys();
             server.Put(Q("files/cards.bin.sig"),
                        SignFile(server.Root() + Q("/files/cards.bin"), Q("files/cards.bin"), other.secretKey));
         }, "Retrieval failed: the file is not signed by Velmorand Games"},
        {"another package's signature", [&] { server.Sign(Q("files/cards.bin"), Q("files/speech.bin")); },
         "Retrieval failed: the file is not signed by Velmorand Games"},
        {"no signature", [&] { QFile::remove(server.Root() + Q("/files/cards.bin.sig")); }, "Retrieval failed"},
        {"server stalls", [&] { server.Rule(Q("stall files/cards.bin 2500")); }, "Response too slow"},
        {"connection dropped", [&] { server.Rule(Q("drop files/cards.bin 2500")); }, "Retrieval failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(server.Root() + Q("/.rules"));
        // Publishes good files and signatures again, which undoes what the previous case broke. It
        // has to come before serve(), or it would repair this case too.
        TwoAddOns();
        c.serve();
        // A package left in the Downloads folder would be reused without a request, and the case
        // would never reach the server.
        QDir(Folder() + Q("/Downloads")).removeRecursively();
        w = std::make_unique<OnUpd>();
        w->st.transfer.chunkWaitMs = 150;
        List();
        Tick(1);
        PressMain("Retrieve");
        // The reason shows until the list is shown afresh.
        EXPECT_EQ(Status(), Q("Download(s) skipped.  Reselect items to download, or Exit."));
        EXPECT_FALSE(w->st.pkgs[1].ready);
        EXPECT_EQ(w->lblMess[1]->text(), Q("Not currently installed"));
        EXPECT_TRUE(w->Check1[1]->isVisible());
        EXPECT_FALSE(QFile::exists(Folder() + Q("/Downloads/dmp100.exe")));
        EXPECT_FALSE(QFile::exists(Folder() + Q("/Downloads/vrdown.tmp")));
        EXPECT_EQ(w->st.transfer.abortText, Q(c.status));
    }
}

// A server that sends far more than the file it announced, or more than a download may hold for a file whose size
// it never gave: the transfer fails with its reason, nothing of it stays, and what the program holds stays flat
// while the server goes on sending (it would send 20 GB).
TEST_F(UpdaterWindow, AnAnswerLongerThanItsFileFailsAndMemoryStaysFlat) {
    struct Case {
        const char* what;
        QStringList rules;
        bool selfUpdate;  // the installer module of a self-update: fetched whatever its size
        const char* status;
        qint64 atLeast;   // what the transfer read before it failed
    };
    const char* longer = "Retrieval failed: the server sent more than the file's size";
    const std::vector<Case> cases = {
        {"a length beyond the file's", {Q("overlong files/cards.bin 20000000000")}, false, longer, 0},
        {"no length, going on past the announced size",
         {Q("size files/cards.bin 200000000"), Q("unannounced files/cards.bin 20000000000")}, false, longer,
         200000000},
        {"no size at all, going on past the limit",
         {Q("nolength installer"), Q("unannounced installer 20000000000")}, true,
         "Retrieval failed: the server sent more than a download may hold", 150000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(server.Root() + Q("/.rules"));
        // Leftovers of an earlier case could be reused or be mistaken for what this one leaves
        // behind, so both the packages and the installer module go.
        QDir(Folder() + Q("/Downloads")).removeRecursively();
        QFile::remove(Folder() + Q("/installer"));
        TwoAddOns();
        if (c.selfUpdate) {
            Rec own(Q("Update Manager"));
            own.type = Q("upd");
            own.build = 502;
            own.full = Q("upd.bin");
            server.Publish(Q("files/upd.bin"), "x");
            // Replaces the directory of the two add-ons with one that offers only a newer update
            // manager, build 502, so listing starts the self-update.
            PublishDirectory({own});
        }
        for (const QString& rule : c.rules) server.Rule(rule);
        boxes.clear();
        w = std::make_unique<OnUpd>();
        // Longer than the fixture's 150 ms, so that a pause in these large transfers doesn't end
        // them as too slow before their size does.
        w->st.transfer.chunkWaitMs = 1000;
        // Applies only when the server gives no size. The second case reads at least 200000000
        // bytes, more than this limit, because its file was announced with that size.
        w->st.transfer.unannouncedLimit = 150000000;
        // Has to start before List(), since the self-update case makes its whole transfer in
        // there.
        const fx::ResidentWatch memory;
        ASSERT_TRUE(memory.Ready());
        List();
        if (!c.selfUpdate) {
            Tick(1);
            PressMain("Retrieve");
            EXPECT_EQ(Status(), Q("Download(s) skipped.  Reselect items to download, or Exit."));
            EXPECT_FALSE(w->st.pkgs[1].ready);
        } else {
            EXPECT_TRUE(w->Ended());
            // The self-update ends the program without showing the list afresh, so here the reason
            // stays in the status label.
            EXPECT_EQ(Status(), Q(c.status));
        }
        EXPECT_EQ(w->st.transfer.abortText, Q(c.status));
        EXPECT_GE(w->st.transfer.received, c.atLeast);
        // 100 << 20 is 104857600 bytes, less than the 150000000 and 200000000 bytes read in the
        // last two cases. Holding an answer in memory as a whole would therefore break the limit.
        EXPECT_LT(memory.PeakGrowth(), 100 << 20)
            << "resident at the start " << memory.Start() / 1024 / 1024 << " MB, read "
            << w->st.transfer.received / 1024 / 1024 << " MB";
        EXPECT_FALSE(QFile::exists(Folder() + Q("/Downloads/vrdown.tmp")));
        EXPECT_FALSE(QFile::exists(Folder() + Q("/Downloads/dmp100.exe")));
        // The installer module is judged only in the self-update case, where it is the file whose
        // transfer failed.
        EXPECT_FALSE(QFile::exists(Folder() + Q("/installer")) && c.selfUpdate);
    }
}

// A cut transfer of the installer module leaves nothing under its name, and a part that an ended run left there
// is fetched again: the next Install starts the whole module.
TEST_F(UpdaterWindow, AnInterruptedInstallerIsFetchedAgain) {
    TwoAddOns();
    server.Rule(Q("drop installer 20"));
    List();
    Tick(2);
    PressMain("Retrieve");
    // The package itself arrived whole, so it stays ready although the installer module was cut
    // off.
    EXPECT_TRUE(w->st.pkgs[2].ready);
    EXPECT_FALSE(QFile::exists(Folder() + Q("/installer")));
    EXPECT_FALSE(QFile::exists(Folder() + Q("/Downloads/vrdown.tmp")));
    // What a run ended in the middle of the transfer leaves when the module is written under its own name.
    QFile::remove(server.Root() + Q("/.rules"));
    QFile part(Folder() + Q("/installer"));
    ASSERT_TRUE(part.open(QIODevice::WriteOnly));
    // Only the first 20 bytes, but under the final name. With the genuine signature copied next to
    // it, the part can be told from the whole module only by checking the content.
    part.write(kStandInInstaller.left(20));
    part.close();
    ASSERT_TRUE(QFile::copy(server.Root() + Q("/installer.sig"), Folder() + Q("/installer.sig")));
    w = std::make_unique<OnUpd>();
    server.ClearRequests();
    List();
    Tick(2);
    PressMain("Retrieve");
    // The log was cleared after the first run, so this request proves that the part wasn't taken
    // for a finished module.
    EXPECT_FALSE(server.Requests().filter(Q("GET installer")).isEmpty());
    EXPECT_EQ(ReadAll(Folder() + Q("/installer")), kStandInInstaller);
    PressMain("Install");
    EXPECT_TRUE(w->Ended());
    EXPECT_TRUE(boxes.isEmpty()) << Titles().join(Q(", ")).toStdString();
    EXPECT_TRUE(WaitUntil([&] { return QFile::exists(Folder() + Q("/installer-args")); }));
}

TEST_F(UpdaterWindow, StopEndsTheRetrievalAndSkipGoesOnWithTheNext) {
    TwoAddOns();
    server.Rule(Q("slow files/cards.bin 100"));
    List();
    Tick(1);
    Tick(2);
    // Skip while the card pack comes: the speech pack is fetched next.
    bool skipShown = false;
    QTimer press;
    press.setSingleShot(true);
    // Fires while PressMain is still inside the retrieval, which is why the timer is started
    // before the press. The progress window may not exist at that moment, hence the test of the
    // pointer.
    QObject::connect(&press, &QTimer::timeout, [&] {
        skipShown = w->progress && w->progress->cmddownskip->isVisible();
        if (w->progress) QTest::mouseClick(w->progress->cmddownskip, Qt::LeftButton);
    });
    press.start(250);
    PressMain("Retrieve");
    EXPECT_TRUE(skipShown);
    EXPECT_FALSE(w->st.pkgs[1].ready);
    EXPECT_TRUE(w->st.pkgs[2].ready);
    EXPECT_FALSE(QFile::exists(Folder() + Q("/Downloads/dmp100.exe")));
    EXPECT_EQ(w->CheckValue(1), 0);
    EXPECT_EQ(Status(), Q("Ready.  Press \"Install\" to continue."));
    // Stop on the only package: the retrieval ends with the list shown afresh.
    w = std::make_unique<OnUpd>();
    List();
    Tick(1);
    bool skipHidden = false;
    QTimer stop;
    stop.setSingleShot(true);
    QObject::connect(&stop, &QTimer::timeout, [&] {
        skipHidden = w->progress && !w->progress->cmddownskip->isVisible();
        if (w->progress) QTest::mouseClick(w->progress->cmddownstop, Qt::LeftButton);
    });
    stop.start(250);
    PressMain("Retrieve");
    EXPECT_TRUE(skipHidden);  // the last package has no Skip
    EXPECT_EQ(w->st.transfer.abortText, Q("User pressed \"Stop\" button"));
    EXPECT_FALSE(w->st.pkgs[1].ready);
    EXPECT_FALSE(QFile::exists(Folder() + Q("/Downloads/vrdown.tmp")));
    EXPECT_EQ(Status(), Q("Download(s) skipped.  Reselect items to download, or Exit."));
}

TEST_F(UpdaterWindow, AnInstallerNotSignedIsNeverStarted) {
    TwoAddOns();
    List();
    Tick(2);
    PressMain("Retrieve");
    ASSERT_EQ(w->cmdMain->text(), Q("Install"));
    // Swapped for another program after it was fetched.
    QFile::remove(Folder() + Q("/installer"));
    QFile planted(Folder() + Q("/installer"));
    ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
    // Leaves a file behind if it ever runs, so that a start can be seen from the outside.
    planted.write("#!/bin/sh\ntouch planted-ran\n");
    planted.close();
    // Without the execute permission the system itself would refuse to start it, and the test
    // would prove nothing about the signature check.
    planted.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    PressMain("Install");
    EXPECT_TRUE(w->Ended());
    EXPECT_EQ(Titles().size(), 1);
    EXPECT_FALSE(QFile::exists(Folder() + Q("/installer")));
    // A started program needs a moment to leave its mark, so its absence means something only
    // after a wait.
    SleepInEvents(300);
    EXPECT_FALSE(QFile::exists(Folder() + Q("/planted-ran")));
}

TEST_F(UpdaterWindow, SelfUpdateFetchesTheSignedUpdaterAndTheGameSwapsItIn) {
    Rec own(Q("Update Manager")), cards(Q("Deckmore Pack"));
    own.type = Q("upd");
    own.build = 502;
    own.full = Q("upd.bin");
    server.Publish(Q("files/upd.bin"), "x");
    server.Publish(Q("files/full.bin"), Bytes(2000, 'c'));
    server.Publish(Q("installer"), kStandInInstaller);
    const QByteArray fresh = "#!/bin/sh\necho new updater\n";
    server.Publish(Q("updater"), fresh);
    PublishDirectory({own, cards});
    answer = 1;  // Yes
    // The whole self-update happens within this press: the question, the transfers, the install
    // list and the start of the installer. There is no Retrieve or Install step.
    List();
    EXPECT_EQ(Titles(), QStringList{Q("Velmorand Games Online Update")});
    EXPECT_TRUE(w->Ended());
    // The list has the installer start the updater again with RERUNtv, where tv is the value
    // List() passed to Form_Load.
    EXPECT_EQ(QString::fromUtf8(ReadAll(Folder() + Q("/install.dat"))),
              Q("VRGRERUN,") + QCoreApplication::applicationDirPath() + Q("/updater, RERUNtv\r\nEND,END,\r\n"));
    ASSERT_TRUE(WaitUntil([&] { return QFile::exists(Folder() + Q("/installer-args")); }));
    // Here the installer gets an argument, while for packages it is started with none.
    EXPECT_EQ(ReadAll(Folder() + Q("/installer-args")), QByteArray("nup\n"));
    EXPECT_EQ(ReadAll(Folder() + Q("/newupd")), fresh);
    // The game puts the verified copy in place before it starts the update manager.
    CheckUpdaterIntegrity();
    EXPECT_FALSE(QFile::exists(Folder() + Q("/newupd")));
    EXPECT_FALSE(QFile::exists(Folder() + Q("/installer")));
    EXPECT_EQ(ReadAll(Folder() + Q("/updater")), fresh);
    // The copy in the data folder is now the one to be started, ahead of the one next to the
    // program.
    EXPECT_EQ(CompanionProgram(Q("updater")), Folder() + Q("/updater"));
}

TEST_F(UpdaterWindow, ANewUpdaterNotSignedIsRefusedAtEachStep) {
    Rec own(Q("Update Manager"));
    own.type = Q("upd");
    own.build = 502;
    server.Publish(Q("files/full.bin"), "x");
    server.Publish(Q("installer"), kStandInInstaller);
    server.Put(Q("updater"), "#!/bin/sh\necho planted\n");
    server.Sign(Q("updater"), Q("installer"));  // a signature, but of another file
    PublishDirectory({own});
    List();
    // The transfer fails the check: a message, no hand-over.
    EXPECT_TRUE(w->Ended());
    // The question and the failure message have the same title, so the text of the last box is
    // needed to tell them apart.
    EXPECT_EQ(Titles(), (QStringList{Q("Velmorand Games Online Update"), Q("Velmorand Games Online Update")}));
    EXPECT_TRUE(boxes.last().text.startsWith(Q("The new Update Manager could not be retrieved.")));
    EXPECT_FALSE(QFile::exists(Folder() + Q("/newupd")));
    EXPECT_FALSE(QFile::exists(Folder() + Q("/install.dat")));
    // A copy planted in the data folder is not put in place, and not started.
    QFile old(Folder() + Q("/updater"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // This older copy gets no signature. It must survive unchanged when the planted one is thrown
    // away, yet it must not be chosen as the program to start.
    old.write("old");
    old.close();
    QFile planted(Folder() + Q("/newupd"));
    ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
    planted.write("planted");
    planted.close();
    CheckUpdaterIntegrity();
    EXPECT_FALSE(QFile::exists(Folder() + Q("/newupd")));
    EXPECT_EQ(ReadAll(Folder() + Q("/updater")), QByteArray("old"));
    EXPECT_NE(CompanionProgram(Q("updater")), Folder() + Q("/updater"));
}

TEST_F(UpdaterWindow, DecliningTheSelfUpdateEndsTheProgram) {
    Rec own(Q("Update Manager"));
    own.type = Q("upd");
    own.build = 502;
    server.Publish(Q("files/full.bin"), "x");
    PublishDirectory({own});
    answer = 2;
    List();
    EXPECT_TRUE(w->Ended());
    EXPECT_FALSE(QFile::exists(Folder() + Q("/install.dat")));
}

TEST_F(UpdaterWindow, ARunningGameIsAskedToCloseByItsProcess) {
    TwoAddOns();
    Rec game(Q("Rev Orari"));
    game.type = Q("tv");
    game.full = Q("tv.bin");
    server.Publish(Q("files/tv.bin"), Bytes(1500, 't'));
    // Replaces the directory of the add-ons. What is still needed from TwoAddOns() is the
    // installer module.
    PublishDirectory({game});
    // A stand-in for the running game: holds the single-instance lock and ends on SIGTERM.
    fx::ChildProgram running;
    // With -o the sleep command doesn't inherit the lock, so flock alone holds it and is the
    // process to be found. Ending flock frees the lock at once, even if sleep runs on.
    ASSERT_TRUE(running.Start(Q("flock"), {Q("-o"), InstanceLockPath(), Q("sleep"), Q("60")}));
    // The process takes the lock some time after its start. Going on earlier could find no running
    // game and no message.
    ASSERT_TRUE(running.WaitFor("the lock taken", [&] { return RunningGameProcess(Q("tv")) == running.Pid(); }));
    List();
    Tick(3);
    PressMain("Retrieve");
    PressMain("Install");
    ASSERT_GE(boxes.size(), 1);
    EXPECT_EQ(boxes[0].title, Q("Must Close Running Programs"));
    EXPECT_EQ(boxes[0].text, Q("The following program(s) must be closed now:\r\n\r\n     Rev Orari\r\n\r\n"
                               "You may close them yourself before pressing \"OK\",\r\n"
                               "otherwise they will be closed automatically."));
    EXPECT_TRUE(running.WaitForEnd());
    EXPECT_EQ(running.Process().exitStatus(), QProcess::CrashExit);  // ended by the signal
    EXPECT_EQ(RunningGameProcess(Q("tv")), 0);
    EXPECT_TRUE(w->Ended());
    EXPECT_TRUE(QString::fromUtf8(ReadAll(Folder() + Q("/install.dat"))).startsWith(Q("Rev Orari,")));
}

TEST_F(UpdaterWindow, ALostConnectionDuringATransferIsReported) {
    TwoAddOns();
    server.Rule(Q("slow files/cards.bin 200"));
    List();
    Tick(1);
    // Read by the probe through a reference, so the timer can cut the connection in the middle of
    // the transfer. The slow rule keeps the card pack on its way at that point.
    bool online = true;
    SetConnectedProbe([&online] { return online; });
    QTimer unplug;
    unplug.setSingleShot(true);
    QObject::connect(&unplug, &QTimer::timeout, [&online] { online = false; });
    unplug.start(300);
    PressMain("Retrieve");
    EXPECT_EQ(w->st.transfer.abortText, Q("Connection lost"));
    EXPECT_FALSE(w->st.pkgs[1].ready);
    EXPECT_FALSE(QFile::exists(Folder() + Q("/Downloads/dmp100.exe")));
    EXPECT_FALSE(QFile::exists(Folder() + Q("/Downloads/vrdown.tmp")));
    EXPECT_EQ(Status(), Q("Download(s) skipped.  Reselect items to download, or Exit."));
}

// Help opens the update manager's own page in the help window, and says so when the pages are not installed.
TEST_F(UpdaterWindow, HelpOpensTheUpdateManagersPage) {
    // Help is pressed before "Start", so it has to work without a directory having been fetched.
    ASSERT_TRUE(w->Form_Load(Q("tv")));
    w->show();
    QTest::mouseClick(w->cmdHelp, Qt::LeftButton);
    HelpWindow* help = CurrentHelpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->CurrentPage(), Q("Online_Update.htm"));
    EXPECT_TRUE(help->browser->toPlainText().contains(Q("Check For Updates")));
    // A message would mean that the help pages weren't found, so this test needs them installed.
    EXPECT_TRUE(boxes.isEmpty());
    help->close();
}
