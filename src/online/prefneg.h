#pragma once
// The online preferences form: the rule word offered to online opponents, one check box per bit.
#include <QString>

class QDialog;

enum PrefNegModes : int { pnAgreement = 1, pnDefault = 2 };

// Sets PrefNegMode and shows the form modally; returns when it has closed. In agreement mode the boxes that
// differ from the peer's word are marked. Only OK writes the boxes back into OnlineRulePrefs.
void ShowPrefNeg(int mode);
// The caption of box i (1 to 19, box i stands for bit i - 1 of the word); "" outside.
QString PrefNegBoxCaption(int box);
// The form while it is open, or nullptr.
QDialog* PrefNegForm();
