/* A minimal X session manager for the end-to-end tests: it speaks XSMP to one
 * client, the way a desktop's session manager ends a session.
 *
 *   session_manager ID_FILE
 *
 * It listens on ICE, writes the address for SESSION_MANAGER to ID_FILE, and
 * waits for a client to register. On SIGUSR1 it ends the session: it asks the
 * client to save itself for a shutdown (interaction allowed), waits for the
 * client to say it is done, then tells it to die. It exits 0 once the client
 * has closed the connection after "die", 1 on any failure or after 20 s.
 * What happens is printed on standard output, one line a step. */

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

/* The one XSMP client taken; NewClient sets it and refuses any later connection while it is set. */
static SmsConn client;
/* The ICE connection Accept completed; once it is set, listeners are no longer accepted on and its
   descriptor is polled in the last slot. */
static IceConn clientIce;
/* Flags set by the XSMP callbacks and read by the main loop: registered lets the save request go
   out, saveDone lets die go out, and closed ends the loop. */
static int registered;
static int saveDone;
static int closed;
/* Written only by the signal handler, hence volatile sig_atomic_t. */
static volatile sig_atomic_t shutdownRequested;

/* Flushed at once, so a test reading the pipe sees each step when it happens. */
static void Say(const char* what)
{
    printf("%s\n", what);
    fflush(stdout);
}

/* The id the client offers is freed and never reused, so each registration gets a fresh id;
   returning 0 when none can be generated refuses the registration. */
static Status RegisterClient(SmsConn conn, SmPointer data, char* previousId)
{
    (void)data;
    char* id = SmsGenerateClientID(conn);
    free(previousId);
    if (!id)
        return 0;
    SmsRegisterClientReply(conn, id);
    free(id);
    registered = 1;
    Say("registered");
    return 1;
}

/* Interaction is granted at once, whatever dialog type is asked for. */
static void InteractRequest(SmsConn conn, SmPointer data, int dialogType)
{
    (void)data;
    (void)dialogType;
    Say("interact-request");
    SmsInteract(conn);
}

/* A cancel is only printed; the loop still sends die once save-done arrives. */
static void InteractDone(SmsConn conn, SmPointer data, Bool cancelShutdown)
{
    (void)conn;
    (void)data;
    Say(cancelShutdown ? "interact-done cancel" : "interact-done");
}

/* Saves the client asks for itself are ignored; only the manager starts one. */
static void SaveYourselfRequest(SmsConn conn, SmPointer data, int saveType, Bool shutdown,
                                int interactStyle, Bool fast, Bool global)
{
    (void)conn, (void)data, (void)saveType, (void)shutdown, (void)interactStyle, (void)fast,
        (void)global;
}

/* Phase 2 is granted immediately, so a client asking for it is never left waiting. */
static void SaveYourselfPhase2Request(SmsConn conn, SmPointer data)
{
    (void)data;
    SmsSaveYourselfPhase2(conn);
}

static void SaveYourselfDone(SmsConn conn, SmPointer data, Bool success)
{
    (void)conn;
    (void)data;
    /* On its next pass the main loop sends die, whether or not the save succeeded. */
    saveDone = 1;
    Say(success ? "save-done" : "save-done failure");
}

/* The reasons are freed and the connection cleaned up here; closed then ends the main loop. */
static void CloseConnection(SmsConn conn, SmPointer data, int count, char** reasons)
{
    (void)data;
    SmFreeReasons(count, reasons);
    SmsCleanUp(conn);
    closed = 1;
    Say("closed");
}

/* Properties are not kept: each is freed, then the array. */
static void SetProperties(SmsConn conn, SmPointer data, int count, SmProp** props)
{
    (void)conn;
    (void)data;
    for (int i = 0; i < count; ++i)
        SmFreeProperty(props[i]);
    free(props);
}

static void DeleteProperties(SmsConn conn, SmPointer data, int count, char** names)
{
    (void)conn;
    (void)data;
    for (int i = 0; i < count; ++i)
        free(names[i]);
    free(names);
}

/* Since nothing is stored, every query gets an empty list. */
static void GetProperties(SmsConn conn, SmPointer data)
{
    (void)data;
    SmsReturnProperties(conn, 0, NULL);
}

/* The first connection wins; a second is refused with a reason the library frees. The mask
   announces every callback assigned below. */
static Status NewClient(SmsConn conn, SmPointer data, unsigned long* mask, SmsCallbacks* callbacks,
                        char** failureReason)
{
    (void)data;
    if (client) {
        *failureReason = strdup("one client only");
        return 0;
    }
    client = conn;
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask
        | SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask
        | SmsSaveYourselfDoneProcMask | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask
        | SmsDeletePropertiesProcMask | SmsGetPropertiesProcMask;
    callbacks->register_client.callback = RegisterClient;
    callbacks->interact_request.callback = InteractRequest;
    callbacks->interact_done.callback = InteractDone;
    callbacks->save_yourself_request.callback = SaveYourselfRequest;
    callbacks->save_yourself_phase2_request.callback = SaveYourselfPhase2Request;
    callbacks->save_yourself_done.callback = SaveYourselfDone;
    callbacks->close_connection.callback = CloseConnection;
    callbacks->set_properties.callback = SetProperties;
    callbacks->delete_properties.callback = DeleteProperties;
    callbacks->get_properties.callback = GetProperties;
    return 1;
}

/* Every local client may connect: the test's sockets are its own. */
static Bool AcceptHost(char* hostName)
{
    (void)hostName;
    return True;
}

/* Only a flag is set; the XSMP calls are made from the main loop. */
static void OnShutdownSignal(int signal)
{
    (void)signal;
    shutdownRequested = 1;
}

/* Milliseconds on the monotonic clock, so wall-clock changes do not move the deadline; 3 s and
   250000000 ns give 3250. */
static long long Now(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

/* A freshly accepted connection is still pending: its messages are processed until ICE setup ends,
   and only an accepted one is kept. */
static int Accept(IceListenObj listener)
{
    IceAcceptStatus accepted;
    IceConn conn = IceAcceptConnection(listener, &accepted);
    if (!conn || accepted != IceAcceptSuccess)
        return 0;
    IceConnectStatus status;
    while ((status = IceConnectionStatus(conn)) == IceConnectPending) {
        if (IceProcessMessages(conn, NULL, NULL) == IceProcessMessagesIOError)
            return 0;
    }
    if (status != IceConnectAccepted)
        return 0;
    clientIce = conn;
    return 1;
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: session_manager ID_FILE\n");
        return 2;
    }
    char error[256] = "";
    if (!SmsInitialize("quorvel-test-sm", "1.0", NewClient, NULL, AcceptHost, sizeof error, error)) {
        fprintf(stderr, "session_manager: %s\n", error);
        return 1;
    }
    int count = 0;
    IceListenObj* listeners = NULL;
    /* No listener at all also counts as failure, since there would be no address to write. */
    if (!IceListenForConnections(&count, &listeners, sizeof error, error) || count == 0) {
        fprintf(stderr, "session_manager: %s\n", error);
        return 1;
    }
    /* Host-based acceptance lets clients connect without ICE authentication data. */
    for (int i = 0; i < count; ++i)
        IceSetHostBasedAuthProc(listeners[i], AcceptHost);
    /* The comma-separated network ids are the value a client expects in SESSION_MANAGER. */
    char* ids = IceComposeNetworkIdList(count, listeners);
    FILE* idFile = fopen(argv[1], "w");
    if (!ids || !idFile)
        return 1;
    fprintf(idFile, "%s\n", ids);
    fclose(idFile);

    struct sigaction action;
    memset(&action, 0, sizeof action);
    /* sa_flags stays zero, without SA_RESTART, so the signal makes poll fail with EINTR and the
       loop checks the flag at once. */
    action.sa_handler = OnShutdownSignal;
    sigaction(SIGUSR1, &action, NULL);

    const long long deadline = Now() + 20000;
    int asked = 0;
    int died = 0;
    while (!closed && Now() < deadline) {
        /* The save is asked once, after both the signal and registration; a signal that comes
           before registration waits for it. */
        if (shutdownRequested && registered && !asked) {
            Say("save-yourself");
            SmsSaveYourself(client, SmSaveBoth, True, SmInteractStyleAny, False);
            asked = 1;
        }
        if (saveDone && !died) {
            Say("die");
            SmsDie(client);
            died = 1;
        }
        /* Up to 15 listener slots plus one for the client, which always comes last; with 2
           listeners and a client, n is 3 and the client is in fds[2]. */
        struct pollfd fds[16];
        int n = 0;
        for (int i = 0; i < count && n < 15; ++i) {
            fds[n].fd = IceGetListenConnectionNumber(listeners[i]);
            fds[n++].events = POLLIN;
        }
        if (clientIce) {
            fds[n].fd = IceConnectionNumber(clientIce);
            fds[n++].events = POLLIN;
        }
        if (poll(fds, (nfds_t)n, 100) < 0) {
            if (errno == EINTR)
                continue;
            return 1;
        }
        for (int i = 0; i < count; ++i) {
            if ((fds[i].revents & POLLIN) && !clientIce && !Accept(listeners[i]))
                Say("accept failed");
        }
        /* POLLHUP is also read, so a peer's hangup is processed as a close or an I/O error. */
        if (clientIce && (fds[n - 1].revents & (POLLIN | POLLHUP))) {
            if (IceProcessMessages(clientIce, NULL, NULL) == IceProcessMessagesIOError) {
                Say("connection lost");
                break;
            }
        }
    }
    /* The status is 0 only if die was sent. */
    return died && (closed || clientIce) ? 0 : 1;
}
