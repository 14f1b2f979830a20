/*
 * Shows the help pages of one folder in a browser, beside a contents tree, a keyword index and a
 * search. The list entries carry their page name under one data role, and a pick goes through
 * OpenListed to ShowPage, which sets the browser's source. The browser's change signal then
 * updates the title and the contents, so links and the history buttons are followed as well. At
 * most one window is tracked, through a pointer that clears itself when the window is deleted on
 * closing. OpenHelpWindow creates it or moves it to the right owner, and InstallHelpWindow
 * connects it to the program's help requests.
 */
#include "ui/helpwindow.h"

#include <QAction>
#include <QDialog>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "game/ai/helpasst.h"
#include "shell/generalstate.h"
#include "shell/messagehooks.h"
#include "ui/helpbook.h"
#include "ui/mainwindow.h"

namespace {
// Returns a reference so that OpenHelpWindow can store a new window in it. The window deletes
// itself on closing and QPointer then turns null, so no caller meets a dangling pointer.
QPointer<HelpWindow>& Current() {
    // handle: the help window while it is open.
    static QPointer<HelpWindow> window;
    return window;
}

// The item data role that holds a page name, with its anchor if it has one. The contents, the
// index and the search results share it, so one OpenListed serves all three.
constexpr int kPageRole = Qt::UserRole + 1;

// Cuts the anchor off: "Scoring.htm#boxes" gives "Scoring.htm", and a name without "#" comes back
// whole.
QString FileOf(const QString& page) { return page.section(QLatin1Char('#'), 0, 0); }
}  // namespace

// Builds the widgets first, then the connections, then fills the contents and the index. The help
// folder is asked for once and kept in folder_ for the life of the window.
HelpWindow::HelpWindow(QWidget* parent) : QMainWindow(parent, Qt::Window), folder_(HelpFolder()) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(kProgramTitle + QStringLiteral(" Help"));
    // Closing destroys the window, so the next request builds a fresh one with an empty history
    // and newly read contents.
    setAttribute(Qt::WA_DeleteOnClose);

    browser = new QTextBrowser;
    browser->setObjectName(QStringLiteral("helpBrowser"));
    browser->setSearchPaths({folder_});
    // Set before a page is loaded, because a document's default style sheet applies only to HTML
    // inserted after it.
    browser->document()->setDefaultStyleSheet(HelpStyleSheet());
    // Links to the web go to the desktop's browser and are not loaded into this window.
    browser->setOpenExternalLinks(true);

    contents = new QTreeWidget;
    contents->setObjectName(QStringLiteral("helpContents"));
    contents->setHeaderHidden(true);
    contents->setAccessibleName(QStringLiteral("Contents"));

    // The panes and fields are created without a parent; the layouts, the tab widget, the splitter
    // and the window take them over as they are added.
    auto* indexPane = new QWidget;
    indexFilter = new QLineEdit;
    indexFilter->setObjectName(QStringLiteral("helpIndexFilter"));
    indexFilter->setPlaceholderText(QStringLiteral("Type a keyword"));
    indexFilter->setAccessibleName(QStringLiteral("Index keyword"));
    indexList = new QListWidget;
    indexList->setObjectName(QStringLiteral("helpIndexList"));
    indexList->setAccessibleName(QStringLiteral("Index"));
    auto* indexLayout = new QVBoxLayout(indexPane);
    indexLayout->setContentsMargins(4, 4, 4, 4);
    indexLayout->addWidget(indexFilter);
    indexLayout->addWidget(indexList);

    auto* searchPane = new QWidget;
    searchText = new QLineEdit;
    searchText->setObjectName(QStringLiteral("helpSearchText"));
    searchText->setPlaceholderText(QStringLiteral("Words to find"));
    searchText->setAccessibleName(QStringLiteral("Words to find"));
    auto* searchButton = new QPushButton(QStringLiteral("&Search"));
    searchButton->setObjectName(QStringLiteral("helpSearchButton"));
    searchResults = new QListWidget;
    searchResults->setObjectName(QStringLiteral("helpSearchResults"));
    searchResults->setAccessibleName(QStringLiteral("Pages found"));
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(searchText);
    searchRow->addWidget(searchButton);
    auto* searchLayout = new QVBoxLayout(searchPane);
    searchLayout->setContentsMargins(4, 4, 4, 4);
    searchLayout->addLayout(searchRow);
    searchLayout->addWidget(searchResults);

    tabs = new QTabWidget;
    tabs->setObjectName(QStringLiteral("helpTabs"));
    // The order fixes the tab numbers 0, 1 and 2, which the focus handler, OpenListed, Search and
    // the two Show...Tab methods use as plain numbers.
    tabs->addTab(contents, QStringLiteral("&Contents"));
    tabs->addTab(indexPane, QStringLiteral("&Index"));
    tabs->addTab(searchPane, QStringLiteral("Sea&rch"));

    auto* split = new QSplitter;
    split->addWidget(tabs);
    split->addWidget(browser);
    // Extra width goes to the page; the side pane keeps its width when the window grows.
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    split->setSizes({260, 620});
    setCentralWidget(split);

    QToolBar* bar = addToolBar(QStringLiteral("Navigation"));
    bar->setObjectName(QStringLiteral("helpToolbar"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QAction* back = bar->addAction(QStringLiteral("< &Back"), browser, &QTextBrowser::backward);
    back->setObjectName(QStringLiteral("helpBack"));
    back->setShortcut(QKeySequence::Back);
    // The history is empty at first, and the browser reports availability through the signals
    // connected below, so both buttons start disabled.
    back->setEnabled(false);
    QAction* forward = bar->addAction(QStringLiteral("&Forward >"), browser, &QTextBrowser::forward);
    forward->setObjectName(QStringLiteral("helpForward"));
    forward->setShortcut(QKeySequence::Forward);
    forward->setEnabled(false);
    QAction* home = bar->addAction(QStringLiteral("&Home"), this,
                                   [this] { ShowPage(HelpPageForName(QStringLiteral("Introduction"))); });
    home->setObjectName(QStringLiteral("helpHome"));
    connect(browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    // This fires for links, Back and Forward as well as for ShowPage, so the title and the
    // contents need no update in those places.
    connect(browser, &QTextBrowser::sourceChanged, this, [this](const QUrl& url) { SourceChanged(url); });

    // Clicking and activating are both connected, since a single click does not activate an item
    // on every desktop. Where one click sends both, the second call finds the page already loaded
    // and does not load it again.
    connect(contents, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { OpenListed(item->data(0, kPageRole).toString()); });
    connect(contents, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { OpenListed(item->data(0, kPageRole).toString()); });
    connect(indexFilter, &QLineEdit::textChanged, this, [this](const QString& t) { FilterIndex(t); });
    // Return opens the keyword that FilterIndex has selected; with nothing selected it does
    // nothing.
    connect(indexFilter, &QLineEdit::returnPressed, this, [this] {
        if (QListWidgetItem* item = indexList->currentItem()) OpenListed(item->data(kPageRole).toString());
    });
    connect(indexList, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { OpenListed(item->data(kPageRole).toString()); });
    connect(indexList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { OpenListed(item->data(kPageRole).toString()); });
    connect(searchText, &QLineEdit::returnPressed, this, [this] { Search(searchText->text()); });
    connect(searchButton, &QPushButton::clicked, this, [this] { Search(searchText->text()); });
    connect(searchResults, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { OpenListed(item->data(kPageRole).toString()); });
    connect(searchResults, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { OpenListed(item->data(kPageRole).toString()); });

    // Moves the keyboard to the field of the tab just chosen. It runs only when the tab really
    // changes, so the Show...Tab methods set the focus themselves too.
    connect(tabs, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab == 1) indexFilter->setFocus();
        if (tab == 2) searchText->setFocus();
    });
    browser->document()->setDocumentMargin(10);

    FillContents();
    FillIndex();
    resize(900, 640);
}

// Turns the flat list of lines with levels into a tree. The list parents holds the chain of items
// above the current line. For levels 0, 1, 1, 0 the second line goes under the first; for the
// third the chain is cut back to one item, so it also goes under the first; the fourth empties the
// chain and starts a new top entry.
void HelpWindow::FillContents() {
    contents->clear();
    QList<QTreeWidgetItem*> parents;
    for (const HelpContentsLine& line : ReadHelpContents(folder_)) {
        while (parents.size() > line.level) parents.removeLast();
        auto* item = parents.isEmpty() ? new QTreeWidgetItem(contents) : new QTreeWidgetItem(parents.last());
        item->setText(0, line.title);
        item->setData(0, kPageRole, line.page);
        parents.append(item);
    }
}

void HelpWindow::FillIndex() {
    indexList->clear();
    // Only neighbours are compared below, so a repeated keyword gets its page title only where its
    // entries stand next to each other. The bounds test covers the first and last entries, and a
    // page is read for its title only when the keyword repeats.
    const QList<HelpIndexEntry> index = ReadHelpIndex(folder_);
    for (qsizetype i = 0; i < index.size(); ++i) {
        const HelpIndexEntry& entry = index[i];
        // A keyword of several pages is listed once for each, with the page's title.
        const auto same = [&](qsizetype j) {
            return j >= 0 && j < index.size() && index[j].keyword.compare(entry.keyword, Qt::CaseInsensitive) == 0;
        };
        QString text = entry.keyword;
        if (same(i - 1) || same(i + 1))
            text += QStringLiteral(" (") + HelpPageTitle(ReadHelpPage(folder_, entry.page)) + QLatin1Char(')');
        auto* item = new QListWidgetItem(text, indexList);
        item->setData(kPageRole, entry.page);
    }
}

void HelpWindow::FilterIndex(const QString& text) {
    // Every keyword stays; the first one that begins with the text is chosen, as a book's index is read.
    for (int i = 0; i < indexList->count(); ++i) {
        // Empty text matches the first row, so clearing the field goes back to the top. When
        // nothing matches, the earlier choice stays.
        if (indexList->item(i)->text().startsWith(text.trimmed(), Qt::CaseInsensitive)) {
            indexList->setCurrentRow(i);
            indexList->scrollToItem(indexList->item(i), QAbstractItemView::PositionAtTop);
            return;
        }
    }
}

// An empty page name is ignored; that covers an entry without a page and the notice that a search
// found nothing.
void HelpWindow::OpenListed(const QString& page) {
    if (page.isEmpty()) return;
    ShowPage(page);
    // A page found by a search opens at the first place its words stand.
    if (tabs->currentIndex() == 2 && !lastSearch_.isEmpty()) {
        // The words together where they stand so, else the first of them.
        browser->moveCursor(QTextCursor::Start);
        // find searches forward from the cursor, so the cursor is put at the start before both
        // attempts. For "  meld   bonus " the first attempt looks for "meld bonus" and the second
        // for "meld" alone.
        if (!browser->find(lastSearch_.simplified())) {
            browser->moveCursor(QTextCursor::Start);
            browser->find(lastSearch_.simplified().section(QLatin1Char(' '), 0, 0));
        }
    }
}

// Builds a file address from the page name, with the part after the first "#" as its fragment. A
// page already shown is not loaded again: with an anchor it is scrolled there once more, without
// one the reader's place is kept.
void HelpWindow::ShowPage(const QString& page) {
    QUrl url = QUrl::fromLocalFile(folder_ + QLatin1Char('/') + FileOf(page));
    const QString anchor = page.section(QLatin1Char('#'), 1);
    if (!anchor.isEmpty()) url.setFragment(anchor);
    if (browser->source() == url) {
        if (!anchor.isEmpty()) browser->scrollToAnchor(anchor);
    } else {
        browser->setSource(url);
    }
    // show alone leaves a minimised window minimised, so it is restored first; raising and
    // activating then bring it to the front.
    if (isMinimized()) showNormal();
    show();
    raise();
    activateWindow();
}

void HelpWindow::ShowIndexTab() {
    tabs->setCurrentIndex(1);
    // Clearing a filled field runs FilterIndex with empty text, which selects the first keyword.
    indexFilter->clear();
    indexFilter->setFocus();
}

void HelpWindow::ShowSearchTab() {
    tabs->setCurrentIndex(2);
    searchText->setFocus();
}

// Gives the form that ShowPage accepts: the file name without its folder, then "#" and the anchor
// if there is one.
QString HelpWindow::CurrentPage() const {
    const QUrl url = browser->source();
    const QString file = url.fileName();
    return url.hasFragment() && !url.fragment().isEmpty() ? file + QLatin1Char('#') + url.fragment() : file;
}

void HelpWindow::Search(const QString& query) {
    // Kept because OpenListed marks these words in the page that is picked later, when the field
    // may already hold other text.
    lastSearch_ = query;
    searchText->setText(query);
    // Switching the tab shows the results and also meets the condition under which OpenListed
    // looks for the words.
    tabs->setCurrentIndex(2);
    searchResults->clear();
    const QList<HelpSearchHit> hits = SearchHelp(folder_, query);
    for (const HelpSearchHit& hit : hits) {
        auto* item = new QListWidgetItem(hit.title, searchResults);
        item->setData(kPageRole, hit.page);
    }
    // A blank query leaves the list empty without a notice. The notice has no item flags, so it
    // cannot be selected, and it carries no page.
    if (hits.isEmpty() && !query.trimmed().isEmpty()) {
        auto* none = new QListWidgetItem(QStringLiteral("(no page holds these words)"), searchResults);
        none->setFlags(Qt::NoItemFlags);
    }
}

void HelpWindow::SourceChanged(const QUrl& url) {
    // The contents follow the page shown.
    const QString file = url.fileName();
    setWindowTitle(kProgramTitle + QStringLiteral(" Help - ") + HelpPageTitle(ReadHelpPage(folder_, file)));
    // Selects the first contents line whose file matches, ignoring anchors. A page that is not in
    // the contents leaves the selection as it was. Setting the current item sends neither the
    // clicked nor the activated signal, so this does not open a page again.
    QTreeWidgetItemIterator it(contents);
    while (*it) {
        if (FileOf((*it)->data(0, kPageRole).toString()) == file) {
            contents->setCurrentItem(*it);
            contents->scrollToItem(*it);
            return;
        }
        ++it;
    }
}

namespace {
// A modal box blocks every window but its own: while one is open the help window becomes the box's, so its page
// can be read and scrolled with the box still up, and goes back to the main window when the box closes.
void OwnHelpWindowBy(HelpWindow* window, QWidget* owner) {
    if (window->parentWidget() == owner) return;
    // setParent hides a widget, so visibility and place are noted before it and put back after it.
    const bool shown = window->isVisible();
    const QRect place = window->geometry();
    window->setParent(owner, Qt::Window);
    window->setGeometry(place);
    if (shown) window->show();
}
}  // namespace

// Returns the one window, made if needed, and owned by the active modal box or else by the main
// window. The owner is null when there is neither, and the help window then stands alone.
HelpWindow* OpenHelpWindow() {
    QPointer<HelpWindow>& window = Current();
    QWidget* modal = QApplication::activeModalWidget();
    if (window && modal && window->isAncestorOf(modal)) modal = nullptr;  // a box of the help window itself
    QWidget* owner = modal ? modal : MainWindow();
    if (window) OwnHelpWindowBy(window, owner);
    if (modal) {
        auto* box = qobject_cast<QDialog*>(modal);
        // The property marks a box that is already connected, so asking for help several times
        // from one box connects it once.
        if (box && !box->property("helpWindowReturns").toBool()) {
            box->setProperty("helpWindowReturns", true);
            // The window is given back when the box finishes, because a box that is destroyed
            // while it owns the help window would delete it too. Current() is asked at that
            // moment, as the window may have been closed or made anew meanwhile.
            QObject::connect(box, &QDialog::finished, box, [] {
                if (HelpWindow* w = Current()) OwnHelpWindowBy(w, MainWindow());
            });
        }
    }
    if (!window) {
        window = new HelpWindow(owner);
        // Beside the game where the screen has room, over it where it has not.
        if (MainForm* main = MainWindow(); main && main->isVisible()) {
            const QRect screen = main->screen()->availableGeometry();
            // The new window is centred on the game's frame. If that place lies wholly outside the
            // usable screen area, it goes to the area's top left corner.
            QRect place(QPoint(0, 0), window->size());
            place.moveCenter(main->frameGeometry().center());
            place = place.intersected(screen).isEmpty() ? QRect(screen.topLeft(), window->size()) : place;
            window->move(place.topLeft());
        }
    }
    return window;
}

HelpWindow* CurrentHelpWindow() { return Current(); }

void InstallHelpWindow() {
    // Connects help requests to the window: the page is shown first, and the index tab comes
    // forward afterwards when it was asked for.
    SetHelpViewer([](const QString& page, bool showIndex) {
        HelpWindow* window = OpenHelpWindow();
        window->ShowPage(page);
        if (showIndex) window->ShowIndexTab();
    });
    // The message box knows only a topic number; ShowHelp turns it into a page and hands that to
    // the viewer set above.
    messageHooks.showHelp = [](int topic) { ShowHelp(topic); };
}
