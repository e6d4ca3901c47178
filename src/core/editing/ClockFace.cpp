/*
 * Works out the face from the widget size: the centre, a radius from the smaller half-side, and
 * the size of the marks. marks places the twelve squares on a ring just inside the edge.
 */
#include "core/editing/ClockFace.h"

#include <QtMath>
#include <algorithm>

namespace dv {

ClockFace::ClockFace(const QSize &size)
    : centre(size.width() / 2, size.height() / 2), radius(std::min(size.width() / 2, size.height() / 2)),
      markSize(radius < 48 ? 6 : radius / 8)
{}

QVector<QRect> ClockFace::marks() const
{
    QVector<QRect> result;
    // With radius 64 and markSize 8, the ring is 64 - 10 + 4 = 58.
    const double ring = radius - (markSize + 2) + markSize / 2;
    for (int i = 0; i < 12; ++i) {
        const double a = qDegreesToRadians(i * 30.0);
        const int x = centre.x() + qRound(ring * std::sin(a));
        const int y = centre.y() - qRound(ring * std::cos(a));
        const int half = (i % 3 == 0) ? markSize / 2 : 2;
        result.append(QRect(x - half, y - half, 2 * half, 2 * half));
    }
    return result;
}

} // namespace dv
