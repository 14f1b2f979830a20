#pragma once
// The room the main window's toolbar takes beside the table, as the table's layout reads it. The toolbar
// (ui/toolbar.h) docks the bar and marks the side it is docked at in the bar's property kToolbarAlign.
class QToolBar;

inline constexpr int kAlignTop = 1, kAlignLeft = 3;
inline constexpr char kToolbarAlign[] = "Align";

// The side the bar is docked at: kAlignTop or kAlignLeft (on top while it was never docked).
int AlignOf(const QToolBar& bar);
// The room the toolbar takes at the top (its height) and at the left (its width); 0 when it takes none.
int ToolBarTopOffset();
int ToolBarLeftOffset();
