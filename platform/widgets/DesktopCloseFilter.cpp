/*
 * Catches the window manager's WM_DELETE_WINDOW message on X11 and hands it to a callback while a
 * modal window is open. The constructor looks up the two atoms, and nativeEventFilter matches
 * incoming client messages against them.
 */
#include "DesktopCloseFilter.h"

#include <QGuiApplication>

#include <cstdlib>
#include <cstring>
#include <utility>
#include <xcb/xcb.h>

namespace {

std::uint32_t InternAtom(xcb_connection_t* connection, const char* name)
{
    // With only_if_exists set to 0, a missing atom is created. A failed request gives 0, and the
    // reply is freed with free as xcb requires.
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const std::uint32_t atom = reply ? reply->atom : 0;
    std::free(reply);
    return atom;
}

}  // namespace

DesktopCloseFilter::DesktopCloseFilter(CloseRequest closeRequest) : closeRequest_(std::move(closeRequest))
{
    const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    protocolsAtom_ = InternAtom(x11->connection(), "WM_PROTOCOLS");
    deleteWindowAtom_ = InternAtom(x11->connection(), "WM_DELETE_WINDOW");
}

bool DesktopCloseFilter::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (deleteWindowAtom_ == 0 || eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The high bit marks events sent by another client, as window manager messages are, so it is
    // masked off.
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
        return false;
    const auto* client = static_cast<const xcb_client_message_event_t*>(message);
    if (client->format != 32 || client->type != protocolsAtom_ || client->data.data32[0] != deleteWindowAtom_)
        return false;
    if (!QGuiApplication::modalWindow())
        return false;
    // Returning true keeps Qt from handling the close. With no modal window, Qt's own handling
    // runs.
    return closeRequest_(client->window);
}
