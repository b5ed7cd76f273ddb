#include "StartupNotifier.h"

#include "VisibleText.h"
#include "X11Connection.h"

#include <QGuiApplication>
#include <QInputEvent>
#include <QString>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

namespace {

// The last part of a path: after its last "/"; a path without "/" (a Windows
// path such as c:\www\netscape.exe) after its last "\". A Linux name may hold
// backslashes.
std::string_view FileNameOf(std::string_view path)
{
    std::size_t separator = path.find_last_of('/');
    if (separator == std::string_view::npos)
        separator = path.find_last_of('\\');
    return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

// A part of an id: letters, digits, "." and "+" kept, anything else ".". So
// the id holds "-" only between its parts and "_" only before "TIME", where a
// receiver looks for the time.
std::string IdPart(std::string_view text)
{
    std::string part;
    for (const char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                        || c == '.' || c == '+';
        part += plain ? c : '.';
    }
    return part.empty() ? std::string("program") : part;
}

std::string HostName()
{
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0)
        return "localhost";
    return IdPart(name);
}

// A value of a message: as VisibleText shows it (valid UTF-8 without control
// characters: a NUL would end the message), in double quotes, with a
// backslash before each " and each backslash.
std::string Quoted(std::string_view bytes)
{
    std::string quoted = "\"";
    for (const char c : VisibleText(bytes)) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

// The screen of the display the program runs on, as DISPLAY names it.
int ScreenNumber()
{
    int screen = 0;
    char* host = nullptr;
    int display = 0;
    if (xcb_parse_display(nullptr, &host, &display, &screen) == 0)
        return 0;
    std::free(host);
    return screen;
}

xcb_window_t RootOf(xcb_connection_t* connection, int screen)
{
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; it.rem > 0 && i < screen; ++i)
        xcb_screen_next(&it);
    return it.rem > 0 ? it.data->root : xcb_window_t{XCB_WINDOW_NONE};
}

}  // namespace

StartupNotifier::StartupNotifier(QObject* parent) : QObject(parent)
{
    if (qApp)
        qApp->installEventFilter(this);
}

bool StartupNotifier::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        // On X11 an input event's time stamp is the server's time of it.
        userTime_ = static_cast<std::uint32_t>(static_cast<const QInputEvent*>(event)->timestamp());
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

std::string StartupNotifier::Begin(std::string_view program)
{
    const std::string_view fileName = FileNameOf(program);
    const std::string id = "quorvel-" + std::to_string(getpid()) + "-" + HostName() + "-" + IdPart(fileName)
                         + "-" + std::to_string(sequence_++) + "_TIME" + std::to_string(userTime_);
    Broadcast("new: ID=" + Quoted(id) + " NAME=" + Quoted(fileName) + " SCREEN=" + std::to_string(ScreenNumber())
              + " BIN=" + Quoted(fileName) + " DESCRIPTION=" + Quoted("Starting " + std::string(program))
              + " TIMESTAMP=" + std::to_string(userTime_));
    return id;
}

void StartupNotifier::Cancel(const std::string& id) { Broadcast("remove: ID=" + Quoted(id)); }

// The message with its closing zero byte, in pieces of 20 bytes, the last one
// filled up with zero bytes; a receiver joins the pieces by their window.
void StartupNotifier::Broadcast(const std::string& message)
{
    xcb_connection_t* const connection = X11Connection();
    if (!connection)
        return;
    const xcb_window_t root = RootOf(connection, ScreenNumber());
    if (root == XCB_WINDOW_NONE)
        return;
    if (beginAtom_ == 0) {
        beginAtom_ = InternAtom(connection, "_NET_STARTUP_INFO_BEGIN");
        infoAtom_ = InternAtom(connection, "_NET_STARTUP_INFO");
    }
    const xcb_window_t window = xcb_generate_id(connection);
    const std::uint32_t overrideRedirect = 1;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, root, -100, -100, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT,
                      &overrideRedirect);
    const std::size_t length = message.size() + 1;  // with the zero byte
    for (std::size_t offset = 0; offset < length; offset += 20) {
        xcb_client_message_event_t event {};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 8;
        event.window = window;
        event.type = offset == 0 ? beginAtom_ : infoAtom_;
        std::memcpy(event.data.data8, message.c_str() + offset, std::min<std::size_t>(20, length - offset));
        xcb_send_event(connection, 0, root, XCB_EVENT_MASK_PROPERTY_CHANGE, reinterpret_cast<const char*>(&event));
    }
    xcb_destroy_window(connection, window);
    xcb_flush(connection);
}
