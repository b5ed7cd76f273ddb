/*
 * Finds the toolbar window of an instance that is already running and brings it forward, using a
 * connection of its own. The Connection deleter closes that connection when
 * BringRunningToolbarForward returns. Display holds the root of DISPLAY's screen and reads
 * properties by atom name. IsToolbarOf picks the window out of _NET_CLIENT_LIST, and BringForward
 * moves and activates it with EWMH client messages, polling the server until the change shows.
 * Each property read and each atom interning is a blocking round trip.
 */
#include "x11/RunningToolbar.h"

#include "system/HostName.h"
#include "x11/StartupMessage.h"
#include "x11/X11Connection.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

struct Disconnect {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, Disconnect>;

// The bytes of a property, empty when it is absent.
std::string Property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
{
    // The length counts 4-byte units, so up to 16 KiB is read. A format of 0 means the property is
    // absent, and a type that does not match returns no value bytes, so both cases read as empty.
    const xcb_get_property_cookie_t cookie = xcb_get_property(connection, 0, window, name, type, 0, 4096);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    std::string bytes;
    if (reply && reply->format != 0) {
        const auto* data = static_cast<const char*>(xcb_get_property_value(reply));
        bytes.assign(data, static_cast<std::size_t>(xcb_get_property_value_length(reply)));  // in bytes
    }
    std::free(reply);
    return bytes;
}

std::vector<std::uint32_t> Cardinals(const std::string& bytes)
{
    // Trailing bytes that do not fill a whole value are dropped, so 9 bytes give two values.
    std::vector<std::uint32_t> values(bytes.size() / 4);
    std::memcpy(values.data(), bytes.data(), values.size() * 4);
    return values;
}

class Display {
public:
    explicit Display(xcb_connection_t* connection)
        : connection_(connection), root_(RootWindow(connection, DisplayScreenNumber()))
    {
    }

    [[nodiscard]] xcb_window_t Root() const { return root_; }

    [[nodiscard]] xcb_atom_t Atom(const char* name) const { return InternAtom(connection_, name); }

    [[nodiscard]] std::string Get(xcb_window_t window, const char* name, xcb_atom_t type) const
    {
        return Property(connection_, window, Atom(name), type);
    }

    [[nodiscard]] bool IsToolbarOf(xcb_window_t window, pid_t pid, const std::string& host) const
    {
        const std::vector<std::uint32_t> windowPid = Cardinals(Get(window, "_NET_WM_PID", XCB_ATOM_CARDINAL));
        // Exactly one pid value is required.
        if (windowPid.size() != 1 || windowPid[0] != static_cast<std::uint32_t>(pid))
            return false;
        const std::string wmClass = Get(window, "WM_CLASS", XCB_ATOM_STRING);
        const std::string machine = Get(window, "WM_CLIENT_MACHINE", XCB_ATOM_STRING);
        // c_str() stops at the first zero byte. WM_CLASS holds the instance name and then the
        // class name, each ending in a zero byte, so only the first string is compared with
        // "quorvel".
        return std::string(wmClass.c_str()) == "quorvel" && std::string(machine.c_str()) == host
            && Get(window, "WM_TRANSIENT_FOR", XCB_ATOM_WINDOW).empty();
    }

    [[nodiscard]] bool IsActive(xcb_window_t window) const
    {
        const std::vector<std::uint32_t> active = Cardinals(Get(root_, "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW));
        return active.size() == 1 && active[0] == window;
    }

    // A request to the window manager, as EWMH client messages are sent.
    void Ask(xcb_window_t window, const char* type, std::uint32_t first, std::uint32_t second) const
    {
        xcb_client_message_event_t event {};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = Atom(type);
        event.data.data32[0] = first;
        event.data.data32[1] = second;
        // The message goes to the root window with the substructure masks, so the window manager
        // receives it rather than the target window.
        xcb_send_event(connection_, 0, root_,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
    }

private:
    xcb_connection_t* connection_;
    xcb_window_t root_;
};

constexpr std::uint32_t FromPager = 2;  // EWMH source indication: a user's direct request
// In _NET_WM_DESKTOP this value means the window is shown on every desktop.
constexpr std::uint32_t AllDesktops = 0xFFFFFFFF;

// The time after "_TIME" in a startup id, 0 (the current time) without one.
std::uint32_t TimeOf(std::string_view startupId)
{
    // The last "_TIME" wins, and the +5 skips over it. strtoul stops at the first non-digit and
    // gives 0 when there are no digits, so "...-3_TIME4567" gives 4567.
    const std::size_t at = startupId.rfind("_TIME");
    if (at == std::string_view::npos)
        return 0;
    return static_cast<std::uint32_t>(std::strtoul(std::string(startupId.substr(at + 5)).c_str(), nullptr, 10));
}

bool IsViewable(xcb_connection_t* connection, xcb_window_t window)
{
    xcb_get_window_attributes_reply_t* reply =
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr);
    const bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    return viewable;
}

void BringForward(const Display& display, xcb_connection_t* connection, xcb_window_t window, std::uint32_t time)
{
    // No _NET_SUPPORTED on the root means there is no EWMH window manager, so the window is mapped
    // and raised directly.
    if (display.Get(display.Root(), "_NET_SUPPORTED", XCB_ATOM_ATOM).empty()) {
        const std::uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_map_window(connection, window);
        xcb_configure_window(connection, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        return;
    }
    const std::vector<std::uint32_t> current = Cardinals(display.Get(display.Root(), "_NET_CURRENT_DESKTOP", XCB_ATOM_CARDINAL));
    const std::vector<std::uint32_t> on = Cardinals(display.Get(window, "_NET_WM_DESKTOP", XCB_ATOM_CARDINAL));
    // The window is moved only when both values are known, it is not on all desktops, and it is on
    // a different desktop from the current one.
    if (current.size() == 1 && on.size() == 1 && on[0] != AllDesktops && on[0] != current[0]) {
        display.Ask(window, "_NET_WM_DESKTOP", current[0], FromPager);
        // A window manager activates only a window it shows: wait (a second
        // at most) until the move has mapped it on this desktop.
        xcb_flush(connection);
        // 100 tries of 10 ms each.
        for (int tries = 0; tries < 100 && !IsViewable(connection, window); ++tries)
            ::usleep(10000);
    }
    // Asked again (for a second at most) until the window manager says the
    // toolbar is active: a window just moved here may lose the focus to the
    // window manager's own choice for the desktop.
    for (int tries = 0; tries < 10; ++tries) {
        // 10 requests, each followed by up to 10 checks 10 ms apart.
        display.Ask(window, "_NET_ACTIVE_WINDOW", FromPager, time);
        xcb_flush(connection);
        for (int waits = 0; waits < 10; ++waits) {
            if (display.IsActive(window))
                return;
            ::usleep(10000);
        }
    }
}

}  // namespace

bool BringRunningToolbarForward(pid_t pid, std::string_view startupId)
{
    // A null name means DISPLAY is used. Every return below goes through Connection's deleter.
    const Connection connection(xcb_connect(nullptr, nullptr));
    if (xcb_connection_has_error(connection.get()))
        return false;
    const Display display(connection.get());
    if (display.Root() == XCB_WINDOW_NONE)
        return false;
    // The startup sequence is ended before the search, so it ends even when no toolbar is found.
    if (!startupId.empty())
        SendStartupMessage(connection.get(), "remove: ID=" + QuotedStartupValue(startupId));
    const std::string host = HostName();
    // The first matching window in the client list is the one used.
    for (const std::uint32_t window : Cardinals(display.Get(display.Root(), "_NET_CLIENT_LIST", XCB_ATOM_WINDOW))) {
        if (display.IsToolbarOf(window, pid, host)) {
            BringForward(display, connection.get(), window, TimeOf(startupId));
            // Requests are buffered by xcb, so this flush sends the queued activation requests to
            // the server.
            xcb_flush(connection.get());
            return true;
        }
    }
    xcb_flush(connection.get());
    return false;
}
