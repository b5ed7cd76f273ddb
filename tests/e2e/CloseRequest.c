/* Sends a window the desktop's close request, as a window manager does when
 * the user closes it from its frame or a task bar: a WM_PROTOCOLS client
 * message carrying WM_DELETE_WINDOW, sent to the window itself.
 *
 *   close_request WINDOW_ID
 *
 * Going to the window directly keeps the window manager's own rules (which
 * windows it lets close, and when) out of the test.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <xcb/xcb.h>

static xcb_atom_t intern(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, (uint16_t)strlen(name), name), NULL);
    const xcb_atom_t atom = reply ? reply->atom : XCB_ATOM_NONE;
    free(reply);
    return atom;
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: %s WINDOW_ID\n", argv[0]);
        return 2;
    }
    xcb_connection_t* const c = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(c)) {
        fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    xcb_client_message_event_t event;
    memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = (xcb_window_t)strtoul(argv[1], NULL, 0);
    event.type = intern(c, "WM_PROTOCOLS");
    event.data.data32[0] = intern(c, "WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    const xcb_void_cookie_t sent = xcb_send_event_checked(
        c, 0, event.window, XCB_EVENT_MASK_NO_EVENT, (const char*)&event);
    xcb_generic_error_t* const error = xcb_request_check(c, sent);
    xcb_disconnect(c);
    if (error) {
        fprintf(stderr, "no such window: %s\n", argv[1]);
        free(error);
        return 1;
    }
    return 0;
}
