// The downloader against a real HTTP server on 127.0.0.1: the user guide fetched, checked and opened; a name
// outside its list, a file the server lacks, a tampered file, a cancel, and servers that send more than the file.
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include <memory>

#include "retriever/retriever.h"
#include "shell/fonter.h"
#include "shell/general.h"
#include "shell/message.h"
#include "support/httpserver.h"
#include "support/residentmemory.h"

namespace {
QString Q(const char* s) { return QString::fromUtf8(s); }

// Takes the desktop's "open this file" requests.
class Opener : public QObject {
    Q_OBJECT
public:
    // Opening a guide lands here and not in a viewer, so an empty list means the program asked for
    // nothing to be opened.
    QList<QUrl> opened;
public slots:
    void Open(const QUrl& url) { opened << url; }
};

QByteArray Guide() {
    // The text is built from 9 bytes plus blocks of 16 until it reaches 20000: 1250 blocks, 20009
    // bytes in all. The content is the same on every call, so tests can compare a fetched file
    // with a new copy.
    QByteArray b("%PDF-1.4\n");
    while (b.size() < 20000) b += "guide page text ";
    return b;
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    // A file that cannot be opened gives an empty array, so a comparison with the guide fails for
    // a missing file without a separate check.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

// Each test gets its own server, a form that has not been loaded yet, and records of the files
// opened and boxes shown. A test first publishes files and sets rules on the server, then calls
// Run and looks at what is left on disk.
class Retriever : public ::testing::Test {
protected:
    LocalHttpServer server;
    Opener opener;
    std::unique_ptr<RetrieverForm> w;
    QList<MessageRequest> boxes;

    void SetUp() override {
        ASSERT_TRUE(server.Running());
        server.UseAsDownloadArea();
        SetConnectedProbe([] { return true; });
        // Qt calls the handler by the name of its slot, so "Open" must match the method in Opener.
        // The registration has to be removed before opener is destroyed, which TearDown does.
        QDesktopServices::setUrlHandler(Q("file"), &opener, "Open");
        SetMessageResponder([this](const MessageRequest& r) {
            boxes << r;
            return 1;
        });
        w = std::make_unique<RetrieverForm>();
        // The short wait belongs to this form only. A test that makes a new form gets the
        // program's own value unless it sets this again.
        w->st.chunkWaitMs = 150;
    }
    void TearDown() override {
        // The form goes first, while the server, the handler and the probe it may still use are in
        // place.
        w.reset();
        QDesktopServices::unsetUrlHandler(Q("file"));
        SetConnectedProbe({});
    }
    QString Target() const { return DataFolder() + Q("/tavoline.pdf"); }
    void Run(const char* commandLine) {
        // A failed assertion here leaves only Run, not the calling test, whose own checks then
        // fail.
        ASSERT_TRUE(w->Form_Load(Q(commandLine)));
        w->show();
        QElapsedTimer clock;
        // The loop stops when the program has ended, when the button reads "OK" because a failure
        // is waiting to be acknowledged, or after 15 seconds. SleepInEvents keeps the transfer and
        // the timers running meanwhile. A timeout is not reported here; the caller's check of
        // Ended() shows it.
        clock.start();
        while (!w->Ended() && w->Cancel->text() != Q("OK") && clock.elapsed() < 15000) SleepInEvents(20);
    }
};

TEST_F(Retriever, FetchesTheGuideAndOpensItOnlyWhenAsked) {
    server.Publish(Q("tavoline.pdf"), Guide());
    Run("+tavoline.pdf");
    EXPECT_TRUE(w->Ended());
    EXPECT_EQ(ReadAll(Target()), Guide());
    EXPECT_FALSE(QFile::exists(DataFolder() + Q("/vrretrve.tmp")));
    EXPECT_EQ(opener.opened, QList<QUrl>{QUrl::fromLocalFile(Target())});
    EXPECT_TRUE(boxes.isEmpty());
    // Without "+": fetched again, not opened.
    QFile::remove(Target());
    // File and record are both cleared, so the second half cannot pass on what the first half left
    // behind.
    opener.opened.clear();
    w = std::make_unique<RetrieverForm>();
    Run("tavoline.pdf");
    EXPECT_EQ(ReadAll(Target()), Guide());
    EXPECT_TRUE(opener.opened.isEmpty());
}

TEST_F(Retriever, RefusesNamesOutsideItsList) {
    server.Publish(Q("tavoline.pdf"), Guide());
    // The names try a path upwards, an absolute path, a query, another file, other letter case, a
    // trailing blank and nothing at all. The last three that carry text differ from the listed
    // name only slightly or not in kind, so the match has to be exact.
    for (const char* name : {"+../../.bashrc", "+/etc/passwd", "+tavoline.pdf?x", "+evil.desktop", "+TAVOLINE.PDF",
                             "+tavoline.pdf ", ""}) {
        SCOPED_TRACE(name);
        boxes.clear();
        w = std::make_unique<RetrieverForm>();
        EXPECT_FALSE(w->Form_Load(Q(name)));
        EXPECT_TRUE(w->Ended());
        ASSERT_EQ(boxes.size(), 1);
        // The first character of an empty C string is its terminator, so this picks out the case
        // without any name, the one whose message is checked.
        if (*name == 0) {
            EXPECT_EQ(boxes[0].text, Q("Missing filename argument."));
        }
    }
    // The guide was published, so a request would have been answered; the empty list shows that
    // the names were turned down before anything was sent.
    EXPECT_TRUE(server.Requests().isEmpty());
    EXPECT_TRUE(opener.opened.isEmpty());
}

TEST_F(Retriever, AFileTheServerLacksShowsTheFailureUntilOK) {
    Run("+tavoline.pdf");
    // Nothing was published, and Run came back because the button turned to "OK". The window must
    // stay until it is pressed, unlike after a stall or a bad signature, where the program ends by
    // itself.
    ASSERT_FALSE(w->Ended());
    EXPECT_EQ(w->recmess->text(), Q("UNABLE TO RETRIEVE FILE AT THIS TIME."));
    EXPECT_EQ(w->Statuslab->text(), Q("PLEASE TRY AGAIN LATER."));
    EXPECT_EQ(w->Cancel->text(), Q("OK"));
    EXPECT_FALSE(w->Label4->isVisible());
    QTest::mouseClick(w->Cancel, Qt::LeftButton);
    EXPECT_TRUE(w->Ended());
    EXPECT_FALSE(QFile::exists(Target()));
}

TEST_F(Retriever, AGuideNotSignedByTheMakerIsNeitherKeptNorOpened) {
    // An older guide stays in place: only a whole, signed file replaces it.
    QFile old(Target());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old guide");
    old.close();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Publishing again at the start of each round undoes the change of the round before, so
        // round 1 differs from a good guide in its signature alone.
        server.Publish(Q("tavoline.pdf"), Guide());
        // Round 0 changes the content after it was published; round 1 leaves the content whole but
        // signs it as "installer", so a valid signature of the wrong kind must be refused too.
        if (round == 0) server.Put(Q("tavoline.pdf"), Guide() + "<script>");
        else server.Sign(Q("tavoline.pdf"), Q("installer"));
        w = std::make_unique<RetrieverForm>();
        Run("+tavoline.pdf");
        EXPECT_TRUE(w->Ended());
        // The old text shows that the download was kept apart from the target until it had passed
        // the check.
        EXPECT_EQ(ReadAll(Target()), QByteArray("old guide"));
        EXPECT_FALSE(QFile::exists(DataFolder() + Q("/vrretrve.tmp")));
        EXPECT_TRUE(opener.opened.isEmpty());
    }
}

TEST_F(Retriever, TheCloseBoxDuringATransferActsAsCancel) {
    server.Publish(Q("tavoline.pdf"), Guide());
    // The slow rule keeps the transfer going long enough for the timer at 400 ms to find it still
    // running.
    server.Rule(Q("slow tavoline.pdf 60"));
    QTimer close;
    // A second shot would come after the end and overwrite stayed with false.
    close.setSingleShot(true);
    bool stayed = false;
    QObject::connect(&close, &QTimer::timeout, [&] {
        w->close();
        // This has to be looked at inside the handler: close() must leave the form open with the
        // cancel under way, and by the time Run returns the form has ended. If the timer never
        // fired, stayed is still false and the test fails.
        stayed = !w->Ended() && w->Statuslab->text() == Q("Cancelled - Please Wait...");
    });
    close.start(400);
    Run("+tavoline.pdf");
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(w->Ended());
    EXPECT_FALSE(QFile::exists(Target()));
    EXPECT_FALSE(QFile::exists(DataFolder() + Q("/vrretrve.tmp")));
    EXPECT_TRUE(opener.opened.isEmpty());
}

// A stalled and a cut transfer end the program without a file.
TEST_F(Retriever, AStallOrACutEndsTheProgramWithoutAFile) {
    for (const char* rule : {"stall tavoline.pdf 5000", "drop tavoline.pdf 5000"}) {
        SCOPED_TRACE(rule);
        // The rules collect in a file in the server's folder; without removing it, the first
        // case's rule would still apply in the second.
        QFile::remove(server.Root() + Q("/.rules"));
        server.Publish(Q("tavoline.pdf"), Guide());
        server.Rule(Q(rule));
        w = std::make_unique<RetrieverForm>();
        // The new form does not have SetUp's short wait, and the stalled case ends only when the
        // wait for data runs out.
        w->st.chunkWaitMs = 150;
        Run("+tavoline.pdf");
        EXPECT_TRUE(w->Ended());
        EXPECT_FALSE(QFile::exists(Target()));
        EXPECT_FALSE(QFile::exists(DataFolder() + Q("/vrretrve.tmp")));
        EXPECT_TRUE(opener.opened.isEmpty());
    }
}

// A server that sends far more than the file it announced: the retrieval is abandoned and ends the program, no
// file and no temporary stay, and what the program holds stays flat while the server goes on (it would send
// 20 GB).
TEST_F(Retriever, AnAnswerLongerThanItsFileEndsWithoutAFileAndMemoryStaysFlat) {
    struct Case {
        const char* what;
        QStringList rules;
        // In the second case this equals the announced size of 200000000 bytes, which proves that
        // the transfer ran up to the limit. The first case may be refused on its length alone, so
        // it asks for nothing.
        qint64 atLeast;  // what the transfer read before it ended
    };
    const std::vector<Case> cases = {
        {"a length beyond the file's", {Q("overlong tavoline.pdf 20000000000")}, 0},
        {"no length, going on past the announced size",
         {Q("size tavoline.pdf 200000000"), Q("unannounced tavoline.pdf 20000000000")}, 200000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(server.Root() + Q("/.rules"));
        server.Publish(Q("tavoline.pdf"), Guide());
        for (const QString& rule : c.rules) server.Rule(rule);
        w = std::make_unique<RetrieverForm>();
        w->st.chunkWaitMs = 1000;
        // The watch starts before the transfer, so the growth it reports is measured from here.
        const fx::ResidentWatch memory;
        ASSERT_TRUE(memory.Ready());
        Run("+tavoline.pdf");
        EXPECT_TRUE(w->Ended());
        EXPECT_GE(w->st.received, c.atLeast);
        // The limit is 104857600 bytes, about half of the 200000000 read in the second case, so a
        // program that collected the answer in memory would go over it.
        EXPECT_LT(memory.PeakGrowth(), 100 << 20)
            << "resident at the start " << memory.Start() / 1024 / 1024 << " MB, read "
            << w->st.received / 1024 / 1024 << " MB";
        EXPECT_FALSE(QFile::exists(Target()));
        EXPECT_FALSE(QFile::exists(DataFolder() + Q("/vrretrve.tmp")));
        // The signature has a temporary file of its own, which must go as well.
        EXPECT_FALSE(QFile::exists(DataFolder() + Q("/vrretrve.tmp.sig")));
        EXPECT_TRUE(opener.opened.isEmpty());
        EXPECT_TRUE(boxes.isEmpty());
    }
}

#include "retriever_test.moc"

// Each text the window shows fits its line in the desktop's fonts, the time line among them.
TEST_F(Retriever, EveryTextFitsItsLine) {
    // The substitutions come before the form is built, so that its labels are measured in the
    // fonts the user will see.
    InstallFontSubstitutions();
    RetrieverForm form;
    struct Line {
        QLabel* label;
        QString text;
    };
    // The lines pair a label with the texts it has to hold, with large figures such as 99999 *
    // 1024 bytes among them, because more digits need more room. A new text for one of these
    // labels belongs in this list.
    const Line lines[] = {{form.Statuslab, TimesText(754, 0.37)},
                          {form.Statuslab, TimesText(600, 0.1)},
                          {form.Statuslab, Q("Cancelled - Please Wait...")},
                          {form.Statuslab, Q("PLEASE TRY AGAIN LATER.")},
                          {form.recmess, ReceivedText(0.99, 99999 * 1024)},
                          {form.recmess, Q("UNABLE TO RETRIEVE FILE AT THIS TIME.")}};
    for (const Line& l : lines) {
        l.label->setText(l.text);
        // The size hint is the width the text needs in the current font; if it is greater than the
        // label, the end of the line would be cut off.
        EXPECT_LE(l.label->sizeHint().width(), l.label->width()) << l.text.toStdString();
        EXPECT_LE(l.label->geometry().right(), form.width()) << l.text.toStdString();
    }
    // TAVOLINE_TEST_SHOTS=folder saves the window with the time line shown (under Xvfb with QT_QPA_PLATFORM=xcb).
    if (const QString shots = qEnvironmentVariable("TAVOLINE_TEST_SHOTS"); !shots.isEmpty()) {
        form.recmess->setText(ReceivedText(0.37, 4096 * 1024));
        form.Statuslab->setText(TimesText(754, 0.37));
        form.show();
        // The wait lets the window be laid out and painted before it is grabbed.
        QTest::qWait(200);
        form.grab().save(shots + Q("/retriever.png"));
    }
    // The bar and the button stay in the middle.
    EXPECT_NEAR(form.Label4->geometry().center().x(), form.width() / 2, 5);
    // Five pixels are allowed to either side, which takes up rounding in the halved width and the
    // centre.
    EXPECT_NEAR(form.Cancel->geometry().center().x(), form.width() / 2, 5);
}
