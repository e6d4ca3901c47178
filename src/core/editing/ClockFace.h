#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QTime>
#include <QVector>

namespace dv {

// The geometry of the analog clock face: twelve marks on a circle and the
// angles of the hands, clockwise from 12 o'clock in degrees.
struct ClockFace {
    explicit ClockFace(const QSize &size);

    QPoint centre;
    int radius = 0;   // the smaller of the centre's coordinates
    int markSize = 0; // radius / 8, but 6 on small faces

    // The twelve marks, 12 o'clock first: squares around their centres,
    // larger at 12, 3, 6 and 9.
    QVector<QRect> marks() const;

    static double minuteAngle(const QTime &t) { return t.minute() * 6.0; }
    static double hourAngle(const QTime &t) { return (t.hour() % 12) * 30.0 + t.minute() / 2.0; }
};

} // namespace dv
