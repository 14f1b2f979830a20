#pragma once
// The Round Score dialog's form (what the rules call is in roundscoreview.h).
#include <QDialog>
#include <QString>

#include "game/roundscoreview.h"

class QGroupBox;
class QLabel;
class QPushButton;

class RoundScoreForm : public QDialog {
    Q_OBJECT
public:
    explicit RoundScoreForm(const RoundScoreView& view, QWidget* parent = nullptr);
    ~RoundScoreForm() override;
    // Closing the dialog ends its listening for spoken answers.
    void done(int result) override;
    QGroupBox* frmWinner;
    QLabel* lblScore;
    QLabel* lblBonusType;
    QLabel* lblBonus;
    QLabel* lblSingleSuit;
    QLabel* lblSuitBonus;
    QLabel* lblDoubled;
    QLabel* lblWonLost;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void StopListening();
};
