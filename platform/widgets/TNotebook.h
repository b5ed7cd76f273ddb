#pragma once

#include <QStringList>
#include <QWidget>

#include <vector>

class TPage;

// A stack of pages (TPage) of which one is shown, each filling the notebook.
//
// Setting PageIndex does nothing when the index is the current one, negative or
// not less than the number of pages. Otherwise: if the focus is on a control
// inside the notebook it is parked on the notebook; the new page is shown and
// the old one hidden; the index is stored; and a parked focus moves to the
// first control of the new page that takes the focus, in tab order. A focus
// outside the notebook stays where it is.
class TNotebook : public QWidget {
    Q_OBJECT
public:
    explicit TNotebook(QWidget* parent);

    // Appends a page; the first one added becomes the current page.
    void AddPage(TPage* page);

    // The page captions, in page order.
    QStringList Pages() const;
    int PageCount() const { return static_cast<int>(pages_.size()); }
    TPage* Page(int index) const;

    int PageIndex() const { return pageIndex_; }
    void SetPageIndex(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* FirstFocusableOn(TPage* page) const;

    std::vector<TPage*> pages_;
    int pageIndex_ = -1;
};
