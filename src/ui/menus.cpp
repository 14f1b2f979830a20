#include "ui/menus.h"

MenusState menus;
