/* Click to exec: left clicks with XTest on a point of a window, each timed
 * from the button release to the moment the launched program stamps.
 *
 *   quorvel-bench-clickdrive --title T [--class C] --at X,Y --stamp FILE
 *                            [--runs N] [--warmup K] [--gap MS] [--hold MS]
 *
 * X,Y are relative to the window's own top-left corner. The program the click
 * launches must write CLOCK_MONOTONIC in nanoseconds and a line feed to FILE
 * (quorvel-bench-stamp does, as its first act). For each click: FILE is
 * removed, the button is pressed, held HOLD ms and released; the release is
 * timed right after XFlush hands it to the server. inotify tells when FILE is
 * closed. K warm-up clicks are made first and not reported; then one line per
 * click gives the delay in microseconds. Clicks are GAP ms apart, longer than
 * a double click. Exit status 1 when the window or a stamp does not come. */

#include "WindowMatch.h"

#include <X11/extensions/XTest.h>
#include <errno.h>
#include <limits.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/inotify.h>
#include <unistd.h>

struct Options {
    struct WindowPattern pattern;
    int x, y;
    int haveAt;
    const char* stamp;
    int runs, warmup, gapMs, holdMs;
};

static int ParseOptions(int argc, char** argv, struct Options* o)
{
    memset(o, 0, sizeof *o);
    o->runs = 15;
    o->warmup = 2;
    o->gapMs = 500;
    o->holdMs = 20;
    for (int i = 1; i + 1 < argc; i += 2) {
        const char* name = argv[i];
        const char* value = argv[i + 1];
        if (strcmp(name, "--title") == 0)
            o->pattern.title = value;
        else if (strcmp(name, "--class") == 0)
            o->pattern.wmClass = value;
        else if (strcmp(name, "--at") == 0)
            o->haveAt = sscanf(value, "%d,%d", &o->x, &o->y) == 2;
        else if (strcmp(name, "--stamp") == 0)
            o->stamp = value;
        else if (strcmp(name, "--runs") == 0)
            o->runs = atoi(value);
        else if (strcmp(name, "--warmup") == 0)
            o->warmup = atoi(value);
        else if (strcmp(name, "--gap") == 0)
            o->gapMs = atoi(value);
        else if (strcmp(name, "--hold") == 0)
            o->holdMs = atoi(value);
        else
            return 0;
    }
    return argc % 2 == 1 && o->haveAt && o->stamp && o->runs > 0;
}

static Window WaitForWindow(Display* display, const struct WindowPattern* pattern)
{
    for (int tries = 0; tries < 250; ++tries) {
        const Window found = FindWindow(display, pattern);
        if (found != None)
            return found;
        usleep(20000);
    }
    return None;
}

/* The stamp's nanoseconds, or -1 while the file is absent or incomplete. */
static long long ReadStamp(const char* path)
{
    FILE* file = fopen(path, "re");
    if (!file)
        return -1;
    char text[32] = {0};
    const size_t got = fread(text, 1, sizeof text - 1, file);
    fclose(file);
    if (got == 0 || text[got - 1] != '\n')
        return -1;
    return atoll(text);
}

/* Sleeps on inotify until the stamp file is closed after writing. */
static long long WaitForStamp(int watch, const char* path, int timeoutMs)
{
    struct pollfd events = {watch, POLLIN, 0};
    const long long deadline = MonotonicNs() + (long long)timeoutMs * 1000000;
    for (;;) {
        const long long stamp = ReadStamp(path);
        if (stamp >= 0)
            return stamp;
        const long long left = deadline - MonotonicNs();
        if (left <= 0)
            return -1;
        if (poll(&events, 1, (int)(left / 1000000 + 1)) > 0) {
            char buffer[sizeof(struct inotify_event) + NAME_MAX + 1] __attribute__((aligned(8)));
            while (read(watch, buffer, sizeof buffer) > 0) {
            }
        }
    }
}

static int WatchStampDirectory(const char* stamp)
{
    char directory[PATH_MAX];
    snprintf(directory, sizeof directory, "%s", stamp);
    char* slash = strrchr(directory, '/');
    if (!slash)
        snprintf(directory, sizeof directory, ".");
    else if (slash == directory)
        slash[1] = '\0';
    else
        *slash = '\0';
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch < 0 || inotify_add_watch(watch, directory, IN_CLOSE_WRITE | IN_MOVED_TO) < 0)
        return -1;
    return watch;
}

/* One click; the time from its release to the stamp, in ns, or -1. */
static long long Click(Display* display, int watch, const struct Options* o)
{
    unlink(o->stamp);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XSync(display, False);
    usleep((useconds_t)o->holdMs * 1000);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
    const long long released = MonotonicNs();
    XSync(display, False);
    const long long stamp = WaitForStamp(watch, o->stamp, 3000);
    return stamp < 0 ? -1 : stamp - released;
}

int main(int argc, char** argv)
{
    struct Options o;
    if (!ParseOptions(argc, argv, &o)) {
        fputs("usage: quorvel-bench-clickdrive --title T [--class C] --at X,Y --stamp FILE "
              "[--runs N] [--warmup K] [--gap MS] [--hold MS]\n", stderr);
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    int event = 0, error = 0, major = 0, minor = 0;
    if (!display || !XTestQueryExtension(display, &event, &error, &major, &minor)) {
        fputs("quorvel-bench-clickdrive: no display with XTest\n", stderr);
        return 1;
    }
    const Window window = WaitForWindow(display, &o.pattern);
    const int watch = WatchStampDirectory(o.stamp);
    if (window == None || watch < 0) {
        fputs(window == None ? "quorvel-bench-clickdrive: window not found\n"
                             : "quorvel-bench-clickdrive: cannot watch the stamp's directory\n", stderr);
        return 1;
    }
    int rootX = 0, rootY = 0;
    Window child = None;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), o.x, o.y, &rootX, &rootY, &child);
    XTestFakeMotionEvent(display, DefaultScreen(display), rootX, rootY, CurrentTime);
    XSync(display, False);
    usleep(100000);

    for (int i = 0; i < o.warmup + o.runs; ++i) {
        const long long delay = Click(display, watch, &o);
        if (delay < 0) {
            fprintf(stderr, "quorvel-bench-clickdrive: click %d started nothing\n", i + 1);
            return 1;
        }
        if (i >= o.warmup)
            printf("%.1f\n", (double)delay / 1000.0);
        fflush(stdout);
        usleep((useconds_t)o.gapMs * 1000);
    }
    XCloseDisplay(display);
    return 0;
}
