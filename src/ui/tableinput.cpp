#include "ui/tableinput.h"

TableInputState tableInput;

// not built yet: the menus and pointers of the main window
