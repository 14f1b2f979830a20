/*
 * Reads a folder of help pages as a book: contents, keyword index, search, links and anchors. The
 * folder functions go through Text and HelpPageFiles and read the files again at each call, so
 * edits show at once; only the compiled patterns are kept. The others work on a page's HTML handed
 * to them. Markup is picked out with regular expressions, so pages must keep to the forms these
 * expect.
 */
#include "ui/helpbook.h"

#include <QDir>
#include <QRegularExpression>
#include <QTextDocumentFragment>

#include <algorithm>

#include "platform/savefile.h"

namespace {
QString Text(const QString& path) {
    QByteArray bytes;
    // A file that cannot be read gives the same empty string as an empty file, so a missing
    // contents.txt yields an empty list.
    if (!ReadFileWhole(path, bytes)) return {};
    return QString::fromUtf8(bytes);
}

const QRegularExpression& LinkPattern() {
    // Matches only targets in double quotes, with href anywhere inside the tag. The blank required
    // after the a keeps out tags such as abbr.
    static const QRegularExpression re(QStringLiteral("<a\\s[^>]*href\\s*=\\s*\"([^\"]*)\""),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}
}  // namespace

QList<HelpContentsLine> ReadHelpContents(const QString& folder) {
    QList<HelpContentsLine> lines;
    for (const QString& raw : Text(folder + QStringLiteral("/contents.txt")).split(QLatin1Char('\n'))) {
        QString line = raw;
        line.remove(QLatin1Char('\r'));
        if (line.trimmed().isEmpty() || line.trimmed().startsWith(QLatin1Char('#'))) continue;
        // The last bar divides the line, so a title may hold bars itself. Two blanks, then
        // "A|B|Page.htm", give level 1, title "A|B" and page "Page.htm". Three blanks also give
        // level 1, and tabs do not count as indent.
        const qsizetype bar = line.lastIndexOf(QLatin1Char('|'));
        if (bar < 0) continue;
        int blanks = 0;
        while (blanks < line.size() && line[blanks] == QLatin1Char(' ')) ++blanks;
        lines.append({blanks / 2, line.mid(blanks, bar - blanks).trimmed(), line.mid(bar + 1).trimmed()});
    }
    return lines;
}

QStringList HelpPageFiles(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("*.htm")}, QDir::Files, QDir::Name);
}

QString ReadHelpPage(const QString& folder, const QString& page) {
    // Cuts off an anchor, so the page of an index entry can be passed as it is: "Rules.htm#gin"
    // reads Rules.htm.
    return Text(folder + QLatin1Char('/') + page.section(QLatin1Char('#'), 0, 0));
}

QString HelpPageTitle(const QString& html) {
    static const QRegularExpression re(QStringLiteral("<title>(.*?)</title>"),
                                       QRegularExpression::CaseInsensitiveOption |
                                           QRegularExpression::DotMatchesEverythingOption);
    const auto m = re.match(html);
    // Going through fromHtml turns character entities in the title into plain characters. A page
    // without a title gives an empty string.
    return m.hasMatch() ? QTextDocumentFragment::fromHtml(m.captured(1)).toPlainText().trimmed() : QString();
}

QList<HelpIndexEntry> ReadHelpIndex(const QString& folder) {
    // The content attribute must follow name directly, both in double quotes, and only a page's
    // first such tag is read.
    static const QRegularExpression re(QStringLiteral("<meta\\s+name=\"keywords\"\\s+content=\"([^\"]*)\""),
                                       QRegularExpression::CaseInsensitiveOption);
    QList<HelpIndexEntry> index;
    for (const QString& page : HelpPageFiles(folder)) {
        const auto m = re.match(ReadHelpPage(folder, page));
        if (!m.hasMatch()) continue;
        for (const QString& item : m.captured(1).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            // On Rules.htm, "Knock; Gin#gin" gives Knock leading to Rules.htm and Gin leading to
            // Rules.htm#gin.
            const QString keyword = item.section(QLatin1Char('#'), 0, 0).trimmed();
            const QString anchor = item.section(QLatin1Char('#'), 1).trimmed();
            if (keyword.isEmpty()) continue;
            index.append({keyword, anchor.isEmpty() ? page : page + QLatin1Char('#') + anchor});
        }
    }
    // The stable sort keeps pages sharing a keyword in file name order.
    std::stable_sort(index.begin(), index.end(), [](const HelpIndexEntry& a, const HelpIndexEntry& b) {
        return a.keyword.compare(b.keyword, Qt::CaseInsensitive) < 0;
    });
    return index;
}

QString HelpPlainText(const QString& html) {
    static const QRegularExpression head(QStringLiteral("<head>.*</head>"),
                                         QRegularExpression::CaseInsensitiveOption |
                                             QRegularExpression::DotMatchesEverythingOption);
    QString body = html;
    // The head goes first so that its contents do not count as page text; SearchHelp adds the
    // title back itself.
    body.remove(head);
    return QTextDocumentFragment::fromHtml(body).toPlainText();
}

QList<HelpSearchHit> SearchHelp(const QString& folder, const QString& query) {
    const QStringList words = query.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QList<HelpSearchHit> hits;
    if (words.isEmpty()) return hits;
    for (const QString& page : HelpPageFiles(folder)) {
        const QString html = ReadHelpPage(folder, page);
        // The blank keeps the last word of the text from running into the title.
        const QString text = HelpPlainText(html) + QLatin1Char(' ') + HelpPageTitle(html);
        int total = 0;
        bool all = true;
        for (const QString& word : words) {
            // Words match inside longer ones, so "gin" is also found in "beginning". For "gin
            // knock", a page with 3 and 2 matches scores 5, while one with 10 and 0 is left out.
            const int n = static_cast<int>(text.count(word, Qt::CaseInsensitive));
            if (n == 0) {
                all = false;
                break;
            }
            total += n;
        }
        if (all) hits.append({page, HelpPageTitle(html), total});
    }
    std::stable_sort(hits.begin(), hits.end(), [](const HelpSearchHit& a, const HelpSearchHit& b) {
        return a.hits > b.hits;
    });
    return hits;
}

QList<HelpLink> HelpPageLinks(const QString& html) {
    QList<HelpLink> links;
    auto it = LinkPattern().globalMatch(html);
    while (it.hasNext()) {
        const QString href = it.next().captured(1);
        HelpLink link;
        // An external link keeps its whole address, including any "#" part. Within the book,
        // "Melds.htm#runs" splits into page and anchor, and "#runs" leaves the page empty.
        link.external = href.contains(QStringLiteral("://")) || href.startsWith(QStringLiteral("mailto:"));
        if (link.external) {
            link.page = href;
        } else {
            link.page = href.section(QLatin1Char('#'), 0, 0);
            link.anchor = href.section(QLatin1Char('#'), 1);
        }
        links.append(link);
    }
    return links;
}

QStringList HelpPageAnchors(const QString& html) {
    // The leading blank keeps out attributes that merely end in name or id, such as data-id.
    static const QRegularExpression re(QStringLiteral("\\s(?:name|id)\\s*=\\s*\"([^\"]+)\""),
                                       QRegularExpression::CaseInsensitiveOption);
    QStringList anchors;
    auto it = re.globalMatch(html);
    while (it.hasNext()) {
        const auto m = it.next();
        // The keywords' meta tag has a name too; it is no anchor.
        if (m.captured(1) != QStringLiteral("keywords")) anchors.append(m.captured(1));
    }
    return anchors;
}

QString HelpStyleSheet() {
    // The pieces join into one string with nothing between them, so each must be a complete rule.
    return QStringLiteral(
        "body { font-size: 11pt; }"
        "h1 { font-size: 17pt; color: #1d4d32; margin-bottom: 6px; }"
        "h2 { font-size: 13pt; color: #1d4d32; margin-top: 14px; }"
        "h3 { font-size: 11pt; color: #1d4d32; }"
        "a { color: #1a4f9c; }"
        "th { background-color: #dfe9df; text-align: left; padding: 3px; }"
        "td { padding: 3px; }"
        "p.note { background-color: #fefbda; padding: 4px; }"
        "p.see { color: #444444; }"
        "span.key { font-weight: bold; }"
        "span.ui { font-weight: bold; }");
}
