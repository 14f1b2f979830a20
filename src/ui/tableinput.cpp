#include "ui/tableinput.h"

TableInputState tableInput;

// not built yet: the menus and pointers of the main window
void StartMenusEnabled(bool on) { tableInput.StartMenus = on; }
void ClearMustWait() { tableInput.MouseInhibited = false; }
