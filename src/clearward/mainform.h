#pragma once
// The window "Additional Files": the explanation, and the two buttons De-Install and Full Removal; either does its
// work, tells what it could not do, and ends the program.
#include <QDialog>
#include <functional>

#include "clearward/unincode.h"

class QLabel;
class QPushButton;

namespace clearward {

class MainForm : public QDialog {
    Q_OBJECT
public:
    explicit MainForm(QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QPushButton* Command1;  // Full Removal
    QPushButton* Command2;  // De-Install

    UnInCodeState state;

    void Form_Load();
    void Command1_Click();
    void Command2_Click();

private:
    void Finish(const QString& message);
};

// Shows a message of the window; tests answer it instead (null puts the real box back).
void SetClearwardMessageTaker(std::function<void(const QString& text)> taker);
}  // namespace clearward
