/*
 * Reorders a panel's accessible children by position while the widgets keep their own order. Both
 * child and indexOfChild work on the same sorted list, rebuilt on each call.
 */
#include "widgets/accessible/TPanelAccessible.h"

#include "widgets/TPanel.h"

#include <algorithm>

TPanelAccessible::TPanelAccessible(TPanel* panel) : QAccessibleWidget(panel) {}

QAccessibleInterface* TPanelAccessible::Factory(const QString& className, QObject* object)
{
    if (className != QLatin1String("TPanel") || !object || !object->isWidgetType())
        return nullptr;
    return new TPanelAccessible(static_cast<TPanel*>(object));
}

QList<QAccessibleInterface*> TPanelAccessible::ChildrenInReadingOrder() const
{
    QList<QAccessibleInterface*> children;
    for (int i = 0; i < QAccessibleWidget::childCount(); ++i) {
        if (QAccessibleInterface* child = QAccessibleWidget::child(i))
            children.append(child);
    }
    const auto place = [](const QAccessibleInterface* child) {
        const auto* control = qobject_cast<const QWidget*>(child->object());
        // A child with no widget is placed by its rect instead.
        const QPoint at = control ? control->pos() : child->rect().topLeft();
        // The key is (y, x), so rows come first: a control at x 50, y 20 gives (20, 50) and goes
        // before one at x 10, y 40, which gives (40, 10).
        return std::pair(at.y(), at.x());
    };
    // Stable, so children at the same place keep the base order.
    std::stable_sort(children.begin(), children.end(),
                     [&place](const QAccessibleInterface* a, const QAccessibleInterface* b) {
                         return place(a) < place(b);
                     });
    return children;
}

QAccessibleInterface* TPanelAccessible::child(int index) const
{
    const QList<QAccessibleInterface*> children = ChildrenInReadingOrder();
    return index >= 0 && index < children.size() ? children.at(index) : nullptr;
}

int TPanelAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    return static_cast<int>(ChildrenInReadingOrder().indexOf(const_cast<QAccessibleInterface*>(child)));
}
