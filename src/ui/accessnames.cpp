/*
 * Makes the main window readable to screen readers. NameControls installs a Qt accessibility
 * factory, drops default readers already made for the table's places, then names each listed
 * control. After that Qt gets a place's interface from PlaceReaderFactory, with PlaceRole choosing
 * the role by object name, and the PlaceReader makes its child readers when they are asked for. A
 * child holds a widget and an index and looks up its text and rectangle at each call, so it
 * follows the table without being updated.
 */
#include "ui/accessnames.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QWindow>

#include <vector>

#include "platform/filelistbox.h"
#include "platform/picturebox.h"
#include "table/statusbar.h"
#include "ui/mainwindow.h"
#include "ui/tablekeys.h"

namespace {
constexpr const char* kStatusBarName = "picStatusBar";

// One field of the status bar, read live from what the bar last drew there.
class StatusFieldReader : public QAccessibleInterface {
public:
    StatusFieldReader(QWidget* bar, int index) : bar_(bar), index_(index) {}
    // The field list can shrink after this reader was made, so the index is checked against its
    // present size: with 4 fields, index 4 is invalid until a fifth appears. A destroyed bar turns
    // the QPointer null, which is invalid too.
    bool isValid() const override { return bar_ && index_ < statusbar.readableFields.size(); }
    // No QObject stands behind a field, so Qt cannot look this reader up by object; PlaceReader
    // registers it by hand and keeps its Id.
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
        // The field's edges are in the bar's own coordinates, while accessibility rectangles are
        // in screen coordinates. The width is at least 1: left 40 and right 40 give 1, not an
        // empty rectangle.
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

// One item of a place (a card, a meld, a status-bar button), read live from the place as it lies now.
class PlaceItemReader : public QAccessibleInterface {
public:
    PlaceItemReader(QWidget* place, int index, QAccessible::Role role) : place_(place), index_(index), role_(role) {}
    // PlaceItems is asked again at each call, so no copy can go stale. When a place drops from 10
    // items to 9, the reader at index 9 turns invalid and gives an empty name and rectangle.
    bool isValid() const override { return place_ && index_ < PlaceItems(place_).size(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return place_ ? place_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(place_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        if (!isValid()) return {};
        if (t == QAccessible::Name) return PlaceItems(place_)[index_].name;
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid()) return {};
        const QRect r = PlaceItems(place_)[index_].rect;
        return QRect(place_->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return role_; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.invisible = !place_ || !place_->isVisible();
        // Visibility is settled above because it must also be answered for a destroyed place; the
        // lines below dereference place_ and index its items.
        if (!isValid()) return s;
        s.readOnly = true;
        s.focusable = place_->focusPolicy() & Qt::TabFocus;
        // Compared by item index, not child index: the status bar's first button is made as item 0
        // even with 3 fields before it.
        s.focused = KeyboardItem(place_) == index_;
        if (role_ == QAccessible::ListItem) {
            s.selectable = true;
            s.selected = PlaceItems(place_)[index_].selected;
        }
        return s;
    }

private:
    QPointer<QWidget> place_;
    int index_;
    QAccessible::Role role_;
};

// A place whose children are read live: a card place (its cards or melds, and what it holds as its description)
// or the status bar (its fields with text from the left, then its buttons).
class PlaceReader : public QAccessibleWidget {
public:
    PlaceReader(QWidget* place, QAccessible::Role role, bool statusBar)
        : QAccessibleWidget(place, role), statusBar_(statusBar) {}
    // Registered children belong to Qt's accessibility cache, so they are removed through their
    // Ids, not with delete.
    ~PlaceReader() override {
        for (const QAccessible::Id id : children_) QAccessible::deleteAccessibleInterface(id);
    }
    QString text(QAccessible::Text t) const override {
        // The name still comes from QAccessibleWidget, which reads what NameControls set on the
        // widget.
        if (t == QAccessible::Description && !statusBar_) return PlaceDescription(widget());
        return QAccessibleWidget::text(t);
    }
    // Fields come first, then items: 3 fields and 2 buttons count 5, with the fields at 0 to 2 and
    // the buttons at 3 and 4.
    int childCount() const override { return Fields() + static_cast<int>(PlaceItems(widget()).size()); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) return nullptr;
        // Readers are made in order up to the asked index, so children_ has no gaps and a position
        // in it is the child index. It does not shrink with the place; the bounds check above
        // hides the surplus readers until the place grows again.
        while (static_cast<int>(children_.size()) <= index) {
            const int i = static_cast<int>(children_.size());
            QAccessibleInterface* made = nullptr;
            if (i < Fields())
                made = new StatusFieldReader(widget(), i);
            else
                made = new PlaceItemReader(widget(), i - Fields(), statusBar_ ? QAccessible::Button : ItemRole());
            children_.push_back(QAccessible::registerAccessibleInterface(made));
        }
        // A field or a button child keeps its index; what it reads follows the place.
        if (statusBar_ && (index < Fields()) != IsField(index)) Remake(index);
        return QAccessible::accessibleInterface(children_[static_cast<size_t>(index)]);
    }
    // Searches only the readers made so far; any other interface gives -1.
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (size_t i = 0; i < children_.size(); ++i)
            if (QAccessible::accessibleInterface(children_[i]) == child) return static_cast<int>(i);
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int i = 0; i < childCount(); ++i)
            if (QAccessibleInterface* c = child(i); c && c->rect().contains(x, y)) return c;
        return nullptr;
    }

private:
    int Fields() const { return statusBar_ ? static_cast<int>(statusbar.readableFields.size()) : 0; }
    QAccessible::Role ItemRole() const { return QAccessible::ListItem; }
    bool IsField(int index) const {
        return dynamic_cast<StatusFieldReader*>(QAccessible::accessibleInterface(children_[size_t(index)])) != nullptr;
    }
    // Replaces a status-bar reader of the wrong kind. If the fields grow from 3 to 4, child 3 was
    // a button and has to become a field. The old interface is deleted, so a pointer to it must
    // not be used afterwards; the new one takes the same slot under a new Id.
    void Remake(int index) const {
        QAccessible::deleteAccessibleInterface(children_[size_t(index)]);
        QAccessibleInterface* made = index < Fields()
                                         ? static_cast<QAccessibleInterface*>(new StatusFieldReader(widget(), index))
                                         : new PlaceItemReader(widget(), index - Fields(), QAccessible::Button);
        children_[size_t(index)] = QAccessible::registerAccessibleInterface(made);
    }
    bool statusBar_;
    // Mutable because Qt declares child() const, yet it fills this list on demand.
    mutable std::vector<QAccessible::Id> children_;
};

// The role of a place read live, by its box's name; NoRole for any other object.
QAccessible::Role PlaceRole(QObject* object) {
    // This check also covers the factory's static_cast: a role other than NoRole means the object
    // is a widget and not null.
    if (!object || !object->isWidgetType()) return QAccessible::NoRole;
    const QString name = object->objectName();
    // Names are matched exactly, so a box renamed elsewhere but not here falls back to Qt's
    // default reader.
    if (name == QLatin1String(kStatusBarName)) return QAccessible::StatusBar;
    if (name == QLatin1String("PlayerArea") || name == QLatin1String("OpponentArea") ||
        name == QLatin1String("DiscardArea") || name == QLatin1String("MeldArea"))
        return QAccessible::List;
    if (name == QLatin1String("DeckBox") || name == QLatin1String("Table") || name == QLatin1String("picScoresheet"))
        return QAccessible::Pane;
    return QAccessible::NoRole;
}

QAccessibleInterface* PlaceReaderFactory(const QString&, QObject* object) {
    const QAccessible::Role role = PlaceRole(object);
    if (role == QAccessible::NoRole) return nullptr;
    return new PlaceReader(static_cast<QWidget*>(object), role, role == QAccessible::StatusBar);
}
}  // namespace

void NameControls(MainForm& form) {
    // The static installs the factory once, however often NameControls runs. It has to be in place
    // before the loop below, whose query would otherwise make a default reader.
    static const bool installed = [] {
        QAccessible::installFactory(PlaceReaderFactory);
        return true;
    }();
    (void)installed;
    // Each control must exist by now, since the loop uses the pointers unchecked.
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
        {form.menuBar(), "Menus"},
    };
    // Deleting by Id empties Qt's cache entry, so the next query goes to the factory. A
    // PlaceReader already there is kept, with its children.
    for (const auto& n : names) {
        // A place's reader comes from the factory: one made before it (as the box was first hidden or disabled) goes.
        if (PlaceRole(n.control) != QAccessible::NoRole)
            if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(n.control);
                made && !dynamic_cast<PlaceReader*>(made))
                QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
        n.control->setAccessibleName(QString::fromLatin1(n.name));
    }
}
