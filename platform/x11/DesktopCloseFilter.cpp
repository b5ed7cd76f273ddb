/*
 * Passes the window manager's WM_DELETE_WINDOW client message to the callback, but only while a
 * modal window is open. Both atoms are interned once in the constructor, and a zero
 * deleteWindowAtom_ (no X11) turns the filter off.
 */
#include "x11/DesktopCloseFilter.h"

#include "x11/X11Connection.h"

#include <QGuiApplication>

#include <utility>

DesktopCloseFilter::DesktopCloseFilter(CloseRequest closeRequest) : closeRequest_(std::move(closeRequest))
{
    xcb_connection_t* const connection = X11Connection();
    if (!connection)
        return;
    protocolsAtom_ = InternAtom(connection, "WM_PROTOCOLS");
    deleteWindowAtom_ = InternAtom(connection, "WM_DELETE_WINDOW");
}

bool DesktopCloseFilter::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (deleteWindowAtom_ == 0 || eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The high bit of response_type marks an event sent by another client, so it is masked off
    // before the type is compared.
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
        return false;
    const auto* client = static_cast<const xcb_client_message_event_t*>(message);
    if (client->format != 32 || client->type != protocolsAtom_ || client->data.data32[0] != deleteWindowAtom_)
        return false;
    // Returning false here leaves Qt to handle the event as usual.
    if (!QGuiApplication::modalWindow())
        return false;
    return closeRequest_(client->window);
}
