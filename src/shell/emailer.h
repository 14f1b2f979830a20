#pragma once
// The e-mail form: how to send an error report, a diagnostic file or a plain e-mail to the maker, and the
// hand-off of a ready message to the desktop's mail program.
#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QGroupBox;

class EmailerForm : public QDialog {
    Q_OBJECT

public:
    explicit EmailerForm(QWidget* parent = nullptr);

    // What the opener sets before showing the form.
    QString reportText;
    QString attachmentPath;

    QLabel* Label2() const { return label2_; }
    QLabel* Label3() const { return label3_; }
    QPushButton* CreateButton() const { return command1_; }
    QPushButton* CloseButton() const { return command2_; }

    void Form_Activate();
    void Command1_Click();
    void Command2_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QGroupBox* left_ = nullptr;
    QGroupBox* right_ = nullptr;
    QLabel* label2_ = nullptr;
    QLabel* label3_ = nullptr;
    QPushButton* command1_ = nullptr;
    QPushButton* command2_ = nullptr;
};

// Shows the form modally in a mode (1 error report, 2 diagnostic file, 3 plain e-mail) with its texts.
void ShowEmailer(int mode, const QString& reportText, const QString& attachmentPath);
// The form now shown, or nullptr.
EmailerForm* EmailerFormNow();

// Hands a message to the desktop's mail program; true when it took it. Where there is none, the message is
// saved in the documents folder and the user is told where.
bool SendMapiEmail(const QString& address, const QString& subject, const QString& body, const QString& attachment);
// Where a message is saved when no mail program is there.
QString SavedMailFile();
