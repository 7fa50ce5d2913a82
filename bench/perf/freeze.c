/*
 * One of Scrawlpad's latency instruments, built and run by bench/side_by_side.sh.
 *
 * freeze.c - freeze latency: time from the input that starts a frozen-screen
 * overlay to the overlay window mapped and to its first paint on screen.
 *
 * Click mode (Scrawlpad, a resident program):
 *   freeze -click [-n N] [-cycles M] [-strokes K] [-hold ms] [-gap ms] -- scrawlpad
 *   Launches the program, waits for its collapsed palette (52 x 23 client,
 *   WM_CLASS *crawlpad*), reads its idle RSS after 1 s, then N times: XTest
 *   click on Start -> wait for a viewable root child covering the screen
 *   ("map"); as soon as the window manager reparents the screen-sized surface
 *   into its frame (after the grab, before the frame is mapped), or at the
 *   latest at the map, it paints 9 probe pixels on the root with an
 *   IncludeInferiors GC in a marker colour (expected ^ 0x808080) -> polls the
 *   probes until they show the desktop colours again, i.e. the surface has
 *   drawn the frozen picture over them ("paint": first probe / all probes) ->
 *   after -hold ms reads VmRSS/VmHWM -> clicks Fertig and waits for the
 *   surface to go.  The frozen picture equals the live desktop, so without the
 *   markers a paint could not be seen.  A marker that is never overdrawn
 *   (the surface painted before the marker) is reported as paint=-1.
 *   With -strokes K, K pen strokes are drawn during the first freeze and the
 *   memory read again.  -cycles M: Start/Fertig cycles in all (>= N); memory
 *   after cycles 1, 10, 50, 100, ... and the last.
 * Launch mode (flameshot gui):
 *   freeze -launch [-hold ms] -- flameshot gui
 *   t0 = just before fork; map as above; paint = first probe that differs
 *   from its colour before the launch (as waitmap -paint).
 * Output: key=value lines.
 * Build: gcc -O2 -o freeze freeze.c -lX11 -lXtst
 */
#include "common.h"

#define NS 9

static int W, H, sx[NS], sy[NS];
static unsigned long base[NS];

/* poll the probes; mode 0: until a probe differs from base; mode 1: until a
   probe equals base again (markers overdrawn). Returns times of first / all. */
static void wait_probes(Display *d, Window root, int mode, double t0, double timeout, double *tany,
                        double *tall) {
    int done[NS] = {0}, ndone = 0;
    *tany = *tall = -1;
    double start = now_ms();
    while (now_ms() - start < timeout) {
        for (int k = 0; k < NS; k++) {
            if (done[k]) continue;
            unsigned long v = pix(d, root, sx[k], sy[k]);
            int hit = mode == 0 ? v != base[k] : v == base[k];
            if (hit) {
                done[k] = 1;
                ndone++;
                if (*tany < 0) *tany = now_ms() - t0;
            }
        }
        if (ndone == NS) { *tall = now_ms() - t0; return; }
        /* after the first probe, give the rest at most 300 ms */
        if (*tany >= 0 && now_ms() - t0 - *tany > 300) return;
        usleep(200);
    }
}

static long minflt(long pid) {
    char path[64], buf[1024];
    snprintf(path, sizeof path, "/proc/%ld/stat", pid);
    FILE *f = fopen(path, "r");
    if (!f) return -1;
    size_t n = fread(buf, 1, sizeof buf - 1, f);
    fclose(f);
    buf[n] = 0;
    char *p = strrchr(buf, ')');
    long v = -1;
    /* fields after the command: state ppid pgrp session tty tpgid flags minflt */
    if (p) sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %ld", &v);
    return v;
}

static void mark(Display *d, Window root, GC gc) {
    for (int k = 0; k < NS; k++) {
        XSetForeground(d, gc, base[k] ^ 0x808080);
        XFillRectangle(d, root, gc, sx[k], sy[k], 1, 1);
    }
    XFlush(d);
}

/* click mode: wait for the surface. The markers go on the screen as soon as
   the window manager reparents a screen-sized client into its frame (that is
   after the grab: the program maps the surface only after reading the
   screen) or, at the latest, when a covering window is mapped; the surface
   can draw to the screen only once its frame is mapped. Returns the map
   time (now_ms clock) or -1; *tmark gets the marker time. */
static double wait_surface(Display *d, Window root, GC gc, double timeout_ms, Window *win,
                           double *tmark) {
    double t0 = now_ms(), last_scan = -1e9;
    struct pollfd pfd = {ConnectionNumber(d), POLLIN, 0};
    *tmark = -1;
    for (;;) {
        while (XPending(d)) {
            XEvent ev;
            XNextEvent(d, &ev);
            if (ev.type == ReparentNotify && ev.xreparent.parent != root && gc && *tmark < 0) {
                XWindowAttributes wa;
                if (XGetWindowAttributes(d, ev.xreparent.window, &wa) && wa.width >= W &&
                    wa.height >= H) {
                    mark(d, root, gc);
                    *tmark = now_ms();
                }
            }
            if (ev.type == MapNotify || ev.type == ConfigureNotify) {
                Window w = ev.type == MapNotify ? ev.xmap.window : ev.xconfigure.window;
                if (big_viewable(d, w, W, H)) {
                    if (gc && *tmark < 0) { mark(d, root, gc); *tmark = now_ms(); }
                    *win = w;
                    return now_ms();
                }
            }
        }
        /* The scan asks the server about every top-level window; done often,
           it keeps the server busy while it reads and shows the screen. The
           root's MapNotify events come first anyway. */
        double t = now_ms();
        if (t - last_scan >= 20.0) {
            Window c = covering(d, root, W, H);
            if (c) {
                if (gc && *tmark < 0) { mark(d, root, gc); *tmark = now_ms(); }
                *win = c;
                return now_ms();
            }
            last_scan = now_ms();
        }
        if (t - t0 > timeout_ms) return -1;
        poll(&pfd, 1, 1);
    }
}

static void strokes(Display *d, int n) {
    for (int s = 0; s < n; s++) {
        int x = W / 8 + (s % 10) * W / 14, y = H / 4 + (s / 10 % 5) * H / 10;
        move_to(d, x, y);
        sleep_ms(15);
        XTestFakeButtonEvent(d, 1, True, 0);
        XFlush(d);
        sleep_ms(15);
        for (int k = 1; k <= 8; k++) {
            move_to(d, x + k * W / 80, y + k * H / 200);
            sleep_ms(10);
        }
        XTestFakeButtonEvent(d, 1, False, 0);
        XFlush(d);
        sleep_ms(20);
    }
}

int main(int argc, char **argv) {
    int clickmode = -1, n = 10, cycles = 0, nstrokes = 0, hold = 500, gap = 400, ci = -1;
    for (int i = 1; i < argc; i++) {
        if (!strcmp(argv[i], "--")) { ci = i + 1; break; }
        else if (!strcmp(argv[i], "-click")) clickmode = 1;
        else if (!strcmp(argv[i], "-launch")) clickmode = 0;
        else if (!strcmp(argv[i], "-n") && i + 1 < argc) n = atoi(argv[++i]);
        else if (!strcmp(argv[i], "-cycles") && i + 1 < argc) cycles = atoi(argv[++i]);
        else if (!strcmp(argv[i], "-strokes") && i + 1 < argc) nstrokes = atoi(argv[++i]);
        else if (!strcmp(argv[i], "-hold") && i + 1 < argc) hold = atoi(argv[++i]);
        else if (!strcmp(argv[i], "-gap") && i + 1 < argc) gap = atoi(argv[++i]);
        else { fprintf(stderr, "bad arg %s\n", argv[i]); return 2; }
    }
    if (ci < 0 || ci >= argc || clickmode < 0) { fprintf(stderr, "usage: see source\n"); return 2; }
    signal(SIGPIPE, SIG_IGN);
    Display *d = XOpenDisplay(NULL);
    if (!d) return 1;
    XSetErrorHandler(ignore_err);
    int scr = DefaultScreen(d);
    Window root = RootWindow(d, scr);
    W = DisplayWidth(d, scr);
    H = DisplayHeight(d, scr);
    XSelectInput(d, root, SubstructureNotifyMask);
    for (int k = 0; k < NS; k++) {
        sx[k] = W * (1 + (k % 3) * 2) / 6;
        sy[k] = H * (1 + (k / 3) * 2) / 6;
        base[k] = pix(d, root, sx[k], sy[k]);
    }
    XGCValues gv;
    gv.subwindow_mode = IncludeInferiors;
    GC gc = XCreateGC(d, root, GCSubwindowMode, &gv);
    if (covering(d, root, W, H)) { printf("error=screen already covered\n"); return 3; }

    if (!clickmode) {
        /* park the pointer where draglat parks it */
        move_to(d, W - 5, H - 5);
        XSync(d, False);
        double t0 = now_ms();
        pid_t pid = launch(argv + ci);
        Window win = 0;
        double tm = wait_cover(d, root, W, H, 1, 30000, &win);
        double tany = -1, tall = -1;
        if (tm >= 0) wait_probes(d, root, 0, t0, 10000, &tany, &tall);
        long rss = -1, hwm = -1, wp = -1;
        if (tm >= 0) {
            sleep_ms(hold);
            Window c = find_class(d, win, "", 3);
            wp = c ? wm_pid(d, c) : -1;
            read_mem(wp > 0 ? wp : pid, &rss, &hwm);
        }
        printf("launch map_ms=%.2f paint_ms=%.2f paint_all_ms=%.2f wmpid=%ld rss_kb=%ld hwm_kb=%ld\n",
               tm >= 0 ? tm - t0 : -1, tany, tall, wp, rss, hwm);
        fflush(stdout);
        end_group(pid);
        XCloseDisplay(d);
        return tm >= 0 ? 0 : 3;
    }

    /* click mode */
    move_to(d, W / 2, H - 5);
    XSync(d, False);
    double tl = now_ms(), tpal = -1;
    pid_t pid = launch(argv + ci);
    Window pal = wait_palette(d, root, tl, 30000, &tpal);
    if (!pal) { printf("error=no palette\n"); end_group(pid); return 3; }
    sleep_ms(1000);
    long rss, hwm;
    read_mem(pid, &rss, &hwm);
    printf("startup palette_ms=%.2f idle_rss_kb=%ld idle_hwm_kb=%ld\n", tpal, rss, hwm);
    sleep_ms(500); /* the palette moves to the corner at its first activation */
    int bx, by;
    start_button(d, root, pal, &bx, &by);
    printf("button x=%d y=%d\n", bx, by);
    move_to(d, bx, by);
    sleep_ms(300);
    if (cycles < n) cycles = n;
    int failures = 0;
    for (int c = 1; c <= cycles; c++) {
        int measured = c <= n;
        while (XPending(d)) { XEvent ev; XNextEvent(d, &ev); }
        long flt0 = minflt(pid);
        double t0 = now_ms();
        click(d);
        Window win = 0;
        double tmark = -1, tany = -1, tall = -1;
        double tm = wait_surface(d, root, measured ? gc : 0, 10000, &win, &tmark);
        if (tm < 0) { printf("error=no surface at cycle %d\n", c); failures++; break; }
        if (tmark >= 0) tmark -= t0;
        if (measured) wait_probes(d, root, 1, t0, 5000, &tany, &tall);
        if (measured) {
            sleep_ms(hold);
            read_mem(pid, &rss, &hwm);
            printf("freeze i=%d map_ms=%.2f mark_ms=%.2f paint_ms=%.2f paint_all_ms=%.2f rss_kb=%ld hwm_kb=%ld minflt=%ld\n",
                   c, tm - t0, tmark, tany, tall, rss, hwm, minflt(pid) - flt0);
            fflush(stdout);
        } else {
            sleep_ms(150);
        }
        if (c == 1 && nstrokes > 0) {
            strokes(d, nstrokes);
            move_to(d, bx, by);
            sleep_ms(500);
            read_mem(pid, &rss, &hwm);
            printf("strokes n=%d rss_kb=%ld hwm_kb=%ld\n", nstrokes, rss, hwm);
            fflush(stdout);
        }
        /* Fertig: the same button, the palette stays at the corner */
        click(d);
        double tg = wait_cover(d, root, W, H, 0, 10000, NULL);
        if (tg < 0) { printf("error=surface stays at cycle %d\n", c); failures++; break; }
        sleep_ms(measured ? gap : 100);
        if (c == 1 || c % 10 == 0 || c == cycles) {
            read_mem(pid, &rss, &hwm);
            printf("cycle i=%d rss_kb=%ld hwm_kb=%ld\n", c, rss, hwm);
            fflush(stdout);
        }
    }
    end_group(pid);
    XCloseDisplay(d);
    return failures ? 3 : 0;
}
