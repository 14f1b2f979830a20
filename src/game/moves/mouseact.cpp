#include "game/moves/mouseact.h"

#include "game/moves/moves.h"
#include "platform/numtext.h"
#include "table/cards/carddisp.h"

MouseActState mouseAct;

namespace {
void Record(const char* name, int a, int b, double x, double y) {
    const QString call = QStringLiteral("%1 %2 %3 %4 %5")
                             .arg(QString::fromLatin1(name))
                             .arg(a)
                             .arg(b)
                             .arg(NumberText(x), NumberText(y));
    mouseAct.calls.append(call);
    if (mouseAct.during) mouseAct.during(call);
}
}  // namespace

// not built yet: the lifted card, its flight and the first-turn exchanges; a release draws the card
void DeckMouseDown(int button, int shift, double x, double y) { Record("DeckMouseDown", button, shift, x, y); }
void DeckMouseMove(int button, int shift, double x, double y) { Record("DeckMouseMove", button, shift, x, y); }
void DeckMouseUp(int button, int shift, double x, double y) {
    Record("DeckMouseUp", button, shift, x, y);
    if (button == 1) MouseOnDeck(1, 1, 1);
}

// not built yet: the drags of the pile, the meld tips, the hand's drags and drops, the hand's hit test
void DiscardMouseDown(int button, int shift, double x, double y) { Record("DiscardMouseDown", button, shift, x, y); }
void DiscardMouseMove(int button, int shift, double x, double y) { Record("DiscardMouseMove", button, shift, x, y); }
void DiscardMouseUp(int button, int shift, double x, double y) { Record("DiscardMouseUp", button, shift, x, y); }
void MeldMouseDown(int button, int shift, double x, double y) { Record("MeldMouseDown", button, shift, x, y); }
void MeldMouseMove(int button, int shift, double x, double y) { Record("MeldMouseMove", button, shift, x, y); }
void MeldMouseUp(int button, int shift, double x, double y) { Record("MeldMouseUp", button, shift, x, y); }
void PlayerMouseDown(int button, int shift, double x, double y) { Record("PlayerMouseDown", button, shift, x, y); }
void PlayerMouseMove(int button, int shift, double x, double y) { Record("PlayerMouseMove", button, shift, x, y); }
void PlayerMouseUp(int button, int shift, double x, double y) { Record("PlayerMouseUp", button, shift, x, y); }
void GetPlayerSelect(int selector, int button, double x, double y) {
    Record("GetPlayerSelect", selector, button, x, y);
    moves.SelSlot = mouseAct.selectSlot;
}

// not built yet: the status bar's hit test and buttons
int WhereMouseOnStatus(double, double) { return mouseAct.statusItem; }
void StatusBarMouseDown(int button, int shift, double x, double y) { Record("StatusBarMouseDown", button, shift, x, y); }
void StatusBarMouseMove(int button, int shift, double x, double y) { Record("StatusBarMouseMove", button, shift, x, y); }
void StatusBarMouseUp(int button, int shift, double x, double y) { Record("StatusBarMouseUp", button, shift, x, y); }

void MouseOnPlayer(int action, double x, double y) {
    // not built yet: only the popup discard
    Record("MouseOnPlayer", action, 0, x, y);
    if (action != 3) return;
    moves.SelSlot = carddisp.DragSlot;
    PlayerDiscard();
}
