/* Scrawlpad's latency instruments: shared helpers (X11 probing, process handling).
   Helpers are static inline: each instrument uses only some of them. */
#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static inline double now_ms(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}
static inline void sleep_ms(double ms)
{
    if (ms > 0)
        usleep((useconds_t)(ms * 1000));
}
static inline int ignore_err(Display* d, XErrorEvent* e)
{
    (void)d;
    (void)e;
    return 0;
}

static inline unsigned long pix(Display* d, Window r, int x, int y)
{
    XImage* im = XGetImage(d, r, x, y, 1, 1, AllPlanes, ZPixmap);
    unsigned long v = im ? (XGetPixel(im, 0, 0) & 0xffffff) : 0;
    if (im)
        XDestroyImage(im);
    return v;
}

static inline void dump_ppm(Display* d, Window root, int W, int H, const char* out)
{
    XImage* im = XGetImage(d, root, 0, 0, W, H, AllPlanes, ZPixmap);
    FILE* f = fopen(out, "wb");
    if (!im || !f) {
        if (f)
            fclose(f);
        if (im)
            XDestroyImage(im);
        return;
    }
    fprintf(f, "P6\n%d %d\n255\n", W, H);
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
            unsigned long v = XGetPixel(im, x, y);
            unsigned char rgb[3] = { (v >> 16) & 255, (v >> 8) & 255, v & 255 };
            fwrite(rgb, 1, 3, f);
        }
    fclose(f);
    XDestroyImage(im);
}

static inline int has_class(Display* d, Window w, const char* cls)
{
    XClassHint ch;
    int ok = 0;
    if (XGetClassHint(d, w, &ch)) {
        if (!cls || !*cls)
            ok = 1;
        else if ((ch.res_name && strstr(ch.res_name, cls)) || (ch.res_class && strstr(ch.res_class, cls)))
            ok = 1;
        if (ch.res_name)
            XFree(ch.res_name);
        if (ch.res_class)
            XFree(ch.res_class);
    }
    return ok;
}

/* w or a descendant (depth <= 3) with a WM_CLASS containing cls ("" = any WM_CLASS) */
static inline Window find_class(Display* d, Window w, const char* cls, int depth)
{
    Window root, parent, *kids = NULL, found = 0;
    unsigned int n = 0;
    if (has_class(d, w, cls))
        return w;
    if (depth <= 0)
        return 0;
    if (!XQueryTree(d, w, &root, &parent, &kids, &n))
        return 0;
    for (unsigned int i = 0; i < n && !found; i++)
        found = find_class(d, kids[i], cls, depth - 1);
    if (kids)
        XFree(kids);
    return found;
}

static inline int big_viewable(Display* d, Window w, int W, int H)
{
    XWindowAttributes wa;
    return XGetWindowAttributes(d, w, &wa) && wa.map_state == IsViewable && wa.width >= W && wa.height >= H;
}

/* a viewable child of the root of at least W x H (0 if none) */
static inline Window covering(Display* d, Window root, int W, int H)
{
    Window r, p, *k = NULL, hit = 0;
    unsigned int n = 0;
    if (!XQueryTree(d, root, &r, &p, &k, &n))
        return 0;
    for (int i = (int)n - 1; i >= 0 && !hit; i--)
        if (big_viewable(d, k[i], W, H))
            hit = k[i];
    if (k)
        XFree(k);
    return hit;
}

/* Wait until a covering window is present (want=1) or absent (want=0).
   Root SubstructureNotify events are looked at as they come (MapNotify /
   ConfigureNotify of a big window), with a full scan every 2 ms as fallback.
   Returns the time (ms, now_ms clock) or -1 on timeout; *win gets the window. */
static inline double wait_cover(
    Display* d, Window root, int W, int H, int want, double timeout_ms, Window* win)
{
    double t0 = now_ms(), last_scan = -1e9;
    struct pollfd pfd = { ConnectionNumber(d), POLLIN, 0 };
    for (;;) {
        while (XPending(d)) {
            XEvent ev;
            XNextEvent(d, &ev);
            if (want && (ev.type == MapNotify || ev.type == ConfigureNotify)) {
                Window w = ev.type == MapNotify ? ev.xmap.window : ev.xconfigure.window;
                if (big_viewable(d, w, W, H)) {
                    if (win)
                        *win = w;
                    return now_ms();
                }
            }
        }
        double t = now_ms();
        if (t - last_scan >= 2.0) {
            Window c = covering(d, root, W, H);
            if ((want && c) || (!want && !c)) {
                if (win)
                    *win = c;
                return now_ms();
            }
            last_scan = now_ms();
        }
        if (t - t0 > timeout_ms)
            return -1;
        poll(&pfd, 1, 1);
    }
}

static inline void read_mem(long pid, long* rss, long* hwm)
{
    char path[64], line[256];
    FILE* f;
    *rss = *hwm = -1;
    snprintf(path, sizeof path, "/proc/%ld/status", pid);
    f = fopen(path, "r");
    if (!f)
        return;
    while (fgets(line, sizeof line, f)) {
        if (!strncmp(line, "VmRSS:", 6))
            *rss = atol(line + 6);
        if (!strncmp(line, "VmHWM:", 6))
            *hwm = atol(line + 6);
    }
    fclose(f);
}

static inline long wm_pid(Display* d, Window w)
{
    Atom a = XInternAtom(d, "_NET_WM_PID", False), type;
    int fmt;
    unsigned long n, after;
    unsigned char* data = NULL;
    long pid = -1;
    if (XGetWindowProperty(d, w, a, 0, 1, False, XA_CARDINAL, &type, &fmt, &n, &after, &data) == Success
        && data && n == 1)
        pid = (long)*(unsigned long*)data;
    if (data)
        XFree(data);
    return pid;
}

static inline pid_t launch(char** argv)
{
    pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        /* the launched program goes when this tool goes, whatever ends it */
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        signal(SIGPIPE, SIG_DFL);
        execvp(argv[0], argv);
        _exit(127);
    }
    setpgid(pid, pid);
    return pid;
}

/* SIGTERM to the process group we started, SIGKILL after 2 s */
static inline void end_group(pid_t pid)
{
    if (pid <= 0)
        return;
    kill(-pid, SIGTERM);
    for (int i = 0; i < 200; i++) {
        int st;
        if (waitpid(pid, &st, WNOHANG) == pid)
            return;
        usleep(10000);
    }
    kill(-pid, SIGKILL);
    waitpid(pid, NULL, 0);
}

static inline void click(Display* d)
{
    XTestFakeButtonEvent(d, 1, True, 0);
    XTestFakeButtonEvent(d, 1, False, 0);
    XFlush(d);
}

static inline void move_to(Display* d, int x, int y)
{
    XTestFakeMotionEvent(d, DefaultScreen(d), x, y, 0);
    XFlush(d);
}

static inline int cmpd(const void* a, const void* b)
{
    double x = *(const double*)a, y = *(const double*)b;
    return (x > y) - (x < y);
}

/* the palette: a viewable top-level whose client has WM_CLASS *crawlpad* and
   the given client size (52 x 23 collapsed). Returns the client window. */
static inline Window find_palette(Display* d, Window root, int cw, int ch)
{
    Window r, p, *k = NULL, hit = 0;
    unsigned int n = 0;
    if (!XQueryTree(d, root, &r, &p, &k, &n))
        return 0;
    for (int i = (int)n - 1; i >= 0 && !hit; i--) {
        XWindowAttributes wa;
        if (!XGetWindowAttributes(d, k[i], &wa) || wa.map_state != IsViewable)
            continue;
        Window c = find_class(d, k[i], "crawlpad", 3);
        if (!c)
            continue;
        XWindowAttributes ca;
        if (XGetWindowAttributes(d, c, &ca) && ca.map_state == IsViewable && ca.width == cw
            && ca.height == ch)
            hit = c;
    }
    if (k)
        XFree(k);
    return hit;
}

/* launch Scrawlpad and wait for its collapsed palette; returns the palette
   client and sets *tmap (ms after launch) */
static inline Window wait_palette(Display* d, Window root, double t0, double timeout, double* tmap)
{
    while (now_ms() - t0 < timeout) {
        Window c = find_palette(d, root, 52, 23);
        if (c) {
            *tmap = now_ms() - t0;
            return c;
        }
        while (XPending(d)) {
            XEvent ev;
            XNextEvent(d, &ev);
        }
        usleep(1000);
    }
    return 0;
}

/* absolute centre of the Start/Fertig button (top 52 x 23 of the palette's client) */
static inline void start_button(Display* d, Window root, Window palette, int* x, int* y)
{
    int ax = 0, ay = 0;
    Window child;
    XTranslateCoordinates(d, palette, root, 0, 0, &ax, &ay, &child);
    *x = ax + 26;
    *y = ay + 11;
}
