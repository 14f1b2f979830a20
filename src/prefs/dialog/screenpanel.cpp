// The Screen panel's own parts: the labels of the window size and font, the font preview, and the browse buttons of
// the table and mat pictures.
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "platform/errors.h"
#include "prefs/dialog/config.h"
#include "prefs/dialog/configform.h"
#include "prefs/dialog/configstate.h"
#include "prefs/dialog/panels.h"
#include "prefs/prefs.h"
#include "shell/general.h"
#include "prefs/dialog/configoptions.h"

namespace {

// handle: the panel's own controls while the window is loaded
struct {
    QPointer<QLabel> Label15_2;  // "Font:", which previews the font chosen
    QPointer<QPushButton> Command6, Command7;
} c;

const QString kPictures = QStringLiteral("Bitmaps(*.jpg;*.png;*.bmp)| *.jpg;*.png;*.bmp");

// Browses for one of the two pictures; Apply when the file changed (whatever its letter case).
void EffectDefine(const char* location, const QString& title, QString& file) {
    Guard(location, [&] {
        const QString kept = file;
        file = GetFileSpec(title, kPictures, kept);
        if (file.toLower() != kept.toLower()) ArmApply();
    });
}

void PreviewFont() {
    QFont f = c.Label15_2->font();
    // No font chosen (the one in force is not in the list): the window's own.
    const QComboBox* fonts = ConfigWindow()->cboFont;
    f.setFamily(fonts->currentIndex() >= 0 ? fonts->currentText() : ConfigWindow()->font().family());
    f.setBold(false);
    f.setItalic(false);
    c.Label15_2->setFont(f);
}

// The box's row in its frame becomes the box with a button beside it.
void BesideBox(QCheckBox* box, QPushButton* button) {
    auto* frame = static_cast<QVBoxLayout*>(box->parentWidget()->layout());
    const int at = frame->indexOf(box);
    frame->removeWidget(box);
    auto* row = new QHBoxLayout;
    row->addWidget(box, 1);
    row->addWidget(button);
    frame->insertLayout(at, row);
}

// A label before a control in its frame.
QLabel* Before(QWidget* control, const char* caption) {
    auto* frame = static_cast<QVBoxLayout*>(control->parentWidget()->layout());
    auto* label = new QLabel(QString::fromUtf8(caption));
    label->setBuddy(control);
    const int at = frame->indexOf(control);
    frame->removeWidget(control);
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(control, 1);
    frame->insertLayout(at, row);
    return label;
}

}  // namespace

void BuildScreenPanel(ConfigDialog& f) {
    Before(f.cboScreenSize, "Size:");
    c.Label15_2 = Before(f.cboFont, "Font:");
    c.Label15_2->setObjectName(QStringLiteral("Label15_2"));
    auto button = [](const char* name) {
        auto* b = new QPushButton(QStringLiteral("Browse..."));
        b->setObjectName(QString::fromUtf8(name));
        b->setAutoDefault(false);
        return b;
    };
    c.Command6 = button("Command6");
    c.Command7 = button("Command7");
    BesideBox(f.optnum[boxTableEffect], c.Command6);
    BesideBox(f.optnum[boxMatEffect], c.Command7);
    QObject::connect(c.Command6, &QPushButton::clicked, &f, [] {
        EffectDefine("Options:MainEffectDefine", QStringLiteral("Main Effect"), prefs.TableEffectFile);
    });
    QObject::connect(c.Command7, &QPushButton::clicked, &f, [] {
        EffectDefine("Options:TableEffectDefine", QStringLiteral("Table Effect"), prefs.MatEffectFile);
    });
    QObject::connect(f.cboFont, &QComboBox::currentIndexChanged, &f, [] { PreviewFont(); });
}

void LoadScreenPanel() { PreviewFont(); }
