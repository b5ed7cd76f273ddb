/* Start-up time to a mapped window, observed from the X server's events.
 *
 *   quorvel-bench-mapwatch [--title T] [--class C] [--timeout S] [--leave] -- PROGRAM [ARG...]
 *
 * Selects SubstructureNotify on the root window, then starts PROGRAM (fork and
 * exec). Each window created on the root gets StructureNotify selected at
 * once, so its MapNotify reaches us wherever the window manager reparents it.
 * The first MapNotify of a window whose title and WM_CLASS match ends the
 * watch: it prints "<milliseconds from the fork to the MapNotify> <pid>" on
 * one line. Nothing is polled; the watcher sleeps in poll() on the X
 * connection until an event or the time-out.
 *
 * The program finds the start time (CLOCK_MONOTONIC ns) in MAPWATCH_START_NS.
 *
 * Without --leave the program is then terminated and reaped. With --leave it
 * keeps running; the watcher drops its display connection and waits for the
 * program to end (so whoever ends it need not reap it).
 * Exit status: 0 when the window was seen, 1 on a time-out or failure, 2 on a
 * usage error. */

#include "WindowMatch.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

struct Options {
    struct WindowPattern pattern;
    double timeoutSeconds;
    int leave;
    char** command;
};

static int Usage(void)
{
    fputs("usage: quorvel-bench-mapwatch [--title T] [--class C] [--timeout S] [--leave] -- PROGRAM [ARG...]\n",
          stderr);
    return 2;
}

static int ParseOptions(int argc, char** argv, struct Options* options)
{
    options->pattern.title = NULL;
    options->pattern.wmClass = NULL;
    options->timeoutSeconds = 20;
    options->leave = 0;
    options->command = NULL;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--") == 0) {
            options->command = argv + i + 1;
            return i + 1 < argc;
        }
        if (strcmp(argv[i], "--leave") == 0)
            options->leave = 1;
        else if (i + 1 < argc && strcmp(argv[i], "--title") == 0)
            options->pattern.title = argv[++i];
        else if (i + 1 < argc && strcmp(argv[i], "--class") == 0)
            options->pattern.wmClass = argv[++i];
        else if (i + 1 < argc && strcmp(argv[i], "--timeout") == 0)
            options->timeoutSeconds = atof(argv[++i]);
        else
            return 0;
    }
    return 0;
}

/* Windows vanish while we look at them; that is no reason to stop. */
static int IgnoreXError(Display* display, XErrorEvent* error)
{
    (void)display;
    (void)error;
    return 0;
}

static pid_t Start(char** command, long long started)
{
    const pid_t pid = fork();
    if (pid == 0) {
        char text[32];
        snprintf(text, sizeof text, "%lld", started);
        setenv("MAPWATCH_START_NS", text, 1);  /* for a program that times its own phases */
        dup2(STDERR_FILENO, STDOUT_FILENO);  /* our stdout carries only the result */
        execvp(command[0], command);
        fprintf(stderr, "quorvel-bench-mapwatch: cannot run %s: %s\n", command[0], strerror(errno));
        _exit(127);
    }
    return pid;
}

static void Terminate(pid_t pid)
{
    kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid, NULL, WNOHANG) == pid)
            return;
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, NULL, 0);
}

/* Handles one event; returns 1 when it is the MapNotify we wait for. */
static int Handle(Display* display, const XEvent* event, const struct WindowPattern* pattern)
{
    const Window root = DefaultRootWindow(display);
    if (event->type == CreateNotify && event->xcreatewindow.parent == root) {
        const Window created = event->xcreatewindow.window;
        XSelectInput(display, created, StructureNotifyMask);
        /* Had it been mapped before the selection took hold, say so now. */
        XWindowAttributes attributes;
        return XGetWindowAttributes(display, created, &attributes)
            && attributes.map_state != IsUnmapped && WindowMatches(display, created, pattern);
    }
    return event->type == MapNotify && event->xmap.event == event->xmap.window
        && WindowMatches(display, event->xmap.window, pattern);
}

/* Waits for the window; its MapNotify time, or -1 on a time-out. */
static long long WaitForMap(Display* display, const struct WindowPattern* pattern, long long deadline)
{
    struct pollfd connection = {ConnectionNumber(display), POLLIN, 0};
    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            const long long received = MonotonicNs();
            if (Handle(display, &event, pattern))
                return received;
        }
        const long long left = deadline - MonotonicNs();
        if (left <= 0)
            return -1;
        if (poll(&connection, 1, (int)(left / 1000000 + 1)) < 0 && errno != EINTR)
            return -1;
    }
}

int main(int argc, char** argv)
{
    struct Options options;
    if (!ParseOptions(argc, argv, &options))
        return Usage();
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fputs("quorvel-bench-mapwatch: cannot open the display\n", stderr);
        return 1;
    }
    XSetErrorHandler(IgnoreXError);
    fcntl(ConnectionNumber(display), F_SETFD, FD_CLOEXEC);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const long long started = MonotonicNs();
    const pid_t pid = Start(options.command, started);
    if (pid < 0) {
        perror("quorvel-bench-mapwatch: fork");
        return 1;
    }
    const long long mapped =
        WaitForMap(display, &options.pattern, started + (long long)(options.timeoutSeconds * 1e9));
    if (mapped < 0) {
        fprintf(stderr, "quorvel-bench-mapwatch: no matching window was mapped\n");
        Terminate(pid);
        return 1;
    }
    printf("%.3f %d\n", (double)(mapped - started) / 1e6, (int)pid);
    fflush(stdout);
    if (!options.leave) {
        XCloseDisplay(display);
        Terminate(pid);
        return 0;
    }
    XCloseDisplay(display);
    while (waitpid(pid, NULL, 0) < 0 && errno == EINTR) {
    }
    return 0;
}
