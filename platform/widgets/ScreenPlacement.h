#pragma once

#include <QPoint>
#include <QRect>

#include <vector>

// Where a window that remembers its position comes up, so that it is never out
// of reach: a monitor may have gone, or the scale factor changed, since the
// position was stored.
class ScreenPlacement {
public:
    struct Screen {
        QRect geometry;   // the whole screen
        QRect available;  // without the desktop's panels
    };

    // The top-left corner for `window`, whose part `mustShow` (a toolbar's
    // buttons, a form's client area) the user needs to reach. Its own when
    // all of `mustShow` lies on the screens, however far off the rest of the
    // frame is; so a window wholly on a screen stays exactly where it is.
    // Otherwise the corner nearest to its own that puts the whole window
    // inside the available area of the screen nearest to it (the one it
    // overlaps most, else the one closest to its centre): the least move that
    // brings every part back. A window larger than that area is aligned to
    // its top-left. Without screens the window stays where it is.
    [[nodiscard]] static QPoint Reachable(const QRect& window, const QRect& mustShow,
                                          const std::vector<Screen>& screens);

    // The application's screens, the primary one first.
    [[nodiscard]] static std::vector<Screen> Screens();
};
