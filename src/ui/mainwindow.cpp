#include "ui/mainwindow.h"

#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>

#include "platform/picturebox.h"
#include "ui/menutree.h"

namespace {
MainForm* current = nullptr;

const QColor teal(0, 128, 128);
const QColor olive(128, 128, 0);

QFont PointFont(const char* family, double points, bool bold) {
    QFont font{QString::fromLatin1(family)};
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

PictureBox* Box(QWidget* parent, const char* name, const QColor& back, const QFont& font, bool visible,
                bool enabled = true) {
    auto* box = new PictureBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->BackColor = back;
    box->setFont(font);
    box->setVisible(visible);
    box->setEnabled(enabled);
    return box;
}

QTimer* MakeTimer(QObject* parent, const char* name, int interval) {
    auto* timer = new QTimer(parent);
    timer->setObjectName(QString::fromLatin1(name));
    timer->setInterval(interval);
    return timer;
}
}  // namespace

MainForm::MainForm(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Rev Orari by Velmorand Games"));
    setFont(PointFont("Times New Roman", 9.75, true));
    resize(800, 600);

    const QColor window = palette().color(QPalette::Window);
    const QColor windowText = palette().color(QPalette::WindowText);
    const QFont sans = PointFont("MS Sans Serif", 8.25, false);
    const QFont sansBold = PointFont("MS Sans Serif", 8.25, true);

    Surface = Box(this, "Surface", teal, font(), true);
    Surface->ForeColor = Qt::white;
    setCentralWidget(Surface);

    // Created in the window's order; later ones stand above earlier ones.
    Toolbar = new QToolBar(Surface);
    Toolbar->setObjectName(QStringLiteral("Toolbar"));
    Toolbar->hide();
    Timer2 = MakeTimer(this, "Timer2", 400);
    MouseTimer = MakeTimer(this, "MouseTimer", 100);
    const char* captions[3] = {"Help", "Stop", "Next >>"};
    for (int i = 0; i < 3; ++i) {
        Command1[i] = new QPushButton(QString::fromLatin1(captions[i]), Surface);
        Command1[i]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        Command1[i]->setFont(sans);
        Command1[i]->hide();
    }
    picTip = Box(Surface, "picTip", QColor(255, 255, 192), sans, false);
    picTip->ForeColor = windowText;
    picStatusBar = Box(Surface, "picStatusBar", window, sans, true);
    picStatusBar->ForeColor = windowText;
    DeckBox = Box(Surface, "DeckBox", teal, PointFont("Arial", 6.75, false), false, false);
    for (int i = 0; i < 2; ++i)
        picBanner[i] = Box(Surface, i == 0 ? "picBanner_0" : "picBanner_1", window, sansBold, true);
    MusicTimer = MakeTimer(this, "MusicTimer", 1000);
    picRules = Box(Surface, "picRules", window, sans, false);
    picRules->ForeColor = windowText;
    picScoresheet = Box(Surface, "picScoresheet", window, sans, false);
    picScoresheet->ForeColor = windowText;
    Timer1 = MakeTimer(this, "Timer1", 400);
    MeldArea = Box(Surface, "MeldArea", olive, sansBold, false);
    PlayerArea = Box(Surface, "PlayerArea", teal, sansBold, false);
    DiscardArea = Box(Surface, "DiscardArea", olive, sansBold, false);
    OpponentArea = Box(Surface, "OpponentArea", teal, sansBold, false);
    Table = Box(Surface, "Table", olive, sansBold, false, false);
    Line1 = new QFrame(Surface);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::VLine);
    Line1->setStyleSheet(QStringLiteral("color: rgb(128,128,128)"));
    Line1->hide();
    for (int i = 0; i < 2; ++i) {
        Label1[i] = new QLabel(QStringLiteral("Label1"), Surface);
        Label1[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        Label1[i]->setWordWrap(true);
        Label1[i]->hide();
    }

    // The mat lies under the stock, the pile and the melds; the floating card and the tip above everything.
    Table->lower();
    picFloatCard = Box(Surface, "picFloatCard", window, sansBold, false);
    picFloatCard->raise();
    picTip->raise();
    // not built yet: each control's events reach the window's handlers
    current = this;
    BuildMenus(*this);
}

MainForm::~MainForm() {
    if (current == this) current = nullptr;
}

void MainForm::RestoreAndRaise() {
    if (isMinimized() || isHidden()) showNormal();
    raise();
    activateWindow();
}

MainForm* MainWindow() { return current; }

QMenuBar* MainMenuBar() { return current ? current->menuBar() : nullptr; }
