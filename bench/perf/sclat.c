/*
 * One of Scrawlpad's latency instruments, built and run by bench/side_by_side.sh.
 *
 * sclat.c - input-to-screen latency per pointer move on a frozen-screen
 * overlay; draglat.c (anchors/peers) extended by a click mode for a resident
 * program (Scrawlpad) and by probe positions for a rubber band.
 *
 * Launch mode (peers, the same steps as draglat):
 *   sclat -launch [-n N] [-s S] [-pen [-sel] [-key K]] [-settle ms] -- flameshot gui
 *   launches, waits for a covering window and a changed centre pixel, settles.
 * Click mode (Scrawlpad):
 *   sclat -click [-n N] [-s S] [-pen | -probe line|cross|inside] -- scrawlpad
 *   launches, waits for the collapsed palette, 1.5 s, XTest click on Start,
 *   waits for the covering surface, settles.  The tool is the one the
 *   program's settings file (prepared by the caller) makes the default.
 * Then (both modes) as draglat: -pen: press at (W/8+60, H/2), moves of S px
 * to the right, probe = the pixel under the new pointer.  Otherwise press at
 * (W/8, H/8), diagonal moves of S px; the probe is
 *   inside: 15 px inside the new right edge, 40 px below the top (draglat)
 *   line:   the middle of the segment the band gained, (x1-S/2, y1-S/2)
 *   cross:  (x1, y0+S/2), on the new vertical crosshair line / right edge
 * Each move: read the probe, XTest motion, poll the probe until it differs
 * (timeout 2 s), 50 ms pause.
 * -damage: also count the X Damage rectangles the overlay's client window
 * gets per move (run it separately from timed runs: it reads events).
 * Output: "step k ms" lines, "dmg k area rects bw bh" lines with -damage,
 * "summary n= median= min= max= p90= timeouts=".
 * Build: gcc -O2 -o sclat sclat.c -lX11 -lXtst -lXdamage
 */
#include "common.h"
#include <X11/extensions/Xdamage.h>

static int dmg_base = -1;
static Damage dmg = 0;

/* drain the event queue; with damage, sum what this move damaged */
static void drain(Display *d, long *area, int *rects, int *bx0, int *by0, int *bx1, int *by1) {
    while (XPending(d)) {
        XEvent ev;
        XNextEvent(d, &ev);
        if (dmg && ev.type == dmg_base + XDamageNotify) {
            XDamageNotifyEvent *de = (XDamageNotifyEvent *)&ev;
            if (area) {
                *area += (long)de->area.width * de->area.height;
                (*rects)++;
                if (de->area.x < *bx0) *bx0 = de->area.x;
                if (de->area.y < *by0) *by0 = de->area.y;
                if (de->area.x + de->area.width > *bx1) *bx1 = de->area.x + de->area.width;
                if (de->area.y + de->area.height > *by1) *by1 = de->area.y + de->area.height;
            }
        }
    }
}

int main(int argc, char **argv) {
    int n = 30, step = 40, settle = 800, ci = -1, clickmode = -1;
    const char *shot = NULL, *key = NULL, *probe = "inside";
    int pen = 0, sel = 0, damage = 0, verbose = 0;
    for (int i = 1; i < argc; i++) {
        if (!strcmp(argv[i], "--")) { ci = i + 1; break; }
        else if (!strcmp(argv[i], "-n") && i + 1 < argc) n = atoi(argv[++i]);
        else if (!strcmp(argv[i], "-s") && i + 1 < argc) step = atoi(argv[++i]);
        else if (!strcmp(argv[i], "-settle") && i + 1 < argc) settle = atoi(argv[++i]);
        else if (!strcmp(argv[i], "-shot") && i + 1 < argc) shot = argv[++i];
        else if (!strcmp(argv[i], "-pen")) pen = 1;
        else if (!strcmp(argv[i], "-sel")) sel = 1;
        else if (!strcmp(argv[i], "-key") && i + 1 < argc) key = argv[++i];
        else if (!strcmp(argv[i], "-probe") && i + 1 < argc) probe = argv[++i];
        else if (!strcmp(argv[i], "-damage")) damage = 1;
        else if (!strcmp(argv[i], "-v")) verbose = 1;
        else if (!strcmp(argv[i], "-click")) clickmode = 1;
        else if (!strcmp(argv[i], "-launch")) clickmode = 0;
        else { fprintf(stderr, "bad arg %s\n", argv[i]); return 2; }
    }
    if (ci < 0 || ci >= argc || clickmode < 0) { fprintf(stderr, "usage: see source\n"); return 2; }
    signal(SIGPIPE, SIG_IGN);
    Display *d = XOpenDisplay(NULL);
    if (!d) return 1;
    XSetErrorHandler(ignore_err);
    int scr = DefaultScreen(d);
    Window root = RootWindow(d, scr);
    int W = DisplayWidth(d, scr), H = DisplayHeight(d, scr);
    int x0 = W / 8, y0 = H / 8;
    pid_t pid;
    Window win = 0;
    if (!clickmode) {
        move_to(d, W - 5, H - 5);
        XSync(d, False);
        unsigned long base = pix(d, root, W / 2, H / 2);
        pid = launch(argv + ci);
        double t0 = now_ms();
        int ok = 0;
        while (now_ms() - t0 < 30000) {
            win = covering(d, root, W, H * 95 / 100);
            if (win && pix(d, root, W / 2, H / 2) != base) { ok = 1; break; }
            usleep(2000);
        }
        if (!ok) { printf("overlay not seen\n"); end_group(pid); return 3; }
    } else {
        XSelectInput(d, root, SubstructureNotifyMask);
        move_to(d, W / 2, H - 5);
        XSync(d, False);
        double tl = now_ms(), tpal;
        pid = launch(argv + ci);
        Window pal = wait_palette(d, root, tl, 30000, &tpal);
        if (!pal) { printf("no palette\n"); end_group(pid); return 3; }
        sleep_ms(1500);
        int bx, by;
        start_button(d, root, pal, &bx, &by);
        move_to(d, bx, by);
        sleep_ms(200);
        while (XPending(d)) { XEvent ev; XNextEvent(d, &ev); }
        click(d);
        if (wait_cover(d, root, W, H, 1, 10000, &win) < 0) {
            printf("overlay not seen\n");
            end_group(pid);
            return 3;
        }
        XSelectInput(d, root, NoEventMask);
    }
    if (damage) {
        int eb, erb;
        Window c = find_class(d, win, "", 3);
        if (XDamageQueryExtension(d, &eb, &erb) && c) {
            dmg_base = eb;
            dmg = XDamageCreate(d, c, XDamageReportRawRectangles);
        }
        printf("damage on 0x%lx (%s)\n", (unsigned long)c, dmg ? "ok" : "unavailable");
    }
    usleep(settle * 1000);
    if (pen && sel) {
        move_to(d, x0, y0);
        usleep(100000);
        XTestFakeButtonEvent(d, 1, True, 0);
        XSync(d, False);
        usleep(50000);
        for (int k = 1; k <= 10; k++) {
            XTestFakeMotionEvent(d, scr, x0 + k * (W - 2 * x0) / 10, y0 + k * (H - 2 * y0) / 10, 0);
            XSync(d, False);
            usleep(30000);
        }
        XTestFakeButtonEvent(d, 1, False, 0);
        XSync(d, False);
        usleep(500000);
    }
    if (key) {
        KeyCode kc = XKeysymToKeycode(d, XStringToKeysym(key));
        XTestFakeKeyEvent(d, kc, True, 0);
        XTestFakeKeyEvent(d, kc, False, 0);
        XSync(d, False);
        usleep(400000);
    }
    int sx0 = pen ? x0 + 60 : x0, sy0 = pen ? H / 2 : y0;
    move_to(d, sx0, sy0);
    XSync(d, False);
    usleep(100000);
    XTestFakeButtonEvent(d, 1, True, 0);
    XSync(d, False);
    usleep(100000);
    drain(d, NULL, NULL, NULL, NULL, NULL, NULL);
    double *lt = malloc(sizeof(double) * (n + 1));
    int g = 0, to = 0;
    for (int k = 1; k <= n; k++) {
        int x1, y1, px, py;
        if (pen) {
            x1 = sx0 + k * step;
            y1 = sy0;
            if (x1 >= W - x0 - 20) break;
            px = x1;
            py = y1;
        } else {
            x1 = x0 + k * step;
            y1 = y0 + k * step;
            if (x1 >= W - 20 || y1 >= H - 20) break;
            if (!strcmp(probe, "line")) { px = x1 - step / 2; py = y1 - step / 2; }
            else if (!strcmp(probe, "cross")) { px = x1; py = y0 + step / 2; }
            else { px = x1 - 15; py = y0 + 40; }
        }
        unsigned long before = pix(d, root, px, py);
        /* the clock starts before the request leaves (draglat started it
           after XFlush: a preemption right after the flush then gave
           near-zero times, seen here under load) */
        double ts = now_ms(), dt = -1;
        XTestFakeMotionEvent(d, scr, x1, y1, 0);
        XFlush(d);
        unsigned long after = before;
        while (now_ms() - ts < 2000) {
            if ((after = pix(d, root, px, py)) != before) { dt = now_ms() - ts; break; }
            usleep(200);
        }
        if (verbose) printf("v %d probe %d,%d before %06lx after %06lx\n", k, px, py, before, after);
        if (dt < 0) to++;
        else lt[g++] = dt;
        printf("step %d %.2f\n", k, dt);
        usleep(50000);
        if (dmg) {
            long area = 0;
            int rects = 0, bx0 = 1 << 30, by0 = 1 << 30, bx1 = -1, by1 = -1;
            drain(d, &area, &rects, &bx0, &by0, &bx1, &by1);
            printf("dmg %d %ld %d %d %d\n", k, area, rects, rects ? bx1 - bx0 : 0,
                   rects ? by1 - by0 : 0);
        }
    }
    if (shot) dump_ppm(d, root, W, H, shot);
    XTestFakeButtonEvent(d, 1, False, 0);
    XSync(d, False);
    if (g) {
        qsort(lt, g, sizeof(double), cmpd);
        printf("summary n=%d median=%.2f min=%.2f max=%.2f p90=%.2f timeouts=%d\n", g, lt[g / 2],
               lt[0], lt[g - 1], lt[(int)(g * 0.9)], to);
    } else
        printf("summary n=0 timeouts=%d\n", to);
    fflush(stdout);
    end_group(pid);
    XCloseDisplay(d);
    return 0;
}
