#pragma once
// The splash screen that shows while the program loads, and the same form as the About box.
#include <QDialog>

class QLabel;
class QPushButton;

#include "shell/introstate.h"

// The version the player sees (the package's), and the build the start-up log and the error report name.
inline constexpr const char* kVersionText = TAVOLINE_VERSION;
inline constexpr const char* kBuildText = "71019";

// The form Intro.
class IntroForm : public QDialog {
    Q_OBJECT

public:
    explicit IntroForm(QWidget* parent = nullptr);

    QLabel* Loading() const { return lblLoading_; }
    QLabel* WebLink() const { return weblab_; }
    QPushButton* OkButton() const { return command2_; }
    QLabel* TitleLabel(int index) const { return label1_[index]; }
    bool LinkUnderlined() const;

    void Form_Load();
    void Form_Activate();
    void Form_Click();
    void Label1_Click(int index);
    void Command2_Click();
    void weblab_Click();
    void Form_MouseMove(int button, int shift, int x, int y);
    void weblab_MouseMove(int button, int shift, int x, int y);

protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Unload();

    QLabel* label1_[4] = {};
    QLabel* weblab_ = nullptr;
    QLabel* notice_ = nullptr;
    QLabel* lblLoading_ = nullptr;
    QLabel* version_ = nullptr;
    QLabel* build_ = nullptr;
    QPushButton* command2_ = nullptr;
    bool activated_ = false;
};

// Shows the splash without waiting.
void ShowSplash();
// Shows the About box and waits until it closes (sets AboutMode).
void ShowAbout();
// Closes the splash when it shows and clears SplashShowing.
void UnloadSplash();
// Writes a progress line on the splash while it shows.
void SetSplashProgress(const QString& text);
// The form now loaded, or nullptr.
IntroForm* IntroFormNow();

// Settings of the build: the maker's web address and the notice line.
QString MakerWebAddress();
QString NoticeText();
// Opens the maker's home page in the browser; says so when it cannot (the Help menu, the About box's link).
void ClickmenuHomePage();
