#pragma once

#include <QColor>
#include <QTime>
#include <QTimer>
#include <QWidget>

namespace dv {

// A small analog clock: twelve 3-D marks, an hour and a minute hand with a
// shadow, no second hand. Setting a time keeps the difference to the system
// clock, so the clock then runs on from the time it was given.
class ClockDial : public QWidget {
    Q_OBJECT
public:
    explicit ClockDial(QWidget *parent = nullptr);

    void setTime(const QTime &time);
    QTime time() const; // system time plus the kept difference

    QColor faceColor() const { return m_face; }
    void setFaceColor(const QColor &c);

    QSize sizeHint() const override { return {64, 64}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_offsetMinutes = 0;
    QColor m_face;
    QTimer m_tick;
};

} // namespace dv
