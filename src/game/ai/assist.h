#pragma once
// The tip of the day and the explanation of the player's options, as the menus start them.
#include <QString>

void clickmenuShowTips();
// Explains the player's options at the current play status.
void ShowWizard();
// The title and text ShowWizard shows for the current play status.
struct WizardText {
    QString title;
    QString text;
};
WizardText WizardFor();
