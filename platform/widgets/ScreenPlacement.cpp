/*
 * Computes where a window should go from plain rectangles, so the choice can be tested against any
 * list of screens; Screens supplies the live list. Reachable leaves the window alone when the part
 * that matters is covered by the union of all screens. Otherwise it picks one screen and pushes
 * the window into that screen's available area.
 */
#include "widgets/ScreenPlacement.h"

#include <QGuiApplication>
#include <QRegion>
#include <QScreen>

#include <algorithm>
#include <cstdint>

namespace {

// The product is taken in 64 bits, so large rectangles cannot overflow int.
std::int64_t Area(const QRect& r) { return r.isEmpty() ? 0 : std::int64_t{r.width()} * r.height(); }

// Squared distance from a point to the nearest point of a rectangle.
std::int64_t DistanceSquared(const QPoint& p, const QRect& r)
{
    // The distance is zero inside the rectangle; QRect's right() and bottom() are the last pixel
    // inside it.
    const std::int64_t dx = p.x() < r.left() ? r.left() - p.x() : std::max(0, p.x() - r.right());
    const std::int64_t dy = p.y() < r.top() ? r.top() - p.y() : std::max(0, p.y() - r.bottom());
    return dx * dx + dy * dy;
}

const ScreenPlacement::Screen& Nearest(const QRect& window, const std::vector<ScreenPlacement::Screen>& screens)
{
    const auto closer = [&window](const ScreenPlacement::Screen& a, const ScreenPlacement::Screen& b) {
        // Rectangles that do not meet have an empty intersection of area 0, so they tie and the
        // tie falls to distance.
        const std::int64_t overlapA = Area(a.geometry & window);
        const std::int64_t overlapB = Area(b.geometry & window);
        if (overlapA != overlapB)
            return overlapA > overlapB;
        return DistanceSquared(window.center(), a.geometry) < DistanceSquared(window.center(), b.geometry);
    };
    // With ties, min_element keeps the first screen, the primary one in Screens' order.
    return *std::min_element(screens.begin(), screens.end(), closer);
}

// The start of a span of `length` pushed into [low, high], or low when it is longer.
int Into(int start, int length, int low, int high)
{
    // For start 1900, length 400 and range 0 to 1919, the result is min(1900, 1520) = 1520. For
    // length 3000, the min gives -1080 and the max raises it to 0.
    return std::max(low, std::min(start, high - length + 1));
}

}  // namespace

QPoint ScreenPlacement::Reachable(const QRect& window, const QRect& mustShow, const std::vector<Screen>& screens)
{
    if (screens.empty() || window.isEmpty())
        return window.topLeft();
    QRegion covered;
    for (const Screen& screen : screens)
        covered += screen.geometry;
    // Subtracting regions lets mustShow span several screens and still count as covered.
    if ((QRegion(mustShow) - covered).isEmpty())
        return window.topLeft();
    // The available area is used so the window does not end up under the desktop's panels.
    const QRect area = Nearest(window, screens).available;
    return {Into(window.left(), window.width(), area.left(), area.right()),
            Into(window.top(), window.height(), area.top(), area.bottom())};
}

std::vector<ScreenPlacement::Screen> ScreenPlacement::Screens()
{
    std::vector<Screen> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.push_back({screen->geometry(), screen->availableGeometry()});
    return screens;
}
