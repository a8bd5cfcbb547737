// xping WINDOW [TIMEOUT_MS]: sends the window manager's ping (_NET_WM_PING) to a top-level window and
// waits for the client to answer it. A client answers once its event loop has come to everything the
// server sent it before, so a test that typed keys knows them handled after a pong.
// Exit status: 0 pong, 1 no answer in time, 2 bad arguments or no display.
#include <X11/Xlib.h>
#include <cstdlib>
#include <ctime>
#include <poll.h>

static long long nowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000LL + ts.tv_nsec / 1000000;
}

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    char* end = nullptr;
    const Window target = static_cast<Window>(std::strtoul(argv[1], &end, 0));
    if (!end || *end)
        return 2;
    const long timeoutMs = argc > 2 ? std::atol(argv[2]) : 10000;
    Display* d = XOpenDisplay(nullptr);
    if (!d)
        return 2;
    const Window root = DefaultRootWindow(d);
    // The answer goes to the root window, as to the window manager; clients send it with one of these
    // masks or the other (Qt's with the structure one).
    XSelectInput(d, root, SubstructureNotifyMask | StructureNotifyMask);
    const Atom protocols = XInternAtom(d, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(d, "_NET_WM_PING", False);
    // A stamp of our own, so an answer to someone else's ping is not taken for ours.
    const long stamp = static_cast<long>(nowMs() & 0x7fffffff);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = target;
    e.xclient.message_type = protocols;
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(ping);
    e.xclient.data.l[1] = stamp;
    e.xclient.data.l[2] = static_cast<long>(target);
    XSendEvent(d, target, False, NoEventMask, &e);
    XFlush(d);
    const long long deadline = nowMs() + timeoutMs;
    for (;;) {
        while (XPending(d)) {
            XEvent r;
            XNextEvent(d, &r);
            if (r.type == ClientMessage && r.xclient.message_type == protocols && static_cast<Atom>(r.xclient.data.l[0]) == ping &&
                r.xclient.data.l[1] == stamp && static_cast<Window>(r.xclient.data.l[2]) == target) {
                XCloseDisplay(d);
                return 0;
            }
        }
        const long long left = deadline - nowMs();
        if (left <= 0)
            break;
        pollfd p{ConnectionNumber(d), POLLIN, 0};
        poll(&p, 1, static_cast<int>(left));
    }
    XCloseDisplay(d);
    return 1;
}
