#include "x11/StartupNotifier.h"

#include "system/HostName.h"
#include "x11/StartupMessage.h"
#include "x11/X11Connection.h"

#include <QGuiApplication>
#include <QInputEvent>
#include <QString>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

namespace {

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

// This machine's name as a part of an id.
std::string HostPart()
{
    const std::string host = HostName();
    return IdPart(host.empty() ? std::string("localhost") : host);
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

std::string StartupNotifier::Begin(const Launch& launch)
{
    const std::string id = "quorvel-" + std::to_string(getpid()) + "-" + HostPart() + "-" + IdPart(launch.bin) + "-"
                         + std::to_string(sequence_++) + "_TIME" + std::to_string(userTime_);
    std::string message = "new: ID=" + QuotedStartupValue(id) + " NAME=" + QuotedStartupValue(launch.name)
                        + " SCREEN=" + std::to_string(DisplayScreenNumber()) + " BIN=" + QuotedStartupValue(launch.bin)
                        + " DESCRIPTION=" + QuotedStartupValue(launch.description);
    if (!launch.wmClass.empty())
        message += " WMCLASS=" + QuotedStartupValue(launch.wmClass);
    Broadcast(message + " TIMESTAMP=" + std::to_string(userTime_));
    return id;
}

void StartupNotifier::Cancel(const std::string& id) { Broadcast("remove: ID=" + QuotedStartupValue(id)); }

void StartupNotifier::Broadcast(const std::string& message)
{
    if (xcb_connection_t* const connection = X11Connection())
        SendStartupMessage(connection, message);
}
