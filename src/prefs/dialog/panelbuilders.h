#pragma once
// The preferences window's twenty panels, each made by a builder of its own: its frames, its check boxes, its other
// controls and their layout (Tab follows that layout). The window's frame registers them (AddConfigPanelBuilder)
// and runs them.
class ConfigDialog;
class QVBoxLayout;

// Registers each panel's builder through AddConfigPanelBuilder.
void RegisterPanelBuilders();
// The check boxes of a panel (panelFrame: the window's own, below the navigator) in the order they stand, each in
// its frame; one of no frame goes into `loose`.
void AddOptBoxes(ConfigDialog& form, int panel, QVBoxLayout* loose);
