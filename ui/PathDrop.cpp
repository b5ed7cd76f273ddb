/*
 * Answers drags over watched controls from their text/uri-list data and, on a drop, hands the
 * offered path to the window's handler. eventFilter sends each drag through Offers, which caches
 * the answer per drag by data pointer, and Answer, which accepts only a copy or a link. A drop
 * rereads the path and queues Deliver, so the handler runs after the answer.
 */
#include "ui/PathDrop.h"

#include "core/SettingsFile.h"
#include "desktop/DroppedPath.h"
#include "widgets/Dispatch.h"

#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QWidget>

#include <string_view>
#include <utility>

namespace {

// Accepts a drag or drop as a copy or a link, never as a move. Returns
// whether it was accepted.
bool AcceptAsCopyOrLink(QDropEvent& event)
{
    const Qt::DropAction proposed = event.proposedAction();
    if (proposed == Qt::CopyAction || proposed == Qt::LinkAction) {
        event.acceptProposedAction();
        return true;
    }
    // Tried in this order, so a source that allows both but proposes a move gets a copy.
    for (const Qt::DropAction action : {Qt::CopyAction, Qt::LinkAction}) {
        if (event.possibleActions().testFlag(action)) {
            event.setDropAction(action);
            event.accept();
            return true;
        }
    }
    event.ignore();
    return false;
}

bool Answer(QDropEvent& event, bool offersPath)
{
    if (offersPath)
        return AcceptAsCopyOrLink(event);
    event.ignore();
    return false;
}

}  // namespace

PathDrop::PathDrop(QObject* parent, Handler handler) : QObject(parent), handler_(std::move(handler)) {}

void PathDrop::Watch(QWidget* control)
{
    control->setAcceptDrops(true);
    control->installEventFilter(this);
}

std::optional<std::string> PathDrop::PathOffered(const QMimeData* data)
{
    const QString uriList = QStringLiteral("text/uri-list");
    if (!data || !data->hasFormat(uriList))
        return std::nullopt;
    const QByteArray bytes = data->data(uriList);
    return DroppedPath(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                       SettingsFile::MaxTextLength);
}

bool PathDrop::Offers(const QMimeData* data)
{
    // The source's data is read only when the pointer differs from the last one seen; the enter,
    // leave and drop cases clear entered_, so a new drag is read afresh even if its data reuses an
    // address.
    if (data != entered_) {
        entered_ = data;
        offers_ = PathOffered(data).has_value();
    }
    return offers_;
}

bool PathDrop::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
        entered_ = nullptr;  // a new drag: its data is read afresh
        [[fallthrough]];
    case QEvent::DragMove: {
        auto& drag = static_cast<QDragMoveEvent&>(*event);
        Answer(drag, Offers(drag.mimeData()));
        return true;
    }
    case QEvent::DragLeave:
        entered_ = nullptr;
        return true;
    case QEvent::Drop: {
        entered_ = nullptr;
        auto& drop = static_cast<QDropEvent&>(*event);
        // Reads the path again rather than trusting offers_, since the handler needs the text
        // itself.
        const std::optional<std::string> path = PathOffered(drop.mimeData());
        if (Answer(drop, path.has_value()))
            Deliver(static_cast<QWidget*>(watched), *path);
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

// The handler runs once the drop has been answered: the source waits for that
// answer, and a write that fails brings up the modal error box.
void PathDrop::Deliver(QWidget* control, const std::string& path)
{
    QMetaObject::invokeMethod(
        this,
        [this, control = QPointer<QWidget>(control), path] {
            // The control may be destroyed before the queued call runs; the QPointer is then null
            // and the handler is skipped.
            if (control)
                Dispatch([&] { handler_(control, path); });
        },
        Qt::QueuedConnection);
}
