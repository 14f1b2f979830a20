// Starts a program and reports how long it took until it mapped a top-level window of at least a given size:
//   startwatch MIN_WIDTH MIN_HEIGHT PROGRAM [ARGUMENTS...]
// prints "PID MS" on standard output and leaves the program running (its own output goes to standard error). It watches the X server's map
// notifications of the root window's children (waking every 100 ms only to see whether the program ended), so it
// does not load the machine while it waits; a window
// counts only when its _NET_WM_PID names the started program. Exit status 1 when the program ends first or shows
// no such window within a minute (it is ended then).
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>

namespace {

double NowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    Reply<xcb_intern_atom_reply_t> r(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr), &std::free);
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

bool IsMainWindow(xcb_connection_t* c, xcb_window_t w, xcb_atom_t pidAtom, pid_t pid, int minW, int minH) {
    Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr), &std::free);
    if (!g || g->width < minW || g->height < minH) return false;
    Reply<xcb_get_property_reply_t> p(
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr), &std::free);
    if (!p || xcb_get_property_value_length(p.get()) != 4) return false;
    return *static_cast<const uint32_t*>(xcb_get_property_value(p.get())) == static_cast<uint32_t>(pid);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s MIN_WIDTH MIN_HEIGHT PROGRAM [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    const int minW = std::atoi(argv[1]), minH = std::atoi(argv[2]);
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "startwatch: cannot open the display\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t pidAtom = Atom(c, "_NET_WM_PID");  // a round trip: the mask is in force from here on

    const double start = NowMs();
    const pid_t pid = fork();
    if (pid < 0) return 2;
    if (pid == 0) {
        close(xcb_get_file_descriptor(c));
        dup2(STDERR_FILENO, STDOUT_FILENO);
        execvp(argv[3], argv + 3);
        _exit(127);
    }

    pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            const double at = NowMs();
            const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
            const xcb_window_t w = mapped ? reinterpret_cast<xcb_map_notify_event_t*>(event)->window : 0;
            std::free(event);
            if (mapped && IsMainWindow(c, w, pidAtom, pid, minW, minH)) {
                std::printf("%d %.0f\n", int(pid), at - start);
                return 0;
            }
        }
        if (xcb_connection_has_error(c)) return 2;
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return 1;
        if (NowMs() - start > 60000) {
            std::fprintf(stderr, "startwatch: no main window within a minute\n");
            kill(pid, SIGTERM);
            waitpid(pid, &status, 0);
            return 1;
        }
        poll(&fd, 1, 100);
    }
}
