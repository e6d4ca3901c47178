/*
 * Draws an analog clock whose time is the system clock plus a kept offset in minutes, so once set
 * it runs on from the given time. setTime stores only the difference to the current minute of the
 * day, and time() adds that difference back and wraps it into one day. paintEvent reads time() and
 * draws the face, the marks and two hands using the geometry of ClockFace. A one-minute timer
 * repaints the dial, which is enough because there is no second hand.
 */
#include "gui/editing/ClockDial.h"

#include "core/common/Clock.h"
#include "core/editing/ClockFace.h"

#include <QPainter>
#include <QtMath>

namespace dv {

namespace {

constexpr int kMinutesPerDay = 24 * 60;

// Minutes since midnight, from 0 to 1439; seconds are dropped.
int minuteOfDay(const QTime &t) { return t.hour() * 60 + t.minute(); }

void drawHand(QPainter &p, const QPointF &centre, double angleDegrees, double length, int width, const QColor &color)
{
    const double a = qDegreesToRadians(angleDegrees);
    // The angle runs clockwise from twelve o'clock: the sine gives x, and the cosine is subtracted
    // because screen y grows downward. For example, 90 degrees puts the tip at (centre.x + length,
    // centre.y), the three o'clock position.
    const QPointF tip(centre.x() + length * std::sin(a), centre.y() - length * std::cos(a));
    // The shadow first, one pixel down and right, for the raised look.
    p.setPen(QPen(QColor(Qt::gray), width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre + QPointF(1, 1), tip + QPointF(1, 1));
    p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre, tip);
}

} // namespace

ClockDial::ClockDial(QWidget *parent) : QWidget(parent), m_face(palette().color(QPalette::Button))
{
    // Fires every 60000 ms, so the minute hand moves once a minute.
    m_tick.setInterval(60000);
    connect(&m_tick, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    m_tick.start();
}

void ClockDial::setTime(const QTime &time)
{
    const int now = minuteOfDay(Clock::now().time());
    // An invalid time clears the offset, so the dial shows system time. Given 10:00 while the
    // system shows 09:30, the offset is +30.
    m_offsetMinutes = time.isValid() ? minuteOfDay(time) - now : 0;
    update();
}

QTime ClockDial::time() const
{
    // The offset can cross midnight either way, and % keeps the sign of its left side, hence the
    // correction below. At 00:10 (10) with offset -30 this gives -20, then 1420, which is 23:40.
    int m = (minuteOfDay(Clock::now().time()) + m_offsetMinutes) % kMinutesPerDay;
    if (m < 0)
        m += kMinutesPerDay;
    return QTime(m / 60, m % 60);
}

void ClockDial::setFaceColor(const QColor &c)
{
    m_face = c;
    update();
}

void ClockDial::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ClockFace face(size());
    p.setPen(QPen(palette().color(QPalette::Mid), 1));
    p.setBrush(m_face);
    p.drawEllipse(QPoint(face.centre), face.radius - 1, face.radius - 1);

    // The marks are drawn without antialiasing so their one-pixel bevel lines stay sharp: light on
    // the top and left edges, dark on the bottom and right.
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor light = palette().color(QPalette::Light);
    const QColor dark = palette().color(QPalette::Dark);
    for (const QRect &mark : face.marks()) {
        const QRect r = mark.adjusted(1, 1, -1, -1);
        p.fillRect(r, palette().color(QPalette::Mid));
        p.setPen(light);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(dark);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    }

    p.setRenderHint(QPainter::Antialiasing);
    const QTime t = time();
    const QPointF c(face.centre);
    // The hands stay inside the ring of marks. The hour hand takes 55% and the minute hand 85% of
    // the radius left inside the marks.
    const double inner = face.radius - face.markSize - 2;
    drawHand(p, c, ClockFace::hourAngle(t), inner * 0.55, 4, QColor(Qt::darkBlue));
    drawHand(p, c, ClockFace::minuteAngle(t), inner * 0.85, 2, QColor(Qt::blue));
}

} // namespace dv
