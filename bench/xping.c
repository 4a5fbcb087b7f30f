/* xping WINDOW [TIMEOUT_MS]: does the program owning WINDOW still handle
 * events? Sends it the window manager's _NET_WM_PING, which Qt answers from
 * its user-interface thread, and waits for the answer on the root window.
 * Exit 0: answered; 1: no answer in time; 2: usage or X trouble.
 * Needs no window manager. Used by bench/soak.sh. */
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/select.h>
#include <sys/time.h>

static long nowMs(void)
{
    struct timeval tv;
    gettimeofday(&tv, NULL);
    return tv.tv_sec * 1000L + tv.tv_usec / 1000;
}

int main(int argc, char **argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: xping WINDOW [TIMEOUT_MS]\n");
        return 2;
    }
    const Window win = (Window)strtoul(argv[1], NULL, 0);
    const long timeout = argc > 2 ? atol(argv[2]) : 5000;
    Display *dpy = XOpenDisplay(NULL);
    if (!dpy)
        return 2;
    const Window root = DefaultRootWindow(dpy);
    const Atom protocols = XInternAtom(dpy, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(dpy, "_NET_WM_PING", False);
    /* Qt sends its answer to the root for whoever watches its structure
       (other toolkits: its substructure). */
    XSelectInput(dpy, root, StructureNotifyMask | SubstructureNotifyMask);
    const long stamp = nowMs() & 0x7fffffff;
    XEvent ev = {0};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = win;
    ev.xclient.message_type = protocols;
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = (long)ping;
    ev.xclient.data.l[1] = stamp;
    ev.xclient.data.l[2] = (long)win;
    XSendEvent(dpy, win, False, NoEventMask, &ev);
    XFlush(dpy);
    const long deadline = nowMs() + timeout;
    const int fd = ConnectionNumber(dpy);
    for (;;) {
        while (XPending(dpy)) {
            XEvent in;
            XNextEvent(dpy, &in);
            if (in.type == ClientMessage && in.xclient.window == root && (Atom)in.xclient.data.l[0] == ping &&
                in.xclient.data.l[1] == stamp) {
                XCloseDisplay(dpy);
                return 0;
            }
        }
        const long left = deadline - nowMs();
        if (left <= 0)
            break;
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(fd, &fds);
        struct timeval tv = {left / 1000, (left % 1000) * 1000};
        select(fd + 1, &fds, NULL, NULL, &tv);
    }
    XCloseDisplay(dpy);
    return 1;
}
