/*
 * Sends org.freedesktop.Application.Activate asynchronously on the session bus and reports the
 * reply through a callback. The watcher is parented to `owner`, so the callback is dropped if the
 * owner is destroyed first.
 */
#include "launch/DBusActivation.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QString>
#include <QVariantMap>

bool ActivateOverDBus(const std::string& busName, const std::string& objectPath, const std::string& startupId,
                      QObject* owner, std::function<void(bool answered)> done)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromStdString(busName),
                                                       QString::fromStdString(objectPath),
                                                       QStringLiteral("org.freedesktop.Application"),
                                                       QStringLiteral("Activate"));
    QVariantMap platformData;
    if (!startupId.empty()) {
        platformData.insert(QStringLiteral("desktop-startup-id"), QString::fromStdString(startupId));
        // The same startup id goes under both keys: desktop-startup-id for X11 startup
        // notification and activation-token for Wayland activation.
        platformData.insert(QStringLiteral("activation-token"), QString::fromStdString(startupId));
    }
    call << platformData;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), owner);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [done = std::move(done)](QDBusPendingCallWatcher* finished) {
                         // Any error reply counts as not answered, including no owner for the
                         // name. The watcher is freed only after this slot returns.
                         done(!finished->isError());
                         finished->deleteLater();
                     });
    return true;
}
