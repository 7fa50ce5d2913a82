/*
 * One of Scrawlpad's latency instruments, built and run by bench/side_by_side.sh.
 *
 * xgrab.c - raw lower bound for grabbing the whole X root window into client
 * memory, no encoding, no file: XGetImage (socket transfer) and
 * XShmGetImage (MIT-SHM shared memory), N repetitions each; and the least it
 * takes to show the picture read: XShmGetImage, then a full-screen window (one
 * window, kept unmapped between repetitions, as a resident program keeps it)
 * mapped through the window manager until its Expose, then the picture put
 * into it with XShmPutImage until the server has done it (XSync).
 *
 * Build: gcc -O2 -o xgrab xgrab.c -lX11 -lXext
 * Usage: xgrab [-n reps] [-o root.ppm]   (-o: also write one XGetImage as PPM)
 * Output: "getimage WxH median min max" and "shmgetimage WxH median min max" and
 *         "shown WxH median min max" (ms)
 */
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <time.h>

static double now_ms(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}
/* Maps the window and waits for the end of its first Expose. */
static void map_until_exposed(Display *d, Window w) {
    XMapWindow(d, w);
    for (;;) {
        XEvent ev;
        XWindowEvent(d, w, ExposureMask, &ev);
        if (ev.xexpose.count == 0) return;
    }
}

/* Unmaps the window, waits until the window manager has let it go and gives the
   desktop time to repaint. */
static void unmap_and_settle(Display *d, Window w) {
    XUnmapWindow(d, w);
    XEvent ev;
    XWindowEvent(d, w, StructureNotifyMask, &ev);
    XSync(d, False);
    struct timespec pause = {0, 200 * 1000000};
    nanosleep(&pause, NULL);
}

/* A full-screen window that the server does not clear: the picture is put into it. */
static Window fullscreen_window(Display *d, int scr, int W, int H) {
    XSetWindowAttributes wa;
    wa.background_pixmap = None;
    wa.event_mask = ExposureMask | StructureNotifyMask;
    Window w = XCreateWindow(d, RootWindow(d, scr), 0, 0, W, H, 0, CopyFromParent, InputOutput,
                             CopyFromParent, CWBackPixmap | CWEventMask, &wa);
    Atom state = XInternAtom(d, "_NET_WM_STATE", False);
    Atom full = XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", False);
    XChangeProperty(d, w, state, XA_ATOM, 32, PropModeReplace, (unsigned char *)&full, 1);
    return w;
}

static int cmpd(const void *a, const void *b) {
    double x = *(const double *)a, y = *(const double *)b;
    return (x > y) - (x < y);
}
static void report(const char *what, int W, int H, double *t, int n) {
    qsort(t, n, sizeof(double), cmpd);
    printf("%s %dx%d median=%.2f min=%.2f max=%.2f n=%d\n", what, W, H, t[n / 2],
           t[0], t[n - 1], n);
}

int main(int argc, char **argv) {
    int n = 15;
    const char *out = NULL;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!strcmp(argv[i], "-n")) n = atoi(argv[i + 1]);
        else if (!strcmp(argv[i], "-o")) out = argv[i + 1];
    }
    Display *d = XOpenDisplay(NULL);
    if (!d) { fprintf(stderr, "no display\n"); return 1; }
    int scr = DefaultScreen(d);
    Window root = RootWindow(d, scr);
    int W = DisplayWidth(d, scr), H = DisplayHeight(d, scr);
    double *t = malloc(sizeof(double) * n);
    volatile unsigned long sink = 0;
    for (int i = 0; i < n; i++) {
        double t0 = now_ms();
        XImage *im = XGetImage(d, root, 0, 0, W, H, AllPlanes, ZPixmap);
        t[i] = now_ms() - t0;
        sink += (unsigned long)im->data[(size_t)im->bytes_per_line * (H / 2)];
        XDestroyImage(im);
    }
    report("getimage", W, H, t, n);
    if (out) { /* one plain XGetImage of the root, written as PPM */
        XImage *im = XGetImage(d, root, 0, 0, W, H, AllPlanes, ZPixmap);
        FILE *f = fopen(out, "wb");
        fprintf(f, "P6\n%d %d\n255\n", W, H);
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++) {
                unsigned long v = XGetPixel(im, x, y);
                unsigned char rgb[3] = {(v >> 16) & 255, (v >> 8) & 255, v & 255};
                fwrite(rgb, 1, 3, f);
            }
        fclose(f);
        XDestroyImage(im);
    }
    if (XShmQueryExtension(d)) {
        XShmSegmentInfo si;
        XImage *im = XShmCreateImage(d, DefaultVisual(d, scr), DefaultDepth(d, scr),
                                     ZPixmap, NULL, &si, W, H);
        si.shmid = shmget(IPC_PRIVATE, (size_t)im->bytes_per_line * H, IPC_CREAT | 0600);
        si.shmaddr = im->data = shmat(si.shmid, NULL, 0);
        si.readOnly = False;
        XShmAttach(d, &si);
        XSync(d, False);
        shmctl(si.shmid, IPC_RMID, NULL);
        for (int i = 0; i < n; i++) {
            double t0 = now_ms();
            XShmGetImage(d, root, im, 0, 0, AllPlanes);
            t[i] = now_ms() - t0;
            sink += (unsigned long)im->data[(size_t)im->bytes_per_line * (H / 2)];
        }
        report("shmgetimage", W, H, t, n);
        Window w = fullscreen_window(d, scr, W, H);
        GC gc = XCreateGC(d, w, 0, NULL);
        for (int i = 0; i < n; i++) {
            double t0 = now_ms();
            XShmGetImage(d, root, im, 0, 0, AllPlanes);
            map_until_exposed(d, w);
            XShmPutImage(d, w, gc, im, 0, 0, 0, 0, W, H, False);
            XSync(d, False);
            t[i] = now_ms() - t0;
            unmap_and_settle(d, w);
        }
        report("shown", W, H, t, n);
        XFreeGC(d, gc);
        XDestroyWindow(d, w);
        XShmDetach(d, &si);
        shmdt(si.shmaddr);
    }
    (void)sink;
    XCloseDisplay(d);
    return 0;
}
