/*
 * Simulates a drag from another program by sending Qt drag events straight to a window, and builds
 * the uri-list data such a drag offers. DragAndDrop sends an enter and a move with the same data
 * and keys, then either a drop or, when the move was refused, a leave. It reports the answer of
 * the last event that decided. KeysFor picks modifiers that make Qt propose the caller's action,
 * and FileUri percent-escapes paths for the uri list.
 */
#include "DragDrop.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// The keys that make Qt propose `action` from what is offered.
Qt::KeyboardModifiers KeysFor(Qt::DropAction action)
{
    // Qt derives the proposed action from the held keys; the expectation in DragAndDrop checks
    // that these choices give the action asked for.
    switch (action) {
    case Qt::MoveAction:
        return Qt::ShiftModifier;
    case Qt::LinkAction:
        return Qt::ControlModifier | Qt::ShiftModifier;
    default:
        return Qt::ControlModifier;
    }
}

}  // namespace

std::unique_ptr<QMimeData> UriListData(const std::string& bytes)
{
    auto data = std::make_unique<QMimeData>();
    data->setData(QStringLiteral("text/uri-list"), QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return data;
}

std::string FileUri(const std::string& path)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const char c : path) {
        // Unsigned, so bytes of 0x80 and above shift to a high nibble from 8 to 15 and index
        // within the table.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9')
            || std::string_view("-._~/").find(c) != std::string_view::npos) {
            uri += c;
        } else {
            uri += '%';
            uri += hex[byte >> 4];
            uri += hex[byte & 15];
        }
    }
    return uri;
}

DragAnswer DragAndDrop(QWindow* window, QPoint at, const QMimeData& data, Qt::DropActions offered,
                       Qt::DropAction proposed)
{
    const Qt::KeyboardModifiers keys = KeysFor(proposed);
    QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, keys);
    EXPECT_EQ(enter.proposedAction(), proposed);
    QCoreApplication::sendEvent(window, &enter);
    QDragMoveEvent move(at, offered, &data, Qt::LeftButton, keys);
    QCoreApplication::sendEvent(window, &move);
    // The action is only read from an accepted event; a refused move reports IgnoreAction.
    DragAnswer answer{move.isAccepted(), move.isAccepted() ? move.dropAction() : Qt::IgnoreAction, false};
    // A refused move ends the drag with a leave and no drop, as a window system would.
    if (!answer.accepted) {
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(window, &leave);
        return answer;
    }
    QDropEvent drop(at, offered, &data, Qt::LeftButton, keys);
    QCoreApplication::sendEvent(window, &drop);
    // Runs queued slot calls the drop posted, so what the drop set off has finished when this
    // returns.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    return {drop.isAccepted(), drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction, true};
}
