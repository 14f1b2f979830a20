#include "game/deadwood.h"

QString DeadwoodAnalysisText(const Checked<int, 0, 15>&, int, const QString&, int) { return {}; }  // not built yet
void DescribeDeadwood() {}  // not built yet
