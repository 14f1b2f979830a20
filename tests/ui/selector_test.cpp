// The file selector over the real main window and the preferences window: folders and files by pattern, the
// selection, typed paths, the locked preferences buttons, the picture preview and panning a custom card back.
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>

#include "configfixture.h"
#include "prefs/dialog/selector.h"
#include "table/cards/cardbackstate.h"
#include "table/layoutstate.h"

namespace {

// Each test gets its own temporary folder of small files and drives a real selector form over it.
// Run opens the form through GetFileSpec and hands it to the test's body; Items, Press and
// Highlighted read and click its two lists by their visible text. What the body does to the form
// then shows in the path Run returns.
class SelectorTest : public ConfigWindowTest {
protected:
    void SetUp() override {
        ConfigWindowTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        // The names differ in case and extension and one lies in a subfolder, so a listing shows
        // both whether the pattern is matched by case and whether folders are followed.
        for (const char* name : {"a.wav", "B.wav", "c.WAV", "d.txt", "sub/e.wav"}) Touch(name);
    }
    void Touch(const QString& name) {
        const QString path = dir.filePath(name);
        // Opening a QFile for writing does not create missing folders, so "sub/e.wav" would fail
        // without this.
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        // A failed ASSERT leaves only Touch; the calling test goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("RIFF");
    }
    // Runs the selector through GetFileSpec with the body on its form.
    QString Run(const QString& title, const QString& pattern, const QString& current,
                const std::function<void(SelectorForm&)>& body) {
        // The cast is unchecked, so body may only run while the dialog being opened is the
        // selector.
        SetModalResponder([&](QDialog& d) { body(static_cast<SelectorForm&>(d)); });
        const QString result = GetFileSpec(title, pattern, current);
        // The responder above refers to body, which may be gone once Run returns, so it is
        // replaced here.
        SetModalResponder([](QDialog&) {});
        return result;
    }
    static QStringList Items(QListWidget* l) {
        QStringList out;
        for (int i = 0; i < l->count(); ++i) out.append(l->item(i)->text().trimmed());
        return out;
    }
    static void Press(QListWidget* l, const QString& text) {
        for (int i = 0; i < l->count(); ++i) {
            // The text is compared by exact case and the first match is clicked.
            if (l->item(i)->text().trimmed() != text) continue;
            // visualItemRect is relative to the viewport. For an entry scrolled out of view its
            // centre would lie outside, and the click would miss.
            l->scrollToItem(l->item(i));
            QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::NoModifier, l->visualItemRect(l->item(i)).center());
            return;
        }
        // Records a failure without stopping the test, so the checks after a missed press still
        // run.
        ADD_FAILURE() << "no entry " << text.toStdString();
    }
    // With no current entry this is an empty string, which tests compare with QString() to mean
    // that nothing is highlighted.
    static QString Highlighted(QListWidget* l) { return l->currentItem() ? l->currentItem()->text().trimmed() : QString(); }
    QTemporaryDir dir;
    const QString sounds = QStringLiteral("Sounds (*.wav) | *.wav");
};

}  // namespace

TEST_F(SelectorTest, ListsTheFoldersAndTheFilesOfThePatternInTheirExactCase) {
    const QString a = dir.filePath(QStringLiteral("a.wav"));
    const QString result = Run(Q("Sound Effect"), sounds, a, [&](SelectorForm& s) {
        EXPECT_EQ(s.windowTitle(), Q("Sound Effect File Selector"));
        // The expected order ignores case: by character code "B.wav" would come before "a.wav".
        EXPECT_EQ(Items(s.filList), (QStringList{Q("a.wav"), Q("B.wav")}));  // not c.WAV, not d.txt
        EXPECT_TRUE(Items(s.dirList).contains(Q("sub")));
        EXPECT_EQ(Highlighted(s.filList), Q("a.wav"));
        EXPECT_TRUE(s.Frame2->isVisibleTo(&s));
        EXPECT_FALSE(s.Picture1->isVisibleTo(&s));
        s.Check1->setChecked(false);
        Press(s.filList, Q("B.wav"));
        EXPECT_EQ(s.Label2->text(), dir.filePath(Q("B.wav")));
        EXPECT_EQ(s.cmdPlay->text(), Q("Play"));
        // One click opens a folder, whose first file is then the selection.
        Press(s.dirList, Q("sub"));
        EXPECT_EQ(Items(s.filList), QStringList{Q("e.wav")});
        EXPECT_EQ(s.Label2->text(), dir.filePath(Q("sub/e.wav")));
        ClickOn(s.cmdExit);
    });
    EXPECT_EQ(result, dir.filePath(Q("sub/e.wav")));
    EXPECT_TRUE(UnhandledErrors().empty());
}

TEST_F(SelectorTest, CancelAndEscapeGiveBackExactlyWhatWasPassedIn) {
    // Neither the file nor its folder exists, so the selector has no folder to open from this
    // path.
    const QString missing = dir.filePath(Q("gone/none.wav"));
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(dir.path());  // the lists start at the program's current folder
    for (const QString& current : {Q("[none]"), QString(), missing, dir.filePath(Q("A.WAV"))}) {
        const QString result = Run(Q("Sound Effect"), sounds, current, [&](SelectorForm& s) {
            EXPECT_EQ(s.folder, QDir::currentPath()) << current.toStdString();
            // A name that is not there in its case is still looked for in the list, whatever its case.
            EXPECT_EQ(Highlighted(s.filList), current.endsWith(Q("A.WAV")) ? Q("a.wav") : QString());
            // Moves the selection away from what was passed in; otherwise an Escape that wrongly
            // returned the selection could go unnoticed.
            Press(s.filList, Q("B.wav"));
            EXPECT_EQ(s.Label2->text(), dir.filePath(Q("B.wav")));
            QTest::keyClick(&s, Qt::Key_Escape);
        });
        EXPECT_EQ(result, current);
    }
    // The current folder belongs to the whole process and the temporary one is deleted with the
    // fixture, so later tests need the old one back.
    QDir::setCurrent(cwd);
    // A selection that exists: the lists move to its folder.
    Touch(Q("sub/Upper.wav"));
    Run(Q("Sound Effect"), sounds, dir.filePath(Q("sub/Upper.wav")), [&](SelectorForm& s) {
        EXPECT_EQ(s.folder, dir.filePath(Q("sub")));
        EXPECT_EQ(Highlighted(s.filList), Q("Upper.wav"));
    });
}

TEST_F(SelectorTest, ATypedPathThatIsMissingOrUnreadableIsRefusedWithAMessage) {
    const QString locked = dir.filePath(Q("locked.wav"));
    Touch(Q("locked.wav"));
    QFile::setPermissions(locked, QFileDevice::WriteOwner);
    // Asked of the file system instead of assumed, because removing the read permission has no
    // effect for root; the second refusal is only expected when this is true.
    const bool unreadable = !QFileInfo(locked).isReadable();  // root reads every file
    const QString result = Run(Q("Sound Effect"), sounds, Q("[none]"), [&](SelectorForm& s) {
        s.Label2->clear();
        QTest::keyClicks(s.Label2, dir.filePath(Q("nothing.wav")));
        QTest::keyClick(s.Label2, Qt::Key_Return);
        // The size is asserted before boxes[0] is read. On failure this leaves only the lambda,
        // and Run still returns.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(boxes[0].text.contains(Q("does not exist")));
        EXPECT_TRUE(s.isVisible());
        if (unreadable) {
            s.Label2->clear();
            QTest::keyClicks(s.Label2, locked);
            // The unreadable path is confirmed with the button, the missing one with Return, so
            // both ways of accepting are seen to refuse.
            ClickOn(s.cmdExit);
            ASSERT_EQ(boxes.size(), 2u);
            EXPECT_TRUE(boxes[1].text.contains(Q("cannot be read")));
        }
        // A folder typed opens in the lists.
        s.Label2->clear();
        QTest::keyClicks(s.Label2, dir.filePath(Q("sub")));
        QTest::keyClick(s.Label2, Qt::Key_Return);
        EXPECT_EQ(s.folder, dir.filePath(Q("sub")));
        EXPECT_EQ(Items(s.filList), QStringList{Q("e.wav")});
        // An existing file typed is taken.
        s.Label2->clear();
        QTest::keyClicks(s.Label2, dir.filePath(Q("a.wav")));
        QTest::keyClick(s.Label2, Qt::Key_Return);
    });
    EXPECT_EQ(result, dir.filePath(Q("a.wav")));
    EXPECT_TRUE(UnhandledErrors().empty());
}

TEST_F(SelectorTest, ThePreferencesButtonsAreLockedWhileItIsOpenAndApplyComesBackAsItWas) {
    Open([&](ConfigDialog& d) {
        // Both states are needed: with Apply disabled beforehand, simply enabling every button on
        // return would be wrong, and with it enabled, leaving it locked would be.
        for (bool armed : {false, true}) {
            d.cmdApply->setEnabled(armed);
            Run(Q("Sound Effect"), sounds, Q("[none]"), [&](SelectorForm&) {
                for (QWidget* w : {static_cast<QWidget*>(d.Command3), static_cast<QWidget*>(d.cmdOK),
                                   static_cast<QWidget*>(d.cmdCancel), static_cast<QWidget*>(d.cmdApply),
                                   static_cast<QWidget*>(d.optnum[0])})
                    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
            });
            EXPECT_TRUE(d.cmdOK->isEnabled());
            EXPECT_TRUE(d.cmdCancel->isEnabled());
            EXPECT_TRUE(d.Command3->isEnabled());
            EXPECT_TRUE(d.optnum[0]->isEnabled());
            EXPECT_EQ(d.cmdApply->isEnabled(), armed);
        }
    });
}

TEST_F(SelectorTest, ACustomBackIsPannedByDraggingAndCancelPutsTheCropBack) {
    const QString own = ProgramFolder() + Q("/CardBack/Lirabel.png");
    ASSERT_TRUE(QFileInfo::exists(own));
    prefs.CardFrame = false;
    // A start away from zero lets the crop move either way and makes the value Cancel must restore
    // distinguishable from a reset.
    prefs.BackOffX = 10;
    prefs.BackOffY = 0;
    const QString pictures = Q("Bitmaps(*.jpg;*.png;*.bmp)| *.jpg;*.png;*.bmp");
    auto drag = [](PictureBox* p, int from, int to) {
        QTest::mousePress(p, Qt::LeftButton, Qt::NoModifier, QPoint(from, 40));
        // Built by hand to state the held button: a move has NoButton as its cause and carries the
        // pressed one in the buttons mask.
        QMouseEvent move(QEvent::MouseMove, QPointF(to, 40), p->mapToGlobal(QPointF(to, 40)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        // sendEvent delivers before it returns, so the move is handled before the release.
        QApplication::sendEvent(p, &move);
        QTest::mouseRelease(p, Qt::LeftButton, Qt::NoModifier, QPoint(to, 40));
    };
    QImage before, after;
    Run(Q("Custom Card Back"), pictures, own, [&](SelectorForm& s) {
        EXPECT_TRUE(s.Picture1->isVisibleTo(&s));
        EXPECT_FALSE(s.Frame2->isVisibleTo(&s));
        EXPECT_EQ(s.Label3->text(), Q("(Horiz. Adjust)"));  // the picture is wider than a card
        EXPECT_EQ(s.Picture1->size(), QSize(72, 96));
        EXPECT_EQ(Highlighted(s.filList), Q("Lirabel.png"));
        ASSERT_GT(cardBack.BackOffMaxX, 20);
        EXPECT_EQ(cardBack.BackOffMaxY, 0);
        // A deep copy, so later repainting of the preview cannot change it.
        before = s.Picture1->Image().copy();
        // Dragging right moves the crop left, by the picture's pixels per card pixel.
        drag(s.Picture1, 30, 34);
        // Four pixels to the right from offset 10: a BackScale of 2 leaves 2, while 3 would give
        // -2 and stops at 0.
        EXPECT_EQ(prefs.BackOffX, std::max(0, 10 - 4 * cardBack.BackScale));
        drag(s.Picture1, 10, 70);
        EXPECT_EQ(prefs.BackOffX, 0);
        drag(s.Picture1, 70, 0);
        // Seventy pixels to the left from 0, stopped at the largest offset: with a BackScale of 2
        // that is 140 or BackOffMaxX, whichever is smaller.
        EXPECT_EQ(prefs.BackOffX, std::min(cardBack.BackOffMaxX, 70 * cardBack.BackScale));
        after = s.Picture1->Image().copy();
        // Along the other axis nothing moves; the right button does nothing.
        EXPECT_EQ(prefs.BackOffY, 0);
        const int x = prefs.BackOffX;
        QTest::mousePress(s.Picture1, Qt::RightButton, Qt::NoModifier, QPoint(60, 40));
        QMouseEvent move(QEvent::MouseMove, QPointF(0, 40), s.Picture1->mapToGlobal(QPointF(0, 40)), Qt::NoButton,
                         Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(s.Picture1, &move);
        QTest::mouseRelease(s.Picture1, Qt::RightButton, Qt::NoModifier, QPoint(0, 40));
        EXPECT_EQ(prefs.BackOffX, x);
        ClickOn(s.cmdCancel);
    });
    EXPECT_NE(before, after);  // the preview followed the crop
    EXPECT_EQ(prefs.BackOffX, 10);
    // OK keeps the crop; pressing a picture starts it at the origin.
    Run(Q("Custom Card Back"), pictures, own, [&](SelectorForm& s) {
        drag(s.Picture1, 70, 50);
        // Twenty pixels to the left add to the 10 that Cancel restored, and the limit was asserted
        // to be above 20, so the offset grows even if it is capped.
        EXPECT_GT(prefs.BackOffX, 10);
        Press(s.filList, Q("Lirabel.png"));
        EXPECT_EQ(prefs.BackOffX, 0);
        drag(s.Picture1, 70, 60);
        ClickOn(s.cmdExit);
    });
    // Counted from the origin the press had set, not from the earlier drag: ten pixels to the left
    // give 20 at a BackScale of 2.
    EXPECT_EQ(prefs.BackOffX, 10 * cardBack.BackScale);
    // A table picture is previewed at its own scale and cannot be dragged.
    prefs.BackOffX = 3;
    // The pattern and the picture are those of the card back runs; the title is what differs in
    // the call.
    Run(Q("Table Effect"), pictures, own, [&](SelectorForm& s) {
        EXPECT_EQ(s.Label3->text(), QString());
        drag(s.Picture1, 70, 0);
        // The 3 would change if the drag panned the picture and also if the offset were reset to
        // 0.
        EXPECT_EQ(prefs.BackOffX, 3);
        ClickOn(s.cmdCancel);
    });
    EXPECT_EQ(prefs.BackOffX, 3);
    EXPECT_TRUE(UnhandledErrors().empty());
}
