#pragma once
// The hidden resources form: picture boxes that are never shown. They hold the card-image strip, the table and
// mat effect pictures, the flip and scratch buffer, the off-screen hand row and the status-bar button art.
// Each box carries its form name as its object name. The form is made on first use (a QApplication must exist)
// and lives until the program ends; it needs no main window.
class PictureBox;

struct IconsForm {
    PictureBox* CardImages = nullptr;            // the card-image strip (white background)
    PictureBox* picBackground = nullptr;         // the table effect picture
    PictureBox* picTableCloth = nullptr;         // the mat effect picture
    PictureBox* picfloattemp = nullptr;          // flip and scratch buffer
    PictureBox* PlayerSuperSlideArea = nullptr;  // the off-screen hand row
    PictureBox* Buttons = nullptr;               // the status-bar button art
};

IconsForm& Icons();

class QIcon;
// The game's icon at every size the package installs for the desktop (16 to 256 pixels), for the window and the
// tray.
QIcon ProgramIcon();
