#pragma once
// The preferences window's panels: the page each one is built on, and the look-and-listen panels (Colors, Cards,
// Card Back, Screen, Sound, Music) with their own controls, previews and browse buttons, hooked into the window's
// building, loading, activation and closing.
class ConfigDialog;
class QGroupBox;
class QStackedWidget;
class QVBoxLayout;
class QWidget;

// A panel's empty page in the stack: a row at the top, two columns below it (each ending in a stretch once its
// builder put its frames in).
QWidget* AddPanelPage(QStackedWidget* stack);
QVBoxLayout* PanelTop(ConfigDialog& form, int panel);
QVBoxLayout* PanelColumn(ConfigDialog& form, int panel, int column);
// A new frame at the end of a panel's column (0 left, 1 right).
QGroupBox* AddPanelFrame(ConfigDialog& form, int panel, const char* caption, int column);

// Sets them from the working values (the window's loading, after the working values are filled).
void LoadPanels();
// The first activation of an opening: the first colour target, the first sound event, the back previews.
void ActivatePanels();
// OK (applied true) and Cancel: a preview that does not match what is now in force is ended.
void EndPreviews(bool applied);

// Each panel's part of the steps above; a Build adds the panel's own controls to what its builder made before
// and connects their handlers.
void BuildColorsPanel(ConfigDialog& form);
void ActivateColorsPanel();
void BuildCardsPanel(ConfigDialog& form);
void BuildCardBackPanel(ConfigDialog& form);
void LoadCardPanels();
void ActivateCardPanels();
void BuildScreenPanel(ConfigDialog& form);
void LoadScreenPanel();
void BuildSoundPanel(ConfigDialog& form);
void BuildMusicPanel(ConfigDialog& form);
void LoadSoundPanels();
void EndSoundPreviews(bool applied);
void EndColorPreview(bool applied);
// A music preview was played (the Music panel's Test, the file selector).
void MusicPreviewed();
