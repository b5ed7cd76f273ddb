#pragma once

#include <QByteArray>
#include <QMimeData>
#include <QPoint>
#include <Qt>

#include <memory>
#include <string>

class QWindow;

// Drags from another program, delivered to a window as the window system
// hands them over, and how the window answered.

// Data holding `bytes` as text/uri-list, exactly.
[[nodiscard]] std::unique_ptr<QMimeData> UriListData(const std::string& bytes);

// "file://" and `path`, each byte outside A-Z a-z 0-9 - . _ ~ / escaped.
[[nodiscard]] std::string FileUri(const std::string& path);

struct DragAnswer {
    bool accepted = false;  // the move over the point (and the drop, when made)
    Qt::DropAction action = Qt::IgnoreAction;
    bool dropped = false;   // a drop was made: the move was accepted

    bool operator==(const DragAnswer&) const = default;
};

// A drag of `data` that enters `window` and moves to `at` (the window's
// coordinates), offering `offered` and proposing `proposed` (as the keys the
// user holds choose it); then a drop there when the move was accepted, else a
// leave. What the drop set off has run when it returns.
DragAnswer DragAndDrop(QWindow* window, QPoint at, const QMimeData& data,
                       Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction,
                       Qt::DropAction proposed = Qt::CopyAction);
