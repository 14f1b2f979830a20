#pragma once
// The help window: the pages of Help/ in a browser, with the contents, the index and a search across the pages,
// back and forward. One window, made on first use and owned by the main window when there is one.
#include <QMainWindow>

class QLineEdit;
class QListWidget;
class QTabWidget;
class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;
class QUrl;

class HelpWindow : public QMainWindow {
public:
    explicit HelpWindow(QWidget* parent = nullptr);
    // Shows a page ("Scoring.htm", "Scoring.htm#boxes") and brings the window up.
    void ShowPage(const QString& page);
    void ShowIndexTab();
    void ShowSearchTab();
    // The page now shown, with its anchor when it was opened at one.
    QString CurrentPage() const;
    void Search(const QString& query);

    QTextBrowser* browser = nullptr;
    QTabWidget* tabs = nullptr;
    QTreeWidget* contents = nullptr;
    QLineEdit* indexFilter = nullptr;
    QListWidget* indexList = nullptr;
    QLineEdit* searchText = nullptr;
    QListWidget* searchResults = nullptr;

private:
    void FillContents();
    void FillIndex();
    void FilterIndex(const QString& text);
    void OpenListed(const QString& page);
    void SourceChanged(const QUrl& url);
    QString folder_;
    QString lastSearch_;
};

// The window, made when first asked for.
HelpWindow* OpenHelpWindow();
// The window if it is open, else nullptr.
HelpWindow* CurrentHelpWindow();
// Makes ShowHelp and the message box's Help buttons show their pages in the help window.
void InstallHelpWindow();
