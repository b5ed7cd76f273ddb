/*
 * Keeps the pages in a vector, each a child sized to the notebook. pageIndex_ stays -1 until the
 * first AddPage and then names the page SetPageIndex last showed. resizeEvent keeps every page
 * filling the notebook.
 */
#include "widgets/TNotebook.h"

#include "widgets/TPage.h"

TNotebook::TNotebook(QWidget* parent) : QWidget(parent) {}

void TNotebook::AddPage(TPage* page)
{
    // Reparenting hides a widget, so the first page is shown explicitly and later ones are hidden.
    page->setParent(this);
    page->setGeometry(rect());
    pages_.push_back(page);
    if (pageIndex_ < 0) {
        pageIndex_ = 0;
        page->show();
    } else {
        page->hide();
    }
}

QStringList TNotebook::Pages() const
{
    QStringList captions;
    for (const TPage* page : pages_)
        captions.append(page->Caption());
    return captions;
}

TPage* TNotebook::Page(int index) const
{
    // Any index out of range, including -1 before a page exists, gives null. SetPageIndex relies
    // on this for the old page.
    return index >= 0 && index < PageCount() ? pages_[static_cast<std::size_t>(index)] : nullptr;
}

void TNotebook::SetPageIndex(int index)
{
    if (index == pageIndex_ || index < 0 || index >= PageCount())
        return;
    const QWidget* focus = window()->focusWidget();
    const bool parked = focus && isAncestorOf(focus);
    // Parking the focus first keeps Qt from passing it elsewhere in the window when the focused
    // control's page is hidden.
    if (parked)
        setFocus(Qt::OtherFocusReason);
    TPage* shown = Page(index);
    shown->raise();
    shown->show();
    if (TPage* old = Page(pageIndex_))
        old->hide();
    pageIndex_ = index;
    if (!parked)
        return;
    if (QWidget* first = FirstFocusableOn(shown))
        first->setFocus(Qt::TabFocusReason);
}

// Qt's focus chain, which starts at the window, is the tab order: the first
// widget on it inside the page that Tab would stop at.
QWidget* TNotebook::FirstFocusableOn(TPage* page) const
{
    QWidget* const start = window();
    for (QWidget* w = start->nextInFocusChain(); w && w != start; w = w->nextInFocusChain()) {
        if (page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled()
            && w->isVisibleTo(page))
            return w;
    }
    return nullptr;
}

void TNotebook::resizeEvent(QResizeEvent* event)
{
    for (TPage* page : pages_)
        page->setGeometry(rect());
    QWidget::resizeEvent(event);
}
