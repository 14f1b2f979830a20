#include "ui/accessnames.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPushButton>
#include <QToolBar>
#include <QWindow>

#include <vector>

#include "platform/filelistbox.h"
#include "platform/picturebox.h"
#include "table/statusbar.h"
#include "ui/mainwindow.h"

namespace {
constexpr const char* kStatusBarName = "picStatusBar";

// One field of the status bar, read live from what the bar last drew there.
class StatusFieldReader : public QAccessibleInterface {
public:
    StatusFieldReader(QWidget* bar, int index) : bar_(bar), index_(index) {}
    bool isValid() const override { return bar_ && index_ < statusbar.readableFields.size(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return bar_ ? bar_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(bar_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name && isValid() ? statusbar.readableFields[index_].text : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid()) return {};
        const StatusBarField& f = statusbar.readableFields[index_];
        return QRect(bar_->mapToGlobal(QPoint(f.left, 0)), QSize(std::max(f.right - f.left, 1), bar_->height()));
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.readOnly = true;
        s.invisible = !bar_ || !bar_->isVisible();
        return s;
    }

private:
    QPointer<QWidget> bar_;
    int index_;
};

// The status bar: its fields are its children, in their order from the left.
class StatusBarReader : public QAccessibleWidget {
public:
    explicit StatusBarReader(QWidget* bar) : QAccessibleWidget(bar, QAccessible::StatusBar) {}
    ~StatusBarReader() override {
        for (const QAccessible::Id id : fields_) QAccessible::deleteAccessibleInterface(id);
    }
    int childCount() const override { return static_cast<int>(statusbar.readableFields.size()); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) return nullptr;
        while (static_cast<int>(fields_.size()) <= index)
            fields_.push_back(QAccessible::registerAccessibleInterface(
                new StatusFieldReader(widget(), static_cast<int>(fields_.size()))));
        return QAccessible::accessibleInterface(fields_[static_cast<size_t>(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (size_t i = 0; i < fields_.size(); ++i)
            if (QAccessible::accessibleInterface(fields_[i]) == child) return static_cast<int>(i);
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int i = 0; i < childCount(); ++i)
            if (QAccessibleInterface* c = child(i); c && c->rect().contains(x, y)) return c;
        return nullptr;
    }

private:
    mutable std::vector<QAccessible::Id> fields_;
};

QAccessibleInterface* StatusBarReaderFactory(const QString&, QObject* object) {
    if (object && object->isWidgetType() && object->objectName() == QLatin1String(kStatusBarName))
        return new StatusBarReader(static_cast<QWidget*>(object));
    return nullptr;
}
}  // namespace

void NameControls(MainForm& form) {
    static const bool installed = [] {
        QAccessible::installFactory(StatusBarReaderFactory);
        return true;
    }();
    (void)installed;
    const struct {
        QWidget* control;
        const char* name;
    } names[] = {
        {form.Surface, "Table"},
        {form.Table, "Mat"},
        {form.DeckBox, "Stock"},
        {form.DiscardArea, "Discard pile"},
        {form.MeldArea, "Melds"},
        {form.PlayerArea, "Your hand"},
        {form.OpponentArea, "Opponent's hand"},
        {form.picBanner[0], "Your name and games"},
        {form.picBanner[1], "Opponent's name and games"},
        {form.picRules, "Rules"},
        {form.picScoresheet, "Scoresheet"},
        {form.picStatusBar, "Status bar"},
        {form.picTip, "Tip"},
        {form.picFloatCard, "Moving card"},
        {form.Toolbar, "Toolbar"},
        {form.flbFileList, "Scoreboard files"},
    };
    for (const auto& n : names) n.control->setAccessibleName(QString::fromLatin1(n.name));
}
