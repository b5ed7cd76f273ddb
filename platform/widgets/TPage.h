#pragma once

#include <QString>
#include <QWidget>

// One page of a TNotebook: a plain container with a caption, which the
// notebook lists in its Pages.
class TPage : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
public:
    explicit TPage(QWidget* parent);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption) { caption_ = caption; }

private:
    QString caption_;
};
