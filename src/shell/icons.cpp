#include "shell/icons.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPalette>

#include "platform/picturebox.h"

namespace {
PictureBox* HiddenBox(const char* name, const QColor& back) {
    auto* box = new PictureBox;
    box->setObjectName(QString::fromLatin1(name));
    box->setAttribute(Qt::WA_DontShowOnScreen);
    box->BackColor = back;
    // The boxes the shown ones copy from keep their pictures at the screen's ratio too.
    box->KeepRatio(qGuiApp->devicePixelRatio());
    box->Cls();
    return box;
}
}  // namespace

IconsForm& Icons() {
    // handle: the hidden form of the toolbar's and menus' icons, made once.
    static IconsForm form = [] {
        IconsForm f;
        const QColor window = ColorFromValue(static_cast<int>(0x80000005u));
        f.CardImages = HiddenBox("CardImages", Qt::white);
        f.picBackground = HiddenBox("picBackground", Qt::white);
        f.picTableCloth = HiddenBox("picTableCloth", Qt::white);
        f.picfloattemp = HiddenBox("picfloattemp", window);
        f.PlayerSuperSlideArea = HiddenBox("PlayerSuperSlideArea", Qt::white);
        f.Buttons = HiddenBox("Buttons", Qt::white);
        return f;
    }();
    return form;
}

QIcon ProgramIcon() {
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/game/%1.png").arg(size), QSize(size, size));
    return icon;
}
