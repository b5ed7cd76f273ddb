#pragma once

#include <QObject>

#include <functional>
#include <optional>
#include <string>

class QDropEvent;
class QMimeData;
class QWidget;

// Drops onto the controls that stand for a launch target's path: the
// toolbar's buttons and the Paths page's edits. Both windows share what a
// drop offers and how it is answered; what it does is each window's own.
//
// A drag is accepted when its text/uri-list offers a path (DroppedPath, at
// most the settings' text length), and only as a copy or a link, never as a
// move, so the source never deletes its file: the proposed action when it is
// a copy or a link, else a copy, else a link when the source offers one. Any
// other drag is refused at once. A drop hands the path and the control to the
// window's handler, through Dispatch, once the drop has been answered.
class PathDrop : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(QWidget* control, const std::string& path)>;

    PathDrop(QObject* parent, Handler handler);

    // Takes over the drags and drops of `control`, also those it would handle
    // itself (an edit inserting the dropped text).
    void Watch(QWidget* control);

    // The path that a drag's data offers; nothing without text/uri-list or
    // without a usable item. The list is read as raw bytes, so a file name
    // that is not UTF-8 keeps its bytes.
    [[nodiscard]] static std::optional<std::string> PathOffered(const QMimeData* data);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] bool Offers(const QMimeData* data);
    void Deliver(QWidget* control, const std::string& path);

    Handler handler_;
    // The drag that entered last and whether it offers a path: a drag's
    // moves are answered without reading its data again from the source.
    const QMimeData* entered_ = nullptr;
    bool offers_ = false;
};
