/* Launches a program and measures it as a user would see it on an X server:
 *
 *   map_ms    launch -> its first top-level window is mapped
 *   paint_ms  launch -> the first real change of that window's content
 *             (XDamage; "real" = the window shows more than one colour, so
 *             a bare background fill does not count)
 *   rss_kb    peak resident memory (VmHWM) at the end
 *   idle_ns   CPU time of all its threads over the idle window, in ns
 *             (/proc/<pid>/task/<tid>/schedstat, not 10 ms ticks)
 *   idle_csw  context switches of all its threads in the idle window
 *             (each one a wake-up of an otherwise sleeping program)
 *   idle_dmg  screen updates of the window in the idle window (each drawn
 *             rectangle, as XDamage reports them raw)
 *
 * With --click X,Y the pointer clicks at (X, Y) of the window after the
 * settling time, and the "idle" window then measures the program at work
 * after that click (a game clock running, say).
 *
 * Usage: xlaunch [--settle S] [--idle S] [--min-size WxH] [--click X,Y] -- program args...
 * The program is killed at the end. One line of key=value goes to stdout.
 * Needs an X server without a window manager (top-level windows are
 * children of the root window), as Xvfb gives. */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/XTest.h>

#include <dirent.h>
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

static pid_t child;

static void die(const char *msg)
{
    fprintf(stderr, "xlaunch: %s\n", msg);
    if (child > 0)
        kill(child, SIGKILL);
    exit(1);
}

/* CPU ns and context switches summed over every thread of the process. */
static void proc_usage(pid_t pid, unsigned long long *ns, unsigned long long *csw)
{
    char path[128];
    *ns = 0;
    *csw = 0;
    snprintf(path, sizeof path, "/proc/%d/task", (int)pid);
    DIR *d = opendir(path);
    if (!d)
        return;
    struct dirent *e;
    while ((e = readdir(d))) {
        if (e->d_name[0] == '.')
            continue;
        char p[512], line[256];
        snprintf(p, sizeof p, "%s/%s/schedstat", path, e->d_name);
        FILE *f = fopen(p, "r");
        if (f) {
            unsigned long long run = 0, wait = 0, slices = 0;
            if (fscanf(f, "%llu %llu %llu", &run, &wait, &slices) == 3)
                *ns += run;
            fclose(f);
        }
        snprintf(p, sizeof p, "%s/%s/status", path, e->d_name);
        f = fopen(p, "r");
        if (f) {
            unsigned long long v;
            while (fgets(line, sizeof line, f))
                if (sscanf(line, "voluntary_ctxt_switches: %llu", &v) == 1 ||
                    sscanf(line, "nonvoluntary_ctxt_switches: %llu", &v) == 1)
                    *csw += v;
            fclose(f);
        }
    }
    closedir(d);
}

static long peak_rss_kb(pid_t pid)
{
    char path[64], line[256];
    long kb = -1;
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE *f = fopen(path, "r");
    if (!f)
        return -1;
    while (fgets(line, sizeof line, f))
        if (sscanf(line, "VmHWM: %ld", &kb) == 1)
            break;
    fclose(f);
    return kb;
}

static int xerror_ignore(Display *d, XErrorEvent *e)
{
    (void)d;
    (void)e;   /* windows may vanish between an event and our request */
    return 0;
}

/* True when the window shows more than one colour. */
static int has_content(Display *dpy, Window w)
{
    XWindowAttributes a;
    if (!XGetWindowAttributes(dpy, w, &a) || a.map_state != IsViewable)
        return 0;
    XImage *img = XGetImage(dpy, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (!img)
        return 0;
    unsigned long first = XGetPixel(img, 0, 0);
    int found = 0;
    for (int y = 0; y < a.height && !found; y += 1)
        for (int x = 0; x < a.width; x += 1)
            if (XGetPixel(img, x, y) != first) {
                found = 1;
                break;
            }
    XDestroyImage(img);
    return found;
}

/* Waits for X events up to the given monotonic deadline; returns 0 on timeout. */
static int wait_event(Display *dpy, XEvent *ev, double deadline)
{
    while (!XPending(dpy)) {
        double left = deadline - now_ms();
        if (left <= 0)
            return 0;
        struct pollfd p = {ConnectionNumber(dpy), POLLIN, 0};
        poll(&p, 1, left > 1000 ? 1000 : (int)left + 1);
        if (waitpid(child, NULL, WNOHANG) == child)
            die("the program ended early");
    }
    XNextEvent(dpy, ev);
    return 1;
}

int main(int argc, char **argv)
{
    double settle_s = 4, idle_s = 10;
    int min_w = 100, min_h = 100;
    int click_x = -1, click_y = -1;
    int i = 1;
    for (; i < argc; ++i) {
        if (!strcmp(argv[i], "--settle") && i + 1 < argc)
            settle_s = atof(argv[++i]);
        else if (!strcmp(argv[i], "--idle") && i + 1 < argc)
            idle_s = atof(argv[++i]);
        else if (!strcmp(argv[i], "--min-size") && i + 1 < argc)
            sscanf(argv[++i], "%dx%d", &min_w, &min_h);
        else if (!strcmp(argv[i], "--click") && i + 1 < argc)
            sscanf(argv[++i], "%d,%d", &click_x, &click_y);
        else if (!strcmp(argv[i], "--")) {
            ++i;
            break;
        } else
            break;
    }
    if (i >= argc) {
        fprintf(stderr, "usage: xlaunch [--settle S] [--idle S] [--min-size WxH] [--click X,Y] -- program args...\n");
        return 2;
    }

    Display *dpy = XOpenDisplay(NULL);
    if (!dpy)
        die("cannot open the display");
    int dmg_event, dmg_error;
    if (!XDamageQueryExtension(dpy, &dmg_event, &dmg_error))
        die("the X server has no DAMAGE extension");
    XSetErrorHandler(xerror_ignore);
    Window root = DefaultRootWindow(dpy);
    XSelectInput(dpy, root, SubstructureNotifyMask);
    XSync(dpy, False);

    const double t0 = now_ms();
    child = fork();
    if (child < 0)
        die("fork failed");
    if (child == 0) {
        execvp(argv[i], argv + i);
        _exit(127);
    }

    /* Every new top-level window gets a damage watch from its creation; the
     * first one mapped at a useful size is the program's window. */
    Window target = None;
    double map_ms = -1, paint_ms = -1;
    const double limit = t0 + 20000;
    XEvent ev;
    while (paint_ms < 0) {
        if (!wait_event(dpy, &ev, limit))
            die("no window with content within 20 s");
        if (ev.type == CreateNotify && ev.xcreatewindow.parent == root && !ev.xcreatewindow.override_redirect) {
            XDamageCreate(dpy, ev.xcreatewindow.window, XDamageReportRawRectangles);
        } else if (ev.type == MapNotify && target == None && !ev.xmap.override_redirect) {
            XWindowAttributes a;
            if (XGetWindowAttributes(dpy, ev.xmap.window, &a) && a.width >= min_w && a.height >= min_h) {
                target = ev.xmap.window;
                map_ms = now_ms() - t0;
                if (has_content(dpy, target))
                    paint_ms = now_ms() - t0;
            }
        } else if (ev.type == dmg_event + XDamageNotify) {
            XDamageNotifyEvent *d = (XDamageNotifyEvent *)&ev;
            const double t = now_ms() - t0;
            XDamageSubtract(dpy, d->damage, None, None);
            if (d->drawable == target && has_content(dpy, target))
                paint_ms = t;
        }
    }

    /* Let start-up work (a splash, late loading) pass, then watch it idle. */
    double settle_end = now_ms() + settle_s * 1000;
    while (wait_event(dpy, &ev, settle_end))
        if (ev.type == dmg_event + XDamageNotify)
            XDamageSubtract(dpy, ((XDamageNotifyEvent *)&ev)->damage, None, None);
    if (click_x >= 0) {
        int rx, ry;
        Window dummy;
        XTranslateCoordinates(dpy, target, root, click_x, click_y, &rx, &ry, &dummy);
        XTestFakeMotionEvent(dpy, DefaultScreen(dpy), rx, ry, CurrentTime);
        XTestFakeButtonEvent(dpy, 1, True, CurrentTime);
        XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
        XFlush(dpy);
        /* Let the reaction to the click itself pass. */
        double react_end = now_ms() + 1000;
        while (wait_event(dpy, &ev, react_end))
            if (ev.type == dmg_event + XDamageNotify)
                XDamageSubtract(dpy, ((XDamageNotifyEvent *)&ev)->damage, None, None);
    }
    unsigned long long ns0, csw0, ns1, csw1;
    long damage = 0;
    proc_usage(child, &ns0, &csw0);
    double idle_end = now_ms() + idle_s * 1000;
    while (wait_event(dpy, &ev, idle_end))
        if (ev.type == dmg_event + XDamageNotify) {
            XDamageNotifyEvent *d = (XDamageNotifyEvent *)&ev;
            if (d->drawable == target)
                ++damage;
            XDamageSubtract(dpy, d->damage, None, None);
        }
    proc_usage(child, &ns1, &csw1);
    const long rss = peak_rss_kb(child);

    kill(child, SIGTERM);
    for (int k = 0; k < 100 && waitpid(child, NULL, WNOHANG) != child; ++k)
        usleep(20000);
    kill(child, SIGKILL);
    waitpid(child, NULL, 0);

    printf("map_ms=%.2f paint_ms=%.2f rss_kb=%ld idle_ns=%llu idle_csw=%llu idle_dmg=%ld\n", map_ms, paint_ms, rss,
           ns1 - ns0, csw1 - csw0, damage);
    XCloseDisplay(dpy);
    return 0;
}
