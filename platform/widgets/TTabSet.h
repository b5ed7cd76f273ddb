#pragma once

#include <QStringList>
#include <QWidget>

// A strip of tabs along the bottom edge of a window, hanging from its top
// line: the selected tab is open towards the area above it.
//
// Assigning Tabs copies the texts, clears the selection and, when there is at
// least one tab, selects tab 0. Every change of TabIndex emits Click after the
// new index is stored; choosing the tab already selected emits nothing, and an
// index out of range is ignored. Each tab's text is drawn centred, the letter after "&"
// underlined. A left click on a tab selects it; the accelerators are handled by
// DialogKeys. The strip never takes the focus. Assistive tools see it as a
// page tab list (TTabSetAccessible).
class TTabSet : public QWidget {
    Q_OBJECT
public:
    explicit TTabSet(QWidget* parent);

    QStringList Tabs() const { return tabs_; }
    void SetTabs(const QStringList& tabs);

    int TabIndex() const { return tabIndex_; }
    // -1 for no selection.
    void SetTabIndex(int index);

    // The tab under a point of the strip, or -1.
    [[nodiscard]] int TabAt(const QPoint& point) const;
    // The tab's outline as drawn (its widest extent).
    [[nodiscard]] QRect TabRect(int index) const;

signals:
    // The selected tab changed (the classic OnClick event).
    void Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int TabWidth(int index) const;
    void PaintTab(QPainter& painter, int index) const;

    QStringList tabs_;
    int tabIndex_ = -1;
};
