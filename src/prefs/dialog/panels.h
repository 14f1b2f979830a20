#pragma once
// The preferences window's look-and-listen panels (Colors, Cards, Card Back, Screen, Sound, Music): their own
// controls, previews and browse buttons, hooked into the window's building, loading, activation and closing.
class ConfigDialog;
class QGroupBox;

// Adds the panels' controls and connects their handlers (the window's building).
void BuildPanels(ConfigDialog& form);
// Sets them from the working values (the window's loading, after the working values are filled).
void LoadPanels();
// The first activation of an opening: the first colour target, the first sound event, the back previews.
void ActivatePanels();
// OK (applied true) and Cancel: a preview that does not match what is now in force is ended.
void EndPreviews(bool applied);

// A new frame at the end of a panel's column (0 left, 1 right).
QGroupBox* AddPanelFrame(ConfigDialog& form, int panel, const char* caption, int column);

// Each panel's part of the four steps above.
void BuildColorsPanel(ConfigDialog& form);
void ActivateColorsPanel();
void BuildCardPanels(ConfigDialog& form);
void LoadCardPanels();
void ActivateCardPanels();
void BuildScreenPanel(ConfigDialog& form);
void LoadScreenPanel();
void BuildSoundPanels(ConfigDialog& form);
void LoadSoundPanels();
void EndSoundPreviews(bool applied);
void EndColorPreview(bool applied);
// A music preview was played (the Music panel's Test, the file selector).
void MusicPreviewed();
