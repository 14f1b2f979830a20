#include "online/prefneg.h"

#include "shell/notbuilt.h"

// not built yet: the form; records its call
void ShowPrefNeg(int mode) { NoteNotBuilt(QStringLiteral("ShowPrefNeg (%1)").arg(mode)); }
