/* Watches the root window for the desktop's startup-notification messages
 * (_NET_STARTUP_INFO_BEGIN and _NET_STARTUP_INFO client messages of 20 bytes
 * each, joined by the window they name) and prints each whole message on a
 * line of its own as soon as its closing zero byte arrives. The first line,
 * "watching", says that it listens.
 *
 *   startup_watch
 *
 * It runs until it is killed.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <xcb/xcb.h>

#define MAX_PENDING 16
#define MAX_MESSAGE 4096

struct pending {
    xcb_window_t window;
    size_t length;
    char text[MAX_MESSAGE];
};

static struct pending pending[MAX_PENDING];

static xcb_atom_t intern(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, (uint16_t)strlen(name), name), NULL);
    const xcb_atom_t atom = reply ? reply->atom : XCB_ATOM_NONE;
    free(reply);
    return atom;
}

/* The message being joined for a window; a BEGIN piece starts it afresh. */
static struct pending* pending_for(xcb_window_t window, int begin)
{
    struct pending* free_slot = NULL;
    for (int i = 0; i < MAX_PENDING; ++i) {
        if (pending[i].window == window) {
            if (begin)
                pending[i].length = 0;
            return &pending[i];
        }
        if (!pending[i].window && !free_slot)
            free_slot = &pending[i];
    }
    if (!begin || !free_slot)
        return NULL;  /* a piece without its start, or too many at once */
    free_slot->window = window;
    free_slot->length = 0;
    return free_slot;
}

static void add_piece(struct pending* p, const xcb_client_message_event_t* event)
{
    for (int i = 0; i < 20; ++i) {
        const char c = (char)event->data.data8[i];
        if (c == '\0') {
            printf("%.*s\n", (int)p->length, p->text);
            fflush(stdout);
            p->window = 0;
            p->length = 0;
            return;
        }
        if (p->length < MAX_MESSAGE)
            p->text[p->length++] = c;
    }
}

int main(void)
{
    xcb_connection_t* const c = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(c)) {
        fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t begin = intern(c, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t info = intern(c, "_NET_STARTUP_INFO");
    /* Messages broadcast to the root go to the clients that select property
     * changes on it. */
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_generic_error_t* const error =
        xcb_request_check(c, xcb_change_window_attributes_checked(c, root, XCB_CW_EVENT_MASK, &mask));
    if (error) {
        fprintf(stderr, "cannot watch the root window\n");
        free(error);
        return 1;
    }
    printf("watching\n");
    fflush(stdout);

    xcb_generic_event_t* event;
    while ((event = xcb_wait_for_event(c)) != NULL) {
        if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
            const xcb_client_message_event_t* const message = (const xcb_client_message_event_t*)event;
            if (message->format == 8 && (message->type == begin || message->type == info)) {
                struct pending* const p = pending_for(message->window, message->type == begin);
                if (p)
                    add_piece(p, message);
            }
        }
        free(event);
    }
    return 0;
}
