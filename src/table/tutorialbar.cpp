/*
 * Opens, lays out, fills and closes the tutorial band under the status bar. TryTutorialUnderbar
 * decides whether the band fits, sets autoPlay.TutorialBarState and enlarges the window;
 * CloseTutorialBar undoes this. A state above 0 means the band is in use, and the painting and
 * layout functions do nothing otherwise. The band itself is drawn on the surface, while its
 * labels, line and buttons are widgets placed over it.
 */
#include "table/tutorialbar.h"

#include <QCursor>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>

#include "game/ai/autoplaystate.h"
#include "platform/errors.h"
#include "platform/metrics.h"
#include "platform/picturebox.h"
#include "shell/busygate.h"
#include "shell/selectors.h"
#include "table/layout.h"
#include "table/tablesurface.h"

namespace {

constexpr int tpp = 15;  // twips a pixel

// Without the automatic fill the label would not draw its Window colour, and the surface would
// show through.
void Paint(QLabel& label, const QColor& background, const QColor& text) {
    QPalette p = label.palette();
    p.setColor(QPalette::Window, background);
    p.setColor(QPalette::WindowText, text);
    label.setPalette(p);
    label.setAutoFillBackground(true);
}

// Unpacks 0xRRGGBB: 0x000080 gives red 0, green 0, blue 128.
QColor Rgb(unsigned colour) { return QColor((colour >> 16) & 0xff, (colour >> 8) & 0xff, colour & 0xff); }

}  // namespace

void ShowUnderbarArea(bool visible) {
    Guard(
        "Autoplay:ShowUnderbarArea",
        [&] {
            TableSurface* f = TableBoxes();
            if (!f) return;
            f->Label1[0]->setVisible(visible);
            f->Label1[1]->setVisible(visible);
            for (QPushButton* b : f->Command1) b->setVisible(visible);
            f->Line1->setVisible(visible);
        },
        visible);
}

void PaintTutorialBand() {
    Guard("Autoplay:PaintTutorialBand", [] {
        TableSurface* f = TableBoxes();
        if (!f || autoPlay.TutorialBarState <= 0) return;
        const PictureBox& bar = *f->picStatusBar;
        const int top = bar.y() + bar.height();
        f->Surface->Box(0, top, f->Surface->width(), top + kTutorialBarHeight, f->picTip->BackColor, true);
        f->Surface->Refresh();
    });
}

void LayOutTutorialBar() {
    Guard("Autoplay:LayOutTutorialBar", [] {
        TableSurface* f = TableBoxes();
        if (!f || autoPlay.TutorialBarState <= 0) return;
        const PictureBox& bar = *f->picStatusBar;
        const int top = bar.y() + bar.height();
        PaintTutorialBand();
        QPushButton* help = f->Command1[0];
        QPushButton* stop = f->Command1[1];
        QPushButton* next = f->Command1[2];
        // Sizes come first, because the buttons are placed from right to left and each position
        // depends on the widths already set.
        for (QPushButton* b : f->Command1) b->resize(b->sizeHint());
        next->move(bar.width() - next->width() - 4, top + kTutorialBarHeight - next->height() - 4);
        stop->move(next->x() - stop->width() - 6, next->y());
        help->move(stop->x() - help->width() - 6, next->y());

        QFont font = bar.font();
        font.setBold(false);
        QLabel& left = *f->Label1[0];
        QLabel& right = *f->Label1[1];
        const QColor band = f->picTip->BackColor;
        left.setFont(font);
        left.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // With a status bar 800 wide the left label is (800 - 32) / 2 = 384 wide and ends at 388.
        // The right one then starts at 4 + 384 + 12 = 400, and the dividing line stands at 395 in
        // the gap.
        left.setGeometry(4, top + 4, (bar.width() - 32) / 2, 90);
        // The palette is replaced only when the band's colour differs, and the present text colour
        // is passed back in, so a colour set by SetTutorialPanel survives a new layout.
        if (left.palette().color(QPalette::Window) != band) Paint(left, band, left.palette().color(QPalette::WindowText));
        font.setItalic(true);
        right.setFont(font);
        right.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // The height leaves out the button row: with a button 24 high it is 100 - 26 = 74.
        right.setGeometry(left.x() + left.width() + 12, top + 4, left.width(),
                          kTutorialBarHeight - static_cast<int>(1.1 * help->height()));
        if (right.palette().color(QPalette::Window) != band)
            Paint(right, band, right.palette().color(QPalette::WindowText));
        f->Line1->setGeometry(right.x() - 4 - 1, top, 3, kTutorialBarHeight);
        // raise() puts each widget above the ones before it, so the buttons end on top of the
        // labels.
        for (QWidget* w : {static_cast<QWidget*>(&left), static_cast<QWidget*>(&right),
                           static_cast<QWidget*>(f->Line1), static_cast<QWidget*>(help), static_cast<QWidget*>(stop),
                           static_cast<QWidget*>(next)})
            w->raise();
    });
}

void TryTutorialUnderbar() {
    Guard("Autoplay:TryTutorialUnderbar", [] {
        TableSurface* f = TableBoxes();
        if (!f) return;
        const double R = RealScreenHeight();
        // R is in twips, so the window's height is converted too. The window keeps its size only
        // if it is at most three quarters of the free height: one 600 high needs 600 * 15 * 4 / 3
        // = 12000 twips, or 800 pixels. Otherwise a smaller preset is chosen by the height of the
        // whole screen, and below 600 pixels the state stays as it was.
        if (R >= MainOuterHeight() * tpp * 4.0 / 3.0) {
            autoPlay.TutorialBarState = 1;
        } else if (ScreenHeightPixels() >= 768) {
            autoPlay.TutorialBarState = 2;
            ClearDisplay(selNormal);
            SwitchToRes800();
            RedrawDisplay();
        } else if (ScreenHeightPixels() >= 600) {
            autoPlay.TutorialBarState = 2;
            ClearDisplay(selNormal);
            SwitchToRes640();
            RedrawDisplay();
        }
        if (autoPlay.TutorialBarState <= 0) return;

        // A maximised window keeps its size: the table gives the band its room.
        if (MainWindowState() != 2) {
            // Read after a possible preset switch, so the band is added to the new height.
            const int height = MainOuterHeight() + kTutorialBarHeight;
            WindowPosition(1);
            // Centres the taller window in the free height: 1040 free and 700 high give 170. The
            // clamp below keeps the title bar on the screen when the result is negative.
            const int top = static_cast<int>(R / tpp - height) / 2;
            // ResizeWindow returns at once while this flag is set, so the move does not start its
            // preset handling.
            ScopedFlag resizing(layout.Resizing, true);
            MoveMainWindow(MainOuterLeft(), std::max(top, 0), MainOuterWidth(), height);
            WindowPosition(1);
        }
        AdjustTableLayout();
        RedrawDisplay();
        f->Label1[0]->setText(QStringLiteral("Preparing tutorial..."));
        f->Label1[1]->setText(QString());
        // Locked until EnableTutorialButtons(true) is called, as the panel still holds the waiting
        // text.
        f->Command1[2]->setEnabled(false);
        LayOutTutorialBar();
        ShowUnderbarArea(true);
        if (PointerMoveAllowed()) {
            QPushButton* next = f->Command1[2];
            QCursor::setPos(next->mapToGlobal(QPoint(next->width() / 2, static_cast<int>(0.7 * next->height()))));
        }
        autoPlay.TutorialNext = true;
    });
}

void CloseTutorialBar() {
    Guard("Autoplay:CloseTutorialBar", [] {
        // Kept before the reset below, since it alone tells whether the window was enlarged and
        // has 100 pixels to give back.
        const int state = autoPlay.TutorialBarState;
        ShowUnderbarArea(false);
        autoPlay.TutorialBarState = 0;
        if (state <= 0 || !TableBoxes()) return;
        // A maximised window was not enlarged for the band, so there is nothing to take off.
        if (MainWindowState() != 2) {
            ScopedFlag frozen(layout.DisplayFrozen, true);
            ScopedFlag resizing(layout.Resizing, true);
            MoveMainWindow(MainOuterLeft(), MainOuterTop(), MainOuterWidth(), MainOuterHeight() - kTutorialBarHeight);
        }
        ClearDisplay(selNormal);
        AdjustTableLayout();
    });
}

void SetTutorialPanel(int panel, const QString& text, unsigned colour) {
    Guard(
        "Autoplay:SetTutorialPanel",
        [&] {
            TableSurface* f = TableBoxes();
            if (!f) return;
            QLabel& label = *f->Label1[panel == 0 ? 0 : 1];
            // Plain text keeps characters such as "<" in the narration from being read as markup.
            label.setTextFormat(Qt::PlainText);
            label.setText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
            QPalette p = label.palette();
            p.setColor(QPalette::WindowText, Rgb(colour));
            label.setPalette(p);
        },
        panel);
}

QString TutorialPanelText(int panel) {
    TableSurface* f = TableBoxes();
    return f ? f->Label1[panel == 0 ? 0 : 1]->text() : QString();
}

void EnableTutorialButtons(bool on) {
    Guard(
        "Autoplay:EnableTutorialButtons",
        [&] {
            TableSurface* f = TableBoxes();
            if (!f) return;
            for (QPushButton* b : f->Command1) b->setEnabled(on);
        },
        on);
}
