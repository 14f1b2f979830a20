#pragma once
// The form of the message box: the text, the icon and four button slots, laid out to fit the text.
#include <QDialog>
#include <QRect>
#include <QString>
#include <QStringList>

class QLabel;
class QPushButton;
class QScrollArea;

// Where everything of a box goes; control values in pixels of the box's inside, the box's own size in twips.
struct DialogLayout {
    QRect label;                 // the message text
    QRect icon;                  // the icon (32 x 32)
    bool iconVisible = false;
    QRect slotRects[4];          // the button slots
    bool slotVisible[4] = {};
    int span = 0;                // slots counted from the first, an empty first slot included
    int boxWidth = 0;            // twips
    int boxHeight = 0;           // twips
};

// What the layout depends on.
struct DialogLayoutInput {
    int textWidth = 0;           // of the text in the box's font, pixels
    int textHeight = 0;
    int style = 0;
    QStringList captions;        // four slots
    QString title;
    bool tutorialActive = false;
    int twipsPerPixelX = 15;
    int twipsPerPixelY = 15;
    int titleWidth = 0;          // the width the title bar needs to show the whole title, pixels
};

// Lays the box out as the form's design and the text require.
DialogLayout LayOutDialog(const DialogLayoutInput& in);
// The width (pixels) a title bar needs to show the whole title in the desktop's title font, with its buttons and frame.
int TitleBarWidthFor(const QString& title, int caption, int frame);

// The largest box width in twips (16-bit).
inline constexpr int kMaxDialogTwips = 32767;

// The form Dialog.
class MessageDialog : public QDialog {
    Q_OBJECT

public:
    explicit MessageDialog(QWidget* parent = nullptr);

    // Builds the box for one message: texts, font, layout, size.
    void Prepare(const QString& text, int style, const QStringList& captions, const QString& title,
                 double fontSize);

    QLabel* Label() const { return label_; }
    QLabel* Icon() const { return icon_; }
    QPushButton* Button(int slot) const { return buttons_[slot]; }
    const DialogLayout& Layout() const { return layout_; }
    QString Text() const { return text_; }

    // Presses a slot as a click would (with the shift state of the press).
    void Press(int slot, int shift = 0);
    // Ends the box with that answer (1 = first button), as a spoken answer does: no button's own action runs.
    void Answer(int result);

    // The handlers of the form.
    void Command1_MouseDown(int index, int button, int shift, int x, int y);
    void Command1_Click(int index);
    void Form_Activate();
    bool Form_Unload(bool cancel);  // gives the cancel flag back

    // Escape and the window system's close: no choice is made.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RunMusicStatus();
    void PointerToDefault();
    void EndBox();

    QScrollArea* scroll_ = nullptr;
    QLabel* label_ = nullptr;
    QLabel* icon_ = nullptr;
    QPushButton* buttons_[4] = {};
    DialogLayout layout_;
    QString text_;
    QString title_;
    int style_ = 0;
    bool activated_ = false;
    bool unloaded_ = false;
};
