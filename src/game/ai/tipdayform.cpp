/*
 * Builds and runs the modal tip window. ShowTipDayForm creates the form, fills it from tipDay,
 * places it over the main window and runs it until it is closed. The form holds no tip of its own:
 * "Another..." has nexttip change tipDay, and ShowTip then copies the result into the labels and
 * buttons. Both ways of closing handled here, the Close button and the close event, store the
 * check box as the player's preference.
 */
#include "game/ai/tipdayform.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCursor>
#include <QGridLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "game/ai/autoplaystate.h"
#include "game/ai/tipday.h"
#include "platform/errors.h"
#include "prefs/prefsstate.h"
#include "shell/entrystate.h"
#include "shell/generalstate.h"
#include "shell/message.h"
#include "table/tablesurface.h"

namespace {
// Converts twips to pixels at 15 to the pixel; the integer division drops any remainder. Tw(570)
// is 38.
constexpr int Tw(int twips) { return twips / 15; }

// The window's picture: a lit bulb.
QPixmap BulbPicture(int size) {
    // The picture is drawn in units of a 32 by 32 square and scaled to the wanted size: at 38
    // pixels one unit is 1.1875 pixels.
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size / 32.0;
    p.scale(s, s);
    p.setPen(QPen(QColor(255, 200, 40), 1.6, Qt::SolidLine, Qt::RoundCap));
    // Seven rays fan over the top half, from -180 degrees (left) through -90 (straight up) to 0
    // (right) in steps of 30. Each runs from 11 to 14.5 units from the centre; save and restore
    // keep one ray's rotation from adding to the next.
    for (int i = 0; i < 7; ++i) {
        p.save();
        p.translate(16, 12);
        p.rotate(-90 + (i - 3) * 30);
        p.drawLine(QPointF(11, 0), QPointF(14.5, 0));
        p.restore();
    }
    QRadialGradient glass(QPointF(14, 10), 9);
    glass.setColorAt(0, QColor(255, 255, 230));
    glass.setColorAt(1, QColor(255, 222, 80));
    p.setBrush(glass);
    p.setPen(QPen(QColor(150, 110, 20), 1.2));
    // The outline starts at the left of the neck, runs over the top and ends at the right of the
    // neck; closing it draws the line across the bottom, just above the socket.
    QPainterPath bulb;
    bulb.moveTo(12, 21);
    bulb.cubicTo(12, 17, 7, 15.5, 7, 11);
    bulb.cubicTo(7, 6, 11, 3, 16, 3);
    bulb.cubicTo(21, 3, 25, 6, 25, 11);
    bulb.cubicTo(25, 15.5, 20, 17, 20, 21);
    bulb.closeSubpath();
    p.drawPath(bulb);
    p.setBrush(QColor(150, 150, 160));
    p.setPen(QPen(QColor(90, 90, 100), 1));
    p.drawRoundedRect(QRectF(12, 21.5, 8, 6), 1.5, 1.5);
    p.drawLine(QPointF(12, 23.5), QPointF(20, 23.5));
    p.drawLine(QPointF(12, 25.5), QPointF(20, 25.5));
    p.setBrush(QColor(90, 90, 100));
    p.drawEllipse(QRectF(14, 27, 4, 2.5));
    return pixmap;
}
}  // namespace

// Builds the widgets once and connects the buttons. The tip's labels stay empty until ShowTip is
// called, so the caller has to do that before showing the window.
TipDayForm::TipDayForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("TipDay"));
    setWindowTitle(kProgramTitle + QStringLiteral(" - Tip Of The Day"));

    Labelx = new QFrame;
    Labelx->setObjectName(QStringLiteral("Labelx"));
    Labelx->setAccessibleName(QStringLiteral("Tip"));
    Labelx->setFrameShape(QFrame::Box);
    // Without this the frame would not paint the palette's Window colour as its background.
    Labelx->setAutoFillBackground(true);
    QPalette panel = Labelx->palette();
    panel.setColor(QPalette::Window, QColor(254, 251, 218));
    panel.setColor(QPalette::WindowText, Qt::black);
    Labelx->setPalette(panel);
    Labelx->setMinimumSize(Tw(4335), Tw(1875));

    Image1 = new QLabel;
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAccessibleName(QStringLiteral("Light bulb"));
    Image1->setPixmap(BulbPicture(Tw(570)));
    Image1->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    Label1 = new QLabel(QStringLiteral("Did you know..."));
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = Label1->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    Label1->setFont(bold);
    lblTipDay = new QLabel;
    lblTipDay->setObjectName(QStringLiteral("lblTipDay"));
    lblTipDay->setWordWrap(true);
    lblTipDay->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // A wrapping label needs a width to break its lines against: 205 + 60 = 265 pixels here, with
    // a height of at least 73.
    lblTipDay->setMinimumWidth(Tw(3075) + 60);
    lblTipDay->setMinimumHeight(Tw(1095));
    lbltipcount = new QLabel;
    lbltipcount->setObjectName(QStringLiteral("lbltipcount"));
    lbltipcount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The same palette keeps the text black on the light panel, whatever the desktop's colours
    // are.
    for (QLabel* l : {Label1, lblTipDay, lbltipcount}) l->setPalette(panel);

    auto* inside = new QGridLayout(Labelx);
    inside->setContentsMargins(6, 6, 8, 4);
    inside->setHorizontalSpacing(10);
    inside->addWidget(Image1, 0, 0, 2, 1);
    inside->addWidget(Label1, 0, 1);
    inside->addWidget(lblTipDay, 1, 1);
    inside->addWidget(lbltipcount, 2, 0, 1, 2);
    // Spare height goes to the tip's row and spare width to its column, so the bulb and the
    // counter keep their places.
    inside->setRowStretch(1, 1);
    inside->setColumnStretch(1, 1);

    Check1 = new QCheckBox(QStringLiteral("Show \"Tip Of The Day\" automatically"));
    Check1->setObjectName(QStringLiteral("Check1"));
    cmdtipdoit = new QPushButton(QStringLiteral("Show How"));
    cmdtipdoit->setObjectName(QStringLiteral("cmdtipdoit"));
    cmdTipHelp = new QPushButton(QStringLiteral("More Info"));
    cmdTipHelp->setObjectName(QStringLiteral("cmdTipHelp"));
    cmdNextTip = new QPushButton(QStringLiteral("Another..."));
    cmdNextTip->setObjectName(QStringLiteral("cmdNextTip"));
    cmdClose = new QPushButton(QStringLiteral("Close"));
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    for (QPushButton* b : {cmdtipdoit, cmdTipHelp, cmdNextTip, cmdClose}) {
        b->setMinimumSize(Tw(1095), Tw(375));
        // With auto-default on, a button would become the default on getting the focus, and Enter
        // would no longer press the one ShowTip chose.
        b->setAutoDefault(false);
    }
    cmdTipHelp->setDefault(true);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdtipdoit);
    buttons->addWidget(cmdTipHelp);
    buttons->addWidget(cmdNextTip);
    buttons->addStretch(1);
    buttons->addWidget(cmdClose);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 4, 8, 8);
    grid->addWidget(Labelx, 0, 0);
    grid->addLayout(buttons, 0, 1);
    grid->addWidget(Check1, 1, 0, 1, 2);
    // The window follows the size its layout asks for and cannot be resized by hand, so it adapts
    // when a new tip is longer or a button is hidden.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    Check1->setChecked(prefs.ShowTipOfTheDay == -1);
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    // The order matters: nexttip changes only tipDay, and the screen follows with ShowTip.
    connect(cmdNextTip, &QPushButton::clicked, this, [this] {
        Guard("Tipday:cmdNextTip_Click", [this] {
            nexttip();
            ShowTip();
        });
    });
    connect(cmdtipdoit, &QPushButton::clicked, this, [] { Guard("Tipday:cmdtipdoit_Click", [] { DoTipPref(); }); });
    connect(cmdTipHelp, &QPushButton::clicked, this, [] { Guard("Tipday:cmdTipHelp_Click", [] { ShowTipHelp(); }); });
}

void TipDayForm::ShowTip() {
    lblTipDay->setText(tipDay.TipText);
    lbltipcount->setText(tipDay.TipCounter);
    cmdTipHelp->setVisible(tipDay.MoreInfoVisible);
    cmdtipdoit->setVisible(tipDay.ShowHowVisible);
    // Enter must not stay with a hidden button, so Close becomes the default when the tip has no
    // help topic to offer.
    if (!tipDay.MoreInfoVisible) cmdClose->setDefault(true);
    else cmdTipHelp->setDefault(true);
}

void TipDayForm::cmdClose_Click() {
    Guard("Tipday:cmdClose_Click", [this] {
        // The preference is stored first, then accept ends the modal window.
        StoreTipPreference(Check1->isChecked());
        accept();
    });
}

void TipDayForm::closeEvent(QCloseEvent* event) {
    Guard("Tipday:Form_QueryUnload", [&] {
        // While the program is ending the close is refused and the preference is left as it was.
        if (shell.EndingProgram) {
            event->ignore();
            return;
        }
        StoreTipPreference(Check1->isChecked());
        event->accept();
    });
}

void ShowTipDayForm() {
    Guard("Helpasst:ShowTipDayForm", [] {
        TableSurface* surface = TableBoxes();
        // Without a table surface the window has no owner and is not centred.
        QWidget* owner = surface ? surface->Window : nullptr;
        TipDayForm form(owner);
        // The text and the visible buttons decide the size, so the form is filled first, then
        // sized, and only then centred by its width and height.
        form.ShowTip();
        form.adjustSize();
        if (owner) {
            // Centred on the main window, 10 pixels lower.
            const QRect main = owner->frameGeometry();
            form.move(main.center().x() - form.width() / 2, main.center().y() - form.height() / 2 + 10);
        }
        if (prefs.AutoDialog && !autoPlay.AutoSessionActive) {
            // The zero timer fires once events run again, when the modal window is being shown and
            // the button's screen position can be used. With the form as its context the call is
            // dropped if the form is gone, so the captured reference cannot dangle.
            QTimer::singleShot(0, &form, [&form] {
                QCursor::setPos(form.cmdClose->mapToGlobal(form.cmdClose->rect().center()));
            });
        }
        ExecModal(form);
    });
}
