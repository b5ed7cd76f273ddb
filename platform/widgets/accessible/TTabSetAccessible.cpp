/*
 * Exposes a tab strip as a page tab list whose children are lightweight per-tab interfaces. Each
 * tab interface holds a guarded pointer to the strip and an index, and reads the strip's current
 * text, rectangle and selection on every query. The strip's interface creates one per index on
 * demand, registers it with Qt, and deletes the registered ones when it goes.
 */
#include "widgets/accessible/TTabSetAccessible.h"

#include "widgets/TTabSet.h"
#include "widgets/text/Accelerator.h"

#include <QPointer>

namespace {

// One tab of a strip. It has no object of its own: the strip answers for it.
class TabAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TabAccessible(TTabSet* tabSet, int index) : tabSet_(tabSet), index_(index) {}

    // Becomes invalid once the strip is destroyed, since the QPointer then reads null, or when the
    // tab list has shrunk below this index.
    bool isValid() const override { return tabSet_ && index_ < tabSet_->Tabs().size(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return parent() ? parent()->window() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    // The strip's own interface is the parent, and window() goes through it.
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(tabSet_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !isValid())
            return {};
        return Accelerator::Strip(tabSet_->Tabs().at(index_));
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect local = tabSet_->TabRect(index_);
        // TabRect is in the strip's coordinates and accessibility wants screen ones, so only the
        // corner is mapped and the size kept.
        return QRect(tabSet_->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.selectable = true;
        state.selected = isValid() && tabSet_->TabIndex() == index_;
        state.invisible = !tabSet_ || !tabSet_->isVisible();
        state.disabled = tabSet_ && !tabSet_->isEnabled();
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        // Pressing goes through SetTabIndex, so it emits Click as a mouse click would; it does
        // nothing on the tab already selected or while the strip is disabled.
        if (name == pressAction() && isValid() && tabSet_->isEnabled())
            tabSet_->SetTabIndex(index_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<TTabSet> tabSet_;
    int index_;
};

}  // namespace

TTabSetAccessible::TTabSetAccessible(TTabSet* tabSet) : QAccessibleWidget(tabSet, QAccessible::PageTabList) {}

TTabSetAccessible::~TTabSetAccessible()
{
    // The tab interfaces were registered with Qt's cache; deleting them by id removes them from it
    // as well.
    for (const QAccessible::Id id : std::as_const(tabs_))
        QAccessible::deleteAccessibleInterface(id);
}

QAccessibleInterface* TTabSetAccessible::Factory(const QString& className, QObject* object)
{
    if (className != QLatin1String("TTabSet") || !object || !object->isWidgetType())
        return nullptr;
    return new TTabSetAccessible(static_cast<TTabSet*>(object));
}

TTabSet* TTabSetAccessible::TabSet() const { return static_cast<TTabSet*>(widget()); }

int TTabSetAccessible::childCount() const { return static_cast<int>(TabSet()->Tabs().size()); }

// Each tab's interface is made once and kept, so that its id stays the same.
QAccessibleInterface* TTabSetAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    // A missing index reads as id 0, taken as not made yet.
    if (const QAccessible::Id id = tabs_.value(index))
        return QAccessible::accessibleInterface(id);
    auto* tab = new TabAccessible(TabSet(), index);
    // Registering hands the interface to Qt's cache for an id, which is kept by index.
    tabs_.insert(index, QAccessible::registerAccessibleInterface(tab));
    return tab;
}

int TTabSetAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    // Only tabs already handed out are in the cache, so any other interface gives -1.
    for (auto it = tabs_.cbegin(); it != tabs_.cend(); ++it) {
        if (QAccessible::accessibleInterface(it.value()) == child)
            return it.key();
    }
    return -1;
}

QAccessibleInterface* TTabSetAccessible::childAt(int x, int y) const
{
    // x and y are screen coordinates; TabAt, given the strip's own, prefers the selected tab where
    // tabs overlap.
    const int index = TabSet()->TabAt(TabSet()->mapFromGlobal(QPoint(x, y)));
    return index >= 0 ? child(index) : nullptr;
}
