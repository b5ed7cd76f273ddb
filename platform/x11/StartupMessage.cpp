/*
 * Sends startup-notification messages to the root window as a chain of 20-byte client messages. It
 * also gives the other x11 code the screen DISPLAY names and that screen's root window. The two
 * message atoms are cached in a static MessageAtoms for the last connection used; a message on a
 * different connection interns them again and replaces the cache.
 */
#include "x11/StartupMessage.h"

#include "system/VisibleText.h"
#include "x11/X11Connection.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

struct MessageAtoms {
    xcb_connection_t* connection = nullptr;
    xcb_atom_t begin = XCB_ATOM_NONE;
    xcb_atom_t info = XCB_ATOM_NONE;
};

// Interned once per connection: a launch sends its message before the program
// starts, and each interning is a round trip to the server.
const MessageAtoms& AtomsOf(xcb_connection_t* connection)
{
    static MessageAtoms atoms;
    if (atoms.connection != connection)
        atoms = {connection, InternAtom(connection, "_NET_STARTUP_INFO_BEGIN"),
                 InternAtom(connection, "_NET_STARTUP_INFO")};
    return atoms;
}

}  // namespace

std::string QuotedStartupValue(std::string_view text)
{
    std::string quoted = "\"";
    // Each " and each backslash gets a backslash in front, so a"b gives "a\"b".
    for (const char c : VisibleText(text)) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

int DisplayScreenNumber()
{
    int screen = 0;
    char* host = nullptr;
    int display = 0;
    // A null name means DISPLAY is parsed. On failure the screen number is 0; on success the host
    // string, which the call allocates, is freed.
    if (xcb_parse_display(nullptr, &host, &display, &screen) == 0)
        return 0;
    std::free(host);
    return screen;
}

xcb_window_t RootWindow(xcb_connection_t* connection, int screen)
{
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // If there are fewer screens than `screen`, the iterator runs out and the result is
    // XCB_WINDOW_NONE.
    for (int i = 0; it.rem > 0 && i < screen; ++i)
        xcb_screen_next(&it);
    return it.rem > 0 ? it.data->root : xcb_window_t{XCB_WINDOW_NONE};
}

void SendStartupMessage(xcb_connection_t* connection, const std::string& message)
{
    const xcb_window_t root = RootWindow(connection, DisplayScreenNumber());
    if (root == XCB_WINDOW_NONE)
        return;
    const MessageAtoms& atoms = AtomsOf(connection);
    const xcb_window_t window = xcb_generate_id(connection);
    const std::uint32_t overrideRedirect = 1;
    // A 1×1 input-only, override-redirect window placed off-screen and never mapped. It serves
    // only as the identity that lets a receiver join the pieces.
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, root, -100, -100, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT,
                      &overrideRedirect);
    const std::size_t length = message.size() + 1;  // with the zero byte
    // A 45-byte message gives length 46 and offsets 0, 20 and 40, so three events are sent. The
    // last event copies 6 bytes and leaves 14 zero bytes from the event's initialisation.
    for (std::size_t offset = 0; offset < length; offset += 20) {
        xcb_client_message_event_t event {};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 8;
        event.window = window;
        event.type = offset == 0 ? atoms.begin : atoms.info;
        std::memcpy(event.data.data8, message.c_str() + offset, std::min<std::size_t>(20, length - offset));
        xcb_send_event(connection, 0, root, XCB_EVENT_MASK_PROPERTY_CHANGE, reinterpret_cast<const char*>(&event));
    }
    // The window is destroyed only after all of its pieces have been queued, and a single flush
    // then sends them together.
    xcb_destroy_window(connection, window);
    xcb_flush(connection);
}
