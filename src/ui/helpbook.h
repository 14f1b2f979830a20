#pragma once
// The help pages as a book: the contents (Help/contents.txt), the index (each page's keywords), the search
// across the pages, and the links of a page. Read from the files; the help window and the guide's maker use it.
#include <QList>
#include <QString>
#include <QStringList>

struct HelpContentsLine {
    int level = 0;  // 0 a top entry, 1 below the entry above, ...
    QString title;
    QString page;   // file name in the help folder
};

struct HelpIndexEntry {
    QString keyword;
    QString page;   // with "#anchor" where the keyword points into the page
};

struct HelpSearchHit {
    QString page;
    QString title;
    int hits = 0;
};

struct HelpLink {
    QString page;    // the page the link leads to, empty for a link within its own page
    QString anchor;  // empty for the top of the page
    bool external = false;
};

// contents.txt: one entry a line, "Title|Page.htm", two blanks of indent a level; "#" starts a remark.
QList<HelpContentsLine> ReadHelpContents(const QString& folder);
// Every page of the folder (*.htm), in name order.
QStringList HelpPageFiles(const QString& folder);
QString ReadHelpPage(const QString& folder, const QString& page);
QString HelpPageTitle(const QString& html);
// The keywords of every page (<meta name="keywords" content="a; b#anchor">), sorted without regard to case.
QList<HelpIndexEntry> ReadHelpIndex(const QString& folder);
// Pages holding every word of the query, most hits first.
QList<HelpSearchHit> SearchHelp(const QString& folder, const QString& query);
// The page's text without its markup.
QString HelpPlainText(const QString& html);
QList<HelpLink> HelpPageLinks(const QString& html);
// The anchors a page defines (<a name="x"> and id="x").
QStringList HelpPageAnchors(const QString& html);
// The pages' look, in the help window and in the printed guide.
QString HelpStyleSheet();
