/*
 * Runs a modal file picker whose drive, folder and file lists, filtered by a name pattern, feed
 * one selection line. RunSelector builds the form, sets its pattern, selection and caption, and
 * then calls Form_Activate, which reads all three, so they must be set first. A new drive or
 * folder passes through SetFolder, which refills both lists and presses the first file;
 * Fillist_MouseDown then copies that file to Label2 and previews it as a picture, sound or music.
 * The free functions reach the form through the file's own pointer, so they work for one form at a
 * time. Previews write straight into the preferences, so Cancel has to undo them. OK and Cancel
 * both end in Close, which leaves the answer in general.SelectorResult.
 */
#include "prefs/dialog/selector.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QStorageInfo>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "game/ai/autoplaystate.h"
#include "media/music.h"
#include "media/sound.h"
#include "platform/errors.h"
#include "platform/picturebox.h"
#include "prefs/dialog/cardspanel.h"
#include "prefs/dialog/configform.h"
#include "prefs/dialog/configstate.h"
#include "prefs/dialog/panels.h"
#include "prefs/prefs.h"
#include "shell/general.h"
#include "shell/generalstate.h"
#include "shell/message.h"
#include "table/cards/cardbackstate.h"
#include "table/tablesurface.h"
#include "prefs/dialog/configoptions.h"

namespace {

// handle: the form while it is loaded
QPointer<SelectorForm> form;

// The mode is read from the caption, so the title given to RunSelector must contain "Card Back",
// in this letter case, for panning and the offset handling to work.
bool CardBackMode() { return form && form->windowTitle().contains(QStringLiteral("Card Back")); }

// The patterns of the file list: "*.jpg;*.png;*.bmp" -> three name filters, matched in their exact case.
QStringList Filters(const QString& pattern) {
    // Empty parts are dropped and spaces around each part trimmed, so "*.mid; *.mp3;" gives
    // "*.mid" and "*.mp3".
    QStringList out;
    for (const QString& p : pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts)) out.append(p.trimmed());
    return out;
}

// The volume the folder lies on, as the drive list names it.
int DriveOf(const QString& path) {
    // The longest matching root wins. With "/" and "/home/u" in the list, "/home/u/cards" matches
    // both and takes "/home/u", 7 characters against 1. The result is -1 when no root matches.
    int best = -1;
    qsizetype length = -1;
    for (int i = 0; i < form->drvList->count(); ++i) {
        const QString root = form->drvList->itemData(i).toString();
        // The closing slash keeps "/home/u" from claiming "/home/user2"; "/" already ends in one
        // and is left as it is.
        const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
        if ((path == root || path.startsWith(prefix)) && root.size() > length) {
            best = i;
            length = root.size();
        }
    }
    return best;
}

void FillDrives() {
    // The home folder comes first, and a volume mounted at that same path is not listed twice.
    QStringList roots = {QDir::homePath()};
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        if (v.isValid() && v.isReady() && !roots.contains(v.rootPath())) roots.append(v.rootPath());
    }
    for (const QString& r : roots) form->drvList->addItem(r, r);
}

// Declared ahead because dirList_Change presses the first file, while the definition needs
// TestSound, which comes later.
void Fillist_MouseDown(int button);

// The file list follows the folder list's folder (dirList_Change).
void FillFiles() {
    // Clearing reports row -1 to the currentRowChanged handler, which ignores negative rows.
    form->filList->clear();
    QDir dir(form->folder);
    dir.setNameFilters(Filters(form->searchSpec));
    dir.setFilter(QDir::Files | QDir::Readable | QDir::CaseSensitive);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    form->filList->addItems(dir.entryList());
}

void dirList_Change() {
    Guard("Selector:DirList_Change", [] {
        FillFiles();
        // With no matching file the selection line keeps its old text.
        if (form->filList->count() == 0) return;
        form->filList->setCurrentRow(0);
        // Pressing the file replaces Label2 and starts its preview. Form_Activate suppresses this
        // so that the selection it was given survives the first filling of the lists.
        if (!form->SuppressFileClick) Fillist_MouseDown(1);
    });
}

// The folder list: the folder's ancestors from the root, the folder itself, then its subfolders.
void SetFolder(const QString& path) {
    // The path is copied before form->folder is assigned, because OpenHighlighted passes
    // form->folder itself.
    const QString clean = QDir::cleanPath(path);
    form->folder = clean;
    QListWidget* l = form->dirList;
    l->clear();
    QStringList chain;
    // Climbs from the folder to the root, putting each parent in front: "/home/u" gives "/",
    // "/home", "/home/u". The second test ends the climb when a path is its own parent, which
    // would otherwise loop forever.
    for (QString p = clean;; p = QFileInfo(p).path()) {
        chain.prepend(p);
        if (QDir(p).isRoot() || QFileInfo(p).path() == p) break;
    }
    int depth = 0;
    for (const QString& p : chain) {
        // A root has no file name, so its whole path is shown.
        const QString name = QDir(p).isRoot() ? p : QFileInfo(p).fileName();
        auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + name, l);
        // The full path is stored with the item, since the visible text is indented and holds just
        // the last name.
        item->setData(Qt::UserRole, p);
        ++depth;
    }
    // The last row at this point is the folder itself, so this must come before the subfolders are
    // appended.
    l->setCurrentRow(l->count() - 1);
    const QStringList subs = QDir(clean).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& s : subs) {
        // After the chain, depth is one more than the folder's own level, so the subfolders stand
        // two spaces further in. For "/home/u" the folder has 4 spaces and its subfolders 6.
        auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + s, l);
        item->setData(Qt::UserRole, QDir(clean).filePath(s));
    }
    const int drive = DriveOf(clean);
    if (drive >= 0) {
        // Without the blocker the new index would run DrvList_Change, which would open the root of
        // the drive in place of the folder wanted.
        const QSignalBlocker quiet(form->drvList);
        form->drvList->setCurrentIndex(drive);
    }
    dirList_Change();
}

// Dirlist_MouseUp and DirList_LostFocus: the highlighted folder is opened.
void OpenHighlighted() {
    Guard("Selector:Dirlist_MouseUp", [] {
        QListWidgetItem* item = form->dirList->currentItem();
        if (!item) return;
        // The path is copied out because SetFolder clears the list and deletes the item.
        const QString path = item->data(Qt::UserRole).toString();
        // One click can arrive as both itemClicked and itemActivated. After the first, the
        // highlight is on the open folder, so the second ends here.
        if (path == form->folder) return;
        if (!QDir(path).isReadable()) {
            ShowMessage(QStringLiteral("The folder \"%1\" cannot be read.").arg(path), 1, QStringLiteral("OK"), {},
                        {}, {}, 1, form->windowTitle());
            // Rebuilding the lists moves the highlight back from the unreadable folder to the open
            // one.
            SetFolder(form->folder);
            return;
        }
        SetFolder(path);
    });
}

// An unreadable drive is not opened: the box goes back to the drive of the current folder, with
// signals blocked so that this does not call the function again. If no drive matches, DriveOf's -1
// leaves the box with no choice.
void DrvList_Change() {
    const QString root = form->drvList->currentData().toString();
    if (QDir(root).isReadable()) {
        SetFolder(root);
    } else {
        const QSignalBlocker quiet(form->drvList);
        form->drvList->setCurrentIndex(DriveOf(form->folder));
    }
}

// Plays the file on the selection line. A pattern with "*.wav" plays as a sound effect; any other
// goes to the music player in place of whatever is playing.
void TestSound() {
    Guard("Selector:TestSound", [] {
        const QString file = form->Label2->text();
        if (SoundPattern(form->searchSpec)) {
            PlayEffect(file);
        } else {
            StopMusic();
            // The preference is switched on just around StartMusic and then put back, so a preview
            // does not change the user's setting.
            const bool kept = prefs.MusicEnabled;
            prefs.MusicEnabled = true;
            StartMusic(file);
            prefs.MusicEnabled = kept;
            config.MusicTested = true;  // the preferences' Cancel gives back the music of their opening
            // Tells the Sound and Music panels that a preview was played, so that EndSoundPreviews
            // has something to tidy up.
            MusicPreviewed();
        }
    });
}

void Fillist_MouseDown(int button) {
    Guard(
        "Selector:Fillist_MouseDown",
        [&] {
            QListWidgetItem* item = form->filList->currentItem();
            if (!item) return;
            form->Label2->setText(QDir(form->folder).filePath(item->text()));
            // The text now comes from the list, so TypedSelectionOK need not check it.
            form->edited = false;
            try {
                if (PicturePattern(form->searchSpec)) {
                    // Offsets panned for the previous picture do not belong to this one, so a new
                    // card back starts at its origin. Cancel restores the offsets held at
                    // activation.
                    if (CardBackMode()) prefs.BackOffX = prefs.BackOffY = 0;
                    GetSelectorPic(*form);
                } else if (form->searchSpec == QLatin1String("*.wav") || MusicPattern(form->searchSpec)) {
                    // With AutoSound checked, choosing a file plays it at once and the button
                    // offers a replay; otherwise the button has to be pressed.
                    if (form->Check1->isChecked()) {
                        TestSound();
                        form->cmdPlay->setText(QStringLiteral("Replay"));
                    } else {
                        form->cmdPlay->setText(QStringLiteral("Play"));
                    }
                }
            } catch (...) {
                // the preview or the play failed: the selection stands
            }
        },
        button);
}

// Disables the preferences' own controls while the selector is up. Locking records whether Apply
// was enabled and unlocking gives that state back, so the calls must come in pairs: a second lock
// in a row would record the disabled state. Does nothing when the preferences are not open.
void LockConfig(bool locked) {
    ConfigDialog* c = ConfigWindow();
    if (!c) return;
    c->Command3->setEnabled(!locked);
    c->cmdOK->setEnabled(!locked);
    c->cmdCancel->setEnabled(!locked);
    if (locked) {
        form->HeldApplyEnabled = c->cmdApply->isEnabled();
        c->cmdApply->setEnabled(false);
    } else {
        c->cmdApply->setEnabled(form->HeldApplyEnabled);
    }
    c->optnum[boxAutoSave]->setEnabled(!locked);
}

// The common end of OK and Cancel. The closed flag is set before done(), so that neither reject()
// nor the check after ExecModal in RunSelector runs Cancel a second time.
void Close(const QString& result, bool accepted) {
    LockConfig(false);
    general.SelectorResult = result;
    form->closed = true;
    form->done(accepted ? QDialog::Accepted : QDialog::Rejected);
}

// A selection the user typed: a folder opens in the lists; a file must exist and be readable.
bool TypedSelectionOK() {
    // Only text the user typed is checked; an empty line or "[none]" passes as no file chosen. A
    // typed folder is opened and false returned, so the form stays up for a file to be picked.
    const QString typed = form->Label2->text().trimmed();
    if (!form->edited || typed.isEmpty() || typed.contains(QStringLiteral("[none]"))) return true;
    const QFileInfo fi(typed);
    QString problem;
    if (!fi.exists()) {
        problem = QStringLiteral("\"%1\" does not exist.").arg(typed);
    } else if (!fi.isReadable()) {
        problem = QStringLiteral("\"%1\" cannot be read.").arg(typed);
    } else if (fi.isDir()) {
        SetFolder(fi.absoluteFilePath());
        return false;
    } else {
        // A relative path is made absolute, and this is the text cmdExit_Click then returns.
        form->Label2->setText(fi.absoluteFilePath());
        return true;
    }
    ShowMessage(problem + QStringLiteral("\nPlease choose a file from the lists or type the full path of a file."),
                1, QStringLiteral("OK"), {}, {}, {}, 1, form->windowTitle());
    return false;
}

// Shared by the OK button and a double-click in the file list. A typed selection that fails its
// check keeps the form open.
void cmdExit_Click(bool dblClick) {
    Guard(dblClick ? "Selector:filList_DblClick" : "Selector:cmdExit_Click", [&] {
        if (!TypedSelectionOK()) return;
        // With music switched off, pressing OK also silences a music preview that may still be
        // playing.
        if (!dblClick && !prefs.MusicEnabled) StopMusic();
        Close(form->Label2->text(), true);
    });
}

void cmdCancel_Click() {
    Guard("Selector:cmdCancel_Click", [] {
        // Music is touched when the selection has changed or music is switched off, the cases
        // where a preview may be playing. The old file starts again only if music is enabled.
        if (MusicPattern(form->searchSpec) &&
            (form->Label2->text() != form->OldSelection || !prefs.MusicEnabled)) {
            StopMusic();
            if (prefs.MusicEnabled) StartMusic(form->OldSelection);
        }
        // Panning and choosing a file write the preferences' offsets directly, so the values held
        // at activation are put back.
        if (CardBackMode()) {
            prefs.BackOffX = form->HeldBackOffX;
            prefs.BackOffY = form->HeldBackOffY;
        }
        Close(form->OldSelection, false);
    });
}

void Picture1_MouseMove(int button, int shift, double x, double y) {
    Guard(
        "Selector:Picture1_MouseMove",
        [&] {
            if (!CardBackMode() || button != 1) return;
            // Moves the offset against the drag, scaled from preview to picture, then makes the
            // current point the new start so that the next event adds only its own distance. With
            // offset 40, start 10, pointer at 16 and scale 2, the offset becomes 40 - 6 * 2 = 28
            // and the start 16. The result is held between 0 and max.
            auto step = [](int& offset, int& start, double at, int max) {
                offset = static_cast<int>(std::nearbyint(offset - (at - start) * cardBack.BackScale));
                start = static_cast<int>(std::nearbyint(at));
                offset = std::clamp(offset, 0, max);
            };
            // One axis pans: across if the picture has room there, otherwise down. The tests for
            // at least 1 also give std::clamp a valid upper bound.
            if (cardBack.BackOffMaxX >= 1) {
                step(prefs.BackOffX, form->PanStartX, x, cardBack.BackOffMaxX);
            } else if (cardBack.BackOffMaxY >= 1) {
                step(prefs.BackOffY, form->PanStartY, y, cardBack.BackOffMaxY);
            } else {
                return;
            }
            // Redrawn at every step, the origin included.
            GetSelectorPic(*form);
        },
        button, shift, x, y);
}

// Activation: the preferences locked, the preview set up, the lists at the current selection.
void Form_Activate() {
    Guard("Selector:Form_Activate", [] {
        form->Label3->clear();
        form->Picture1->Cls();
        // Must come before anything that can call Close, which unlocks with the Apply state
        // recorded here.
        LockConfig(true);
        // Held before any preview or file press can change the offsets; Cancel restores them.
        form->HeldBackOffX = prefs.BackOffX;
        form->HeldBackOffY = prefs.BackOffY;
        form->Check1->hide();
        form->cmdPlay->hide();
        form->Frame2->hide();
        form->Picture1->hide();
        // Taken from Label2, which RunSelector has already filled. Cancel returns this text.
        form->OldSelection = form->Label2->text();
        const QString old = form->OldSelection;
        // An empty text or one containing "[none]" means there is no file to preview or to look
        // for in the lists.
        const bool named = !old.isEmpty() && !old.contains(QStringLiteral("[none]"));
        if (PicturePattern(form->searchSpec)) {
            form->Picture1->show();
            if (named) {
                try {
                    GetSelectorPic(*form);
                } catch (...) {
                    // no preview
                }
            }
        } else if (MusicPattern(form->searchSpec) || SoundPattern(form->searchSpec)) {
            form->Frame2->show();
            form->Check1->show();
            form->cmdPlay->show();
        }
        form->SuppressFileClick = true;
        // Starts in the folder of the current file, or in the working directory if there is no
        // such file.
        SetFolder(named && FileExists(old) ? FilePath(old) : QDir::currentPath());
        form->SuppressFileClick = false;
        // Filling the lists highlighted the first file; that is removed so that only the file
        // already selected can appear chosen.
        form->filList->setCurrentRow(-1);
        const QString name = PathFile(old);
        for (int i = 0; named && i < form->filList->count(); ++i) {
            if (form->filList->item(i)->text().compare(name, Qt::CaseInsensitive) == 0) {
                // The row is set quietly, so finding the current file does not press and preview
                // it again.
                const QSignalBlocker quiet(form->filList);
                form->filList->setCurrentRow(i);
                break;
            }
        }
    });
}

}  // namespace

// The three tests look for one telltale part anywhere in the pattern, in exact case.
// "*.jpg;*.png;*.bmp" counts as pictures because of "*.png", and "*.mid;*.mp3;*.ogg;*.wma" as
// music because of "*.mid".
bool PicturePattern(const QString& p) {
    return p.contains(QStringLiteral("*.wmf")) || p.contains(QStringLiteral("*.png"));
}
bool MusicPattern(const QString& p) { return p.contains(QStringLiteral("*.mid")); }
bool SoundPattern(const QString& p) { return p.contains(QStringLiteral("*.wav")); }

SelectorForm::SelectorForm(QWidget* parent) : QDialog(parent) {
    // Set first because FillDrives, called further down, and the slots reach the form through this
    // pointer.
    form = this;
    setObjectName(QStringLiteral("Selector"));
    setWindowTitle(QStringLiteral("File Selector"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    {
        // Child widgets inherit this bold, dark red style. The group box titles keep it; plain()
        // takes it off the other controls.
        QFont f = font();
        f.setBold(true);
        setFont(f);
        QPalette p = palette();
        p.setColor(QPalette::WindowText, QColor(128, 0, 0));
        setPalette(p);
    }
    auto plain = [this](QWidget* w) {
        QFont f = font();
        f.setBold(false);
        w->setFont(f);
        QPalette p = w->palette();
        p.setColor(QPalette::WindowText, palette().color(QPalette::Text));
        w->setPalette(p);
        return w;
    };
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* Label1 = new QLabel(QStringLiteral("Current Selection:"));
    plain(Label1);
    Label2 = new QLineEdit;
    Label2->setObjectName(QStringLiteral("Label2"));
    plain(Label2);
    Label2->setMinimumWidth(373);
    Label2->setStyleSheet(QStringLiteral("QLineEdit { background: %1; }")
                              .arg(ColorFromValue(prefs.DialogBackColor).name()));
    top->addWidget(Label1);
    top->addWidget(Label2, 1);
    outer->addLayout(top);
    auto* body = new QHBoxLayout;
    Frame1 = new QGroupBox(QStringLiteral("Change Selection"));
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* lists = new QGridLayout(Frame1);
    drvList = new QComboBox;
    drvList->setObjectName(QStringLiteral("drvList"));
    dirList = new QListWidget;
    dirList->setObjectName(QStringLiteral("dirList"));
    filList = new QListWidget;
    filList->setObjectName(QStringLiteral("filList"));
    for (QWidget* w : {static_cast<QWidget*>(drvList), static_cast<QWidget*>(dirList),
                       static_cast<QWidget*>(filList)})
        plain(w);
    dirList->setMinimumSize(175, 182);
    filList->setMinimumSize(169, 200);
    lists->addWidget(drvList, 0, 0);
    lists->addWidget(dirList, 1, 0);
    lists->addWidget(filList, 0, 1, 2, 1);
    body->addWidget(Frame1, 1);
    auto* side = new QVBoxLayout;
    Frame2 = new QGroupBox(QStringLiteral("Sound"));
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* sv = new QVBoxLayout(Frame2);
    Check1 = new QCheckBox(QStringLiteral("AutoSound"));
    Check1->setObjectName(QStringLiteral("Check1"));
    // Checked before its signal is connected, so the button still reads "Play" at first.
    Check1->setChecked(true);
    cmdPlay = new QPushButton(QStringLiteral("Play"));
    cmdPlay->setObjectName(QStringLiteral("cmdPlay"));
    plain(Check1);
    plain(cmdPlay);
    sv->addWidget(Check1);
    sv->addWidget(cmdPlay);
    side->addWidget(Frame2);
    Picture1 = new PictureBox;
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFixedSize(72, 96);
    side->addWidget(Picture1, 0, Qt::AlignHCenter);
    Label3 = new QLabel;
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setAlignment(Qt::AlignCenter);
    plain(Label3);
    side->addWidget(Label3);
    side->addStretch(1);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdExit = new QPushButton(QStringLiteral("OK"));
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    plain(cmdCancel);
    plain(cmdExit);
    cmdExit->setDefault(true);
    cmdCancel->setAutoDefault(false);
    side->addWidget(cmdCancel);
    side->addWidget(cmdExit);
    body->addLayout(side);
    outer->addLayout(body, 1);
    // Must run before the signals are connected: the first item added to an empty combo box
    // becomes current, and that would open the home folder through DrvList_Change.
    FillDrives();

    // textEdited reports typing but not setText, so choosing from the list does not mark the text
    // as edited.
    connect(Label2, &QLineEdit::textEdited, this, [this] { edited = true; });
    connect(drvList, &QComboBox::currentIndexChanged, this, [] { DrvList_Change(); });
    connect(dirList, &QListWidget::itemClicked, this, [] { OpenHighlighted(); });
    connect(dirList, &QListWidget::itemActivated, this, [] { OpenHighlighted(); });
    connect(filList, &QListWidget::itemPressed, this, [] { Fillist_MouseDown(1); });
    connect(filList, &QListWidget::itemDoubleClicked, this, [] { cmdExit_Click(true); });
    // The focus test leaves out rows set while a folder is being loaded from another control, and
    // the button test leaves out mouse presses, which itemPressed already handles.
    connect(filList, &QListWidget::currentRowChanged, this, [this](int row) {
        // Moving in the list with the keys presses the file too.
        if (row >= 0 && filList->hasFocus() && !(QApplication::mouseButtons() & Qt::LeftButton)) Fillist_MouseDown(1);
    });
    connect(cmdPlay, &QPushButton::clicked, this, [this] {
        Guard("Selector:cmdPlay_Click", [this] {
            TestSound();
            if (Check1->isChecked()) cmdPlay->setText(QStringLiteral("Replay"));
        });
    });
    connect(Check1, &QCheckBox::toggled, this, [this](bool on) {
        cmdPlay->setText(on ? QStringLiteral("Replay") : QStringLiteral("Play"));
    });
    connect(cmdExit, &QPushButton::clicked, this, [] { cmdExit_Click(false); });
    connect(cmdCancel, &QPushButton::clicked, this, [] { cmdCancel_Click(); });
    // A drag is measured from the point where the button went down.
    connect(Picture1, &PictureBox::MouseDown, this, [this](int, int, double x, double y) {
        PanStartX = static_cast<int>(std::nearbyint(x));
        PanStartY = static_cast<int>(std::nearbyint(y));
    });
    connect(Picture1, &PictureBox::MouseMove, this,
            [](int button, int shift, double x, double y) { Picture1_MouseMove(button, shift, x, y); });
}

// Sends Escape through the full Cancel, so that the preferences are unlocked and the previews
// undone. The base reject() is not called, since Close ends the dialog itself.
void SelectorForm::reject() {
    if (!closed) cmdCancel_Click();
}

QString RunSelector(const QString& title, const QString& pattern, const QString& current) {
    TableSurface* t = TableBoxes();
    QWidget* parent = ConfigWindow() ? static_cast<QWidget*>(ConfigWindow())
                      : t         ? static_cast<QWidget*>(t->Window)
                                  : nullptr;
    SelectorForm* f = new SelectorForm(parent);
    form = f;
    f->searchSpec = pattern.trimmed();
    f->Label2->setText(current);
    f->setWindowTitle(title + QStringLiteral(" File Selector"));
    f->adjustSize();
    if (t && t->Window) {
        const QRect m = t->Window->frameGeometry();
        // Centres the form on the table window, 10 pixels lower. A window at left 100, 800 wide,
        // with a form 500 wide gives 100 + 300 / 2 = 250.
        f->move(m.left() + (m.width() - f->width()) / 2, m.top() + (m.height() - f->height()) / 2 + 10);
    }
    general.SelectorResult = current;
    Form_Activate();
    // The pointer is put on the OK button, except during automatic play.
    if (!autoPlay.AutoPlayActive) QCursor::setPos(f->cmdExit->mapToGlobal(f->cmdExit->rect().center()));
    f->show();
    ExecModal(*f);
    if (form && !f->closed) cmdCancel_Click();  // closed from outside: as Cancel
    // Deleting the form also empties the file's QPointer, so SelectorShowing turns false.
    delete f;
    return general.SelectorResult;
}

bool SelectorShowing() { return !form.isNull(); }

SelectorForm* SelectorWindow() { return form; }
