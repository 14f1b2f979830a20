// Makes the printable user guide from the help pages: the contents' pages in their order in one PDF document,
// each page's title starting a new sheet, links between pages kept as their words.
//   makeguide HELP_FOLDER OUTPUT.pdf
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSet>
#include <QTextDocument>

#include <cstdio>

#include "ui/helpbook.h"

namespace {
// Takes what stands between the body tags of a help page, so that main can join many pages inside
// one pair of outer tags. A page without a body pair is used whole.
QString BodyOf(const QString& html) {
    static const QRegularExpression body(QStringLiteral("<body>(.*)</body>"),
                                         QRegularExpression::DotMatchesEverythingOption |
                                             QRegularExpression::CaseInsensitiveOption);
    const auto m = body.match(html);
    QString text = m.hasMatch() ? m.captured(1) : html;
    // On paper a link is its words.
    static const QRegularExpression link(QStringLiteral("<a\\s+href=\"[^\"]*\">(.*?)</a>"),
                                         QRegularExpression::DotMatchesEverythingOption |
                                             QRegularExpression::CaseInsensitiveOption);
    // The lazy (.*?) ends at the first closing tag. A greedy one would run on to the page's last
    // link and leave stray tags between.
    text.replace(link, QStringLiteral("\\1"));
    static const QRegularExpression anchor(QStringLiteral("<a\\s+name=\"[^\"]*\"></a>"),
                                           QRegularExpression::CaseInsensitiveOption);
    text.remove(anchor);
    return text;
}
}  // namespace

int main(int argc, char** argv) {
    // Must come before QGuiApplication is built, because Qt picks its platform plugin there.
    // Offscreen lets the tool run without a display, and a value already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: makeguide HELP_FOLDER OUTPUT.pdf\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QList<HelpContentsLine> contents = ReadHelpContents(folder);
    if (contents.isEmpty()) {
        std::fprintf(stderr, "makeguide: no contents in %s\n", argv[1]);
        return 1;
    }

    QString html = QStringLiteral("<html><body>"
                                  "<p style=\"font-size: 30pt; color: #1d4d32; margin-top: 180px;\" align=\"center\">"
                                  "<b>Rev Orari</b></p>"
                                  "<p style=\"font-size: 18pt;\" align=\"center\">User Guide</p>"
                                  "<p align=\"center\">Two-handed gin rummy by Velmorand Games</p>"
                                  "<h1 style=\"page-break-before: always;\">Contents</h1>");
    QStringList order;
    // Pages already put in the print order, since several contents lines can point into one page.
    QSet<QString> taken;
    for (const HelpContentsLine& line : contents) {
        // Drops the part from '#' on, so "a.html#x" and "a.html" count as one page and its text is
        // printed once.
        const QString page = line.page.section(QLatin1Char('#'), 0, 0);
        // The indent is filled in before the title, so a percent sign with a digit in a title is
        // not taken for a place marker. Level 2 is indented by 48px.
        html += QStringLiteral("<p style=\"margin-left: %1px; margin-top: 0px; margin-bottom: 2px;\">%2</p>")
                    .arg(line.level * 24)
                    .arg(line.level == 0 ? QStringLiteral("<b>") + line.title.toHtmlEscaped() + QStringLiteral("</b>")
                                         : line.title.toHtmlEscaped());
        if (!taken.contains(page)) {
            taken.insert(page);
            order << page;
        }
    }
    // Pages not in the contents follow at the end, so the guide holds every page.
    for (const QString& page : HelpPageFiles(folder))
        if (!taken.contains(page)) order << page;
    for (const QString& page : order) {
        QString body = BodyOf(ReadHelpPage(folder, page));
        body.replace(QStringLiteral("<h1>"), QStringLiteral("<h1 style=\"page-break-before: always;\">"));
        html += body;
    }
    html += QStringLiteral("</body></html>");

    QTextDocument doc;
    // The style sheet has to be set before setHtml, because it is applied while the HTML is read
    // and does not restyle text already loaded.
    doc.setDefaultStyleSheet(HelpStyleSheet());
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(10.5);
    doc.setDefaultFont(font);
    doc.setHtml(html);

    QPdfWriter pdf(QString::fromLocal8Bit(argv[2]));
    pdf.setTitle(QStringLiteral("Rev Orari User Guide"));
    pdf.setCreator(QStringLiteral("Velmorand Games"));
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(18, 18, 18, 18), QPageLayout::Millimeter);
    pdf.setResolution(300);
    doc.print(&pdf);
    // print() returns no result, so the size of the file is the test. QFileInfo gives 0 for a
    // missing file as well as for an empty one.
    if (QFileInfo(QString::fromLocal8Bit(argv[2])).size() == 0) {
        std::fprintf(stderr, "makeguide: nothing was written\n");
        return 1;
    }
    // The count is of help pages joined, not of printed sheets.
    std::printf("makeguide: %d pages of help in %s\n", static_cast<int>(order.size()), argv[2]);
    return 0;
}
