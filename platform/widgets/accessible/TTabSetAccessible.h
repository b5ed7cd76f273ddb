#pragma once

#include <QAccessibleWidget>
#include <QHash>

class TTabSet;

// What assistive tools see of a tab strip: a page tab list whose children are
// its tabs, each named by its text (without the "&"), selected when it is the
// strip's current tab, and pressable, which selects it as a click would.
class TTabSetAccessible : public QAccessibleWidget {
public:
    explicit TTabSetAccessible(TTabSet* tabSet);
    ~TTabSetAccessible() override;

    // For QAccessible::installFactory: the interface of a TTabSet.
    static QAccessibleInterface* Factory(const QString& className, QObject* object);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

private:
    TTabSet* TabSet() const;

    mutable QHash<int, QAccessible::Id> tabs_;
};
