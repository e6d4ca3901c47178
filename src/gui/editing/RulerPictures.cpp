/*
 * Paints the pictures of a 24-hour time ruler: the ruler itself, red triangle markers for above
 * and below it, and sun and moon symbols. The ruler and marker sizes come from the TimeRuler
 * names. Hours map to x as kZeroX plus kPixelsPerHour per hour, so 0:00 sits at x 8 and 24:00 at x
 * 488. The helper drawn gives the markers and symbols a transparent, antialiased canvas. The ruler
 * gets an opaque background and is painted without antialiasing.
 */
#include "gui/editing/RulerPictures.h"

#include "core/editing/TimeRuler.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace dv::RulerPictures {

using namespace TimeRuler;

namespace {

// Twenty pixels an hour puts the quarter-hour ticks five pixels apart.
constexpr int kPixelsPerHour = 20; // 60 minutes at three minutes a pixel
constexpr int kZeroX = 8;          // 0:00

// A transparent picture with what `draw` paints on it, antialiased.
template<typename Draw>
QPixmap drawn(int w, int h, Draw draw)
{
    QPixmap pm(w, h);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    // Painting is ended before the pixmap is returned by value.
    p.end();
    return pm;
}

QPixmap marker(bool pointingDown)
{
    // Pointing down, the base runs along the top edge with the tip at the bottom middle. Pointing
    // up is the same shape mirrored.
    return drawn(kMarkerWidth, kMarkerHeight, [pointingDown](QPainter &p) {
        QPolygonF tri;
        if (pointingDown)
            tri << QPointF(0, 0) << QPointF(kMarkerWidth, 0) << QPointF(kMarkerWidth / 2.0, kMarkerHeight);
        else
            tri << QPointF(0, kMarkerHeight) << QPointF(kMarkerWidth, kMarkerHeight) << QPointF(kMarkerWidth / 2.0, 0);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(Qt::red));
        p.drawPolygon(tri);
    });
}

} // namespace

QPixmap ruler()
{
    QPixmap pm(kRulerWidth, kRulerHeight);
    pm.fill(QColor(0xF0, 0xF0, 0xE8));
    QPainter p(&pm);
    const QColor night(0x33, 0x44, 0x88);
    const QColor day(0xFF, 0xF4, 0xB0);
    // The day strip runs from x 148 (7:00) to x 388 (19:00), and the night strips end at x 488
    // (24:00).
    const int dayStart = kZeroX + 7 * kPixelsPerHour;
    const int dayEnd = kZeroX + 19 * kPixelsPerHour;
    const int end = kZeroX + 24 * kPixelsPerHour;
    // The band leaves 8 pixels above and below it, inside the ruler's height.
    const QRect band(0, 8, kRulerWidth, kRulerHeight - 16);
    // Left of kZeroX, and to the right of x 488, only the background colour shows.
    p.fillRect(QRect(kZeroX, band.y(), dayStart - kZeroX, band.height()), night);
    p.fillRect(QRect(dayStart, band.y(), dayEnd - dayStart, band.height()), day);
    p.fillRect(QRect(dayEnd, band.y(), end - dayEnd, band.height()), night);

    QFont f = p.font();
    f.setPixelSize(10);
    p.setFont(f);
    // Quarters 0 to 96 inclusive give 97 ticks, so both 0:00 and 24:00 get one. For example,
    // quarter 29 gives x 8 + 145 = 153 and hour 7, which is a short black tick on the day colour.
    for (int quarter = 0; quarter <= 24 * 4; ++quarter) {
        const int x = kZeroX + quarter * kPixelsPerHour / 4;
        const bool hour = quarter % 4 == 0;
        const int h = quarter / 4;
        // The tick colour follows the shading: white on night, black on day.
        const bool dark = h < 7 || h >= 19;
        p.setPen(dark ? QColor(Qt::white) : QColor(Qt::black));
        // Ticks rise from the band's bottom edge, 7 pixels on the hour and 3 pixels otherwise.
        p.drawLine(x, band.bottom(), x, band.bottom() - (hour ? 7 : 3));
        if (hour && h % 2 == 0) {
            const QString label = QString::number(h);
            // The end labels stay inside the picture.
            QRect r(x - 12, band.y() + 1, 24, 12);
            Qt::Alignment align = Qt::AlignCenter;
            // At 0:00 a centred 24-pixel box would start at x -4, so the label starts 2 pixels
            // right of the tick instead. The 24:00 label ends 2 pixels left of its tick.
            if (h == 0) {
                r.moveLeft(x + 2);
                align = Qt::AlignLeft | Qt::AlignVCenter;
            } else if (h == 24) {
                r.moveRight(x - 2);
                align = Qt::AlignRight | Qt::AlignVCenter;
            }
            p.drawText(r, align, label);
        }
    }
    p.setPen(QColor(Qt::darkGray));
    // drawRect with a one-pixel pen covers one extra pixel, so the height minus one keeps the
    // frame's bottom edge inside the band.
    p.drawRect(QRect(kZeroX, band.y(), end - kZeroX, band.height() - 1));
    return pm;
}

QPixmap topMarker() { return marker(true); }
QPixmap bottomMarker() { return marker(false); }

QPixmap sun(int size)
{
    // Eight rays at 45-degree steps run from 30% to 48% of the size out from the centre. A filled
    // disc of 24% radius is then drawn over them, outlined with the ray pen.
    return drawn(size, size, [size](QPainter &p) {
        const QPointF c(size / 2.0, size / 2.0);
        p.setPen(QPen(QColor(0xE0, 0x90, 0x00), 1.5));
        for (int i = 0; i < 8; ++i) {
            const double a = qDegreesToRadians(i * 45.0);
            p.drawLine(c + QPointF(std::cos(a), std::sin(a)) * (size * 0.30),
                       c + QPointF(std::cos(a), std::sin(a)) * (size * 0.48));
        }
        p.setBrush(QColor(0xFF, 0xC8, 0x00));
        p.drawEllipse(c, size * 0.24, size * 0.24);
    });
}

QPixmap moon(int size)
{
    // The crescent is a disc of 42% radius minus a disc of 36% radius shifted up and to the right.
    // Only what remains is filled, with no outline.
    return drawn(size, size, [size](QPainter &p) {
        QPainterPath full;
        full.addEllipse(QPointF(size / 2.0, size / 2.0), size * 0.42, size * 0.42);
        QPainterPath bite;
        bite.addEllipse(QPointF(size * 0.68, size * 0.38), size * 0.36, size * 0.36);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x44, 0x55, 0x99));
        p.drawPath(full.subtracted(bite));
    });
}

} // namespace dv::RulerPictures
