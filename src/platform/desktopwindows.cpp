/*
 * Asks the X server about windows over the connection Qt already holds, and passes requests about
 * them to the window manager. Each public function starts from Connection(), which is null off
 * X11, and then gives its fallback answer. Queries wait for the server's reply, which a Reply
 * frees at the end of its scope. Changes are only queued on the connection, so the functions that
 * make them end with a flush.
 */
#include "platform/desktopwindows.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>

namespace {
// The connection belongs to Qt: it is borrowed for the call and must not be closed here.
xcb_connection_t* Connection() {
    auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!gui || QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = gui->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// xcb allocates its replies with malloc, so they are released with free, not delete.
struct FreeReply {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeReply>;

// The 0 lets the server create a name it does not know yet, so NONE comes back only when the
// request itself fails.
xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    const Reply<xcb_intern_atom_reply_t> r(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Takes the first screen of the setup; requests to the window manager and root coordinates refer
// to this root.
xcb_window_t Root(xcb_connection_t* c) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    return xcb_setup_roots_iterator(setup).data->root;
}

// A property of 32-bit values (windows, atoms); empty when it is not there.
QList<quint32> Values(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type) {
    QList<quint32> out;
    // The length is counted in 32-bit units, so at most 4096 values are read.
    const Reply<xcb_get_property_reply_t> r(
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, type, 0, 4096), nullptr));
    if (!r || r->format != 32) return out;
    const auto* v = static_cast<const quint32*>(xcb_get_property_value(r.get()));
    // The length comes in bytes, four to a value: 12 bytes are 3 windows. A property of another
    // type gives length 0 and so an empty list.
    const int n = xcb_get_property_value_length(r.get()) / 4;
    for (int i = 0; i < n; ++i) out.append(v[i]);
    return out;
}

// Prefers the UTF-8 title and falls back to the older WM_NAME, read as Latin-1, when the first is
// missing or empty. The limit of 1024 units is 4096 bytes of text.
QString Title(xcb_connection_t* c, xcb_window_t w) {
    auto text = [&](xcb_atom_t property, xcb_atom_t type, bool utf8) {
        const Reply<xcb_get_property_reply_t> r(
            xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, type, 0, 1024), nullptr));
        if (!r || r->format != 8) return QString();
        const auto* v = static_cast<const char*>(xcb_get_property_value(r.get()));
        const int n = xcb_get_property_value_length(r.get());
        return utf8 ? QString::fromUtf8(v, n) : QString::fromLatin1(v, n);
    };
    const QString named = text(Atom(c, "_NET_WM_NAME"), Atom(c, "UTF8_STRING"), true);
    return named.isEmpty() ? text(XCB_ATOM_WM_NAME, XCB_ATOM_STRING, false) : named;
}

QList<quint32> Children(xcb_connection_t* c, xcb_window_t w) {
    QList<quint32> out;
    const Reply<xcb_query_tree_reply_t> r(xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr));
    if (!r) return out;
    const xcb_window_t* v = xcb_query_tree_children(r.get());
    for (int i = 0; i < xcb_query_tree_children_length(r.get()); ++i) out.append(v[i]);
    return out;  // bottom first
}

// A request to the window manager about a window (EWMH): a client message to the root window.
void AskWindowManager(xcb_connection_t* c, xcb_window_t w, xcb_atom_t type, std::initializer_list<quint32> data) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = w;
    event.type = type;
    int i = 0;
    // A 32-bit client message has room for five values, so data must not hold more; those not
    // given stay 0.
    for (quint32 v : data) event.data.data32[i++] = v;
    // The event goes to the root with the two substructure masks because that is where a window
    // manager listens for such requests.
    xcb_send_event(c, 0, Root(c), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
}

// The handle is tested first because winId() would create a native window for a widget that has
// none yet.
xcb_window_t WindowOf(QWidget* window) {
    return window && window->windowHandle() ? static_cast<xcb_window_t>(window->winId()) : xcb_window_t(XCB_WINDOW_NONE);
}
}  // namespace

bool X11Desktop() { return Connection() != nullptr; }

QList<DesktopWindow> DesktopWindows() {
    QList<DesktopWindow> out;
    xcb_connection_t* c = Connection();
    if (!c) return out;
    const xcb_window_t root = Root(c);
    QList<quint32> stack = Values(c, root, Atom(c, "_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW);
    // An empty client list is taken as no window manager keeping one, and the root's children are
    // walked instead.
    const bool managed = !stack.isEmpty();
    if (!managed) stack = Children(c, root);
    // Both sources list the bottom window first, so walking from the end puts the topmost first.
    for (qsizetype i = stack.size() - 1; i >= 0; --i) {
        QString title = Title(c, stack[i]);
        if (!title.isEmpty()) {
            out.append({stack[i], title});
            continue;
        }
        // Entries of the client list are the programs' own windows, so one without a title is left
        // out. Only a child of the root may be a frame with the titled window inside it, and the
        // search goes one level down for that.
        if (managed) continue;
        const QList<quint32> inner = Children(c, stack[i]);
        for (qsizetype k = inner.size() - 1; k >= 0; --k) {
            title = Title(c, inner[k]);
            if (!title.isEmpty()) out.append({inner[k], title});
        }
    }
    return out;
}

bool SetSkipTaskbar(QWidget* window, bool skip) {
    xcb_connection_t* c = Connection();
    const xcb_window_t w = WindowOf(window);
    if (!c || w == XCB_WINDOW_NONE) return false;
    const xcb_atom_t state = Atom(c, "_NET_WM_STATE");
    const xcb_atom_t taskbar = Atom(c, "_NET_WM_STATE_SKIP_TASKBAR");
    const xcb_atom_t pager = Atom(c, "_NET_WM_STATE_SKIP_PAGER");
    // A window not mapped carries the state itself; a mapped one asks the window manager (EWMH).
    QList<quint32> now = Values(c, w, state, XCB_ATOM_ATOM);
    // Both hints are taken out before they are added again, so a repeated call makes no duplicates
    // and the window's other states are kept.
    now.removeAll(taskbar);
    now.removeAll(pager);
    if (skip) now << taskbar << pager;
    // The whole list replaces the property, whether the window is mapped or not; a visible window
    // sends the request to the window manager as well.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, state, XCB_ATOM_ATOM, 32, static_cast<uint32_t>(now.size()),
                        now.constData());
    // add or remove, from an application
    if (window->isVisible()) AskWindowManager(c, w, state, {skip ? 1u : 0u, taskbar, pager, 1});
    // xcb only buffers requests; without the flush the change could wait until something else is
    // sent.
    xcb_flush(c);
    return true;
}

bool SkipsTaskbar(QWidget* window) {
    xcb_connection_t* c = Connection();
    const xcb_window_t w = WindowOf(window);
    if (!c || w == XCB_WINDOW_NONE) return false;
    return Values(c, w, Atom(c, "_NET_WM_STATE"), XCB_ATOM_ATOM).contains(Atom(c, "_NET_WM_STATE_SKIP_TASKBAR"));
}

bool DesktopWindowShown(quint32 id) {
    xcb_connection_t* c = Connection();
    if (!c || id == 0) return false;
    const Reply<xcb_get_window_attributes_reply_t> r(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr));
    // Viewable means that the window and all its ancestors are mapped; a window that no longer
    // exists gives no reply and counts as not shown.
    return r && r->map_state == XCB_MAP_STATE_VIEWABLE;
}

// True means that the requests were sent, not that the window got the focus: the window manager
// decides that.
bool ActivateDesktopWindow(quint32 id) {
    xcb_connection_t* c = Connection();
    if (!c || id == 0) return false;
    // Out of the taskbar, on top, and the window manager asked to give it the focus (as a pager asks).
    xcb_map_window(c, id);
    const uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(c, id, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    AskWindowManager(c, id, Atom(c, "_NET_ACTIVE_WINDOW"), {2, XCB_CURRENT_TIME, 0});
    xcb_flush(c);
    return true;
}

QRect DesktopWindowPlace(quint32 id) {
    xcb_connection_t* c = Connection();
    if (!c || id == 0) return {};
    const Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr));
    // The geometry's own x and y are relative to the parent, which may be a frame. Translating the
    // window's corner (0, 0) to the root gives the screen position: a window at (4, 23) in a
    // borderless frame at (100, 50) comes out at (104, 73).
    const Reply<xcb_translate_coordinates_reply_t> at(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, id, Root(c), 0, 0), nullptr));
    if (!g || !at) return {};
    return QRect(at->dst_x, at->dst_y, g->width, g->height);
}

bool X11TrayPresent() {
    xcb_connection_t* c = Connection();
    if (!c) return true;
    // The selection's name ends in the screen number, here screen 0. A tray program owns it while
    // it runs, so no owner means no tray.
    const Reply<xcb_get_selection_owner_reply_t> r(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, Atom(c, "_NET_SYSTEM_TRAY_S0")), nullptr));
    return r && r->owner != XCB_WINDOW_NONE;
}
