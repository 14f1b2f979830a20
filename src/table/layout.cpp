#include "table/layout.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/metrics.h"
#include "platform/picturebox.h"
#include "prefs/cardsize.h"
#include "prefs/options.h"
#include "prefs/prefs.h"
#include "table/images/cardimages.h"
#include "ui/mainwindow.h"

LayoutState layout;

namespace {
void Preset(bool LayoutState::*flag, int width, int height) {
    layout.Res640 = layout.Res800 = layout.Res1024 = layout.Res1280 = layout.ResCustom = false;
    layout.*flag = true;
    layout.mainMaximised = false;
    layout.mainWidth = width;
    layout.mainHeight = height;
    layout.CurrentRes = height;
}
}  // namespace

// not built yet: the presets size no real window; they keep the flags, fit flags and sizes.
void SwitchToRes640() {
    cardsize.SmallFits = true;
    cardsize.LargeFits = cardsize.XLargeFits = false;
    cardsize.StandardFits = 480 >= 420 + CardFitOffsets();
    if (layout.CardSize > 72 && !LoadCards(72)) return;
    Preset(&LayoutState::Res640, 640, 480);
}
void SwitchToRes800() {
    cardsize.SmallFits = cardsize.StandardFits = true;
    cardsize.XLargeFits = false;
    cardsize.LargeFits = 600 >= 540 + CardFitOffsets();
    if (layout.CardSize > 90 && !LoadCards(90)) return;
    Preset(&LayoutState::Res800, 800, 600);
}
void SwitchToRes1024() {
    cardsize.SmallFits = cardsize.StandardFits = cardsize.LargeFits = true;
    cardsize.XLargeFits = 768 >= 708 + CardFitOffsets();
    Preset(&LayoutState::Res1024, 1024, 768);
}
void SwitchToRes1280() {
    cardsize.SmallFits = cardsize.StandardFits = cardsize.LargeFits = cardsize.XLargeFits = true;
    Preset(&LayoutState::Res1280, 1280, 1024);
}
void SwitchToResCustom() {
    layout.Res640 = layout.Res800 = layout.Res1024 = layout.Res1280 = false;
    layout.ResCustom = true;
    layout.mainMaximised = false;
    layout.CurrentRes = prefs.CustomHeight;
    layout.mainWidth = prefs.CustomWidth;
    layout.mainHeight = prefs.CustomHeight;
}
void SwitchToResMax() {
    layout.mainMaximised = true;
    layout.CurrentRes = -1;
}
void SetmenuresCustomCaption() {
    layout.CustomSizeCaption = QStringLiteral("Custom (") + QString::number(prefs.CustomWidth) +
                               QStringLiteral(" x ") + QString::number(prefs.CustomHeight) + QStringLiteral(")");
    layout.ResUserSized = true;
}
int CardSizeCode(int size) {
    // not built yet
    return size < 90 ? 1 : size == 90 ? 2 : 3;
}
void CheckCardBounds(int, int) {
    // not built yet
}
void DrawBackground(PictureBox& target, int x, int y, int width, int height, PictureBox&) {
    // not built yet: the plain colour until the effect pictures are tiled
    target.Box(x, y, x + width, y + height, target.BackColor, true);
}
void ClearDisplay(int) {
    // not built yet
}
void RedrawDisplay() {
    // not built yet
}
void ShowButtons(int) {
    // not built yet
}
void SetMasterFont() {
    // not built yet
}
double RealScreenHeight() {
    // not built yet: the whole screen counts as usable
    return double(ScreenHeightPixels()) * TwipsPerPixel;
}
int ScreenHeightPixels() { return layout.screenHeight > 0 ? layout.screenHeight : SystemMetric(SM_CYSCREEN); }

int TableCenter(int width, int scale) {
    // not built yet: centres over the whole main window until the table exists
    QWidget* main = MainWindow();
    if (!main || main->isMinimized()) return 0;
    const QRect frame = main->frameGeometry();
    if (scale > 1) return frame.left() * scale + (frame.width() * scale - width) / 2;
    return (frame.width() - width) / 2;
}

void RaiseMain() {
    // not built yet
    if (QWidget* main = MainWindow(); main && main->isMinimized()) main->showNormal();
}
