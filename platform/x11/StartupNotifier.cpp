#include "x11/StartupNotifier.h"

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
    Broadcast("new: ID=" + QuotedStartupValue(id) + " NAME=" + QuotedStartupValue(fileName) + " SCREEN=" + std::to_string(DisplayScreenNumber())
              + " BIN=" + QuotedStartupValue(fileName) + " DESCRIPTION=" + QuotedStartupValue("Starting " + std::string(program))
              + " TIMESTAMP=" + std::to_string(userTime_));
    return id;
}

void StartupNotifier::Cancel(const std::string& id) { Broadcast("remove: ID=" + QuotedStartupValue(id)); }

void StartupNotifier::Broadcast(const std::string& message)
{
    if (xcb_connection_t* const connection = X11Connection())
        SendStartupMessage(connection, message);
}
