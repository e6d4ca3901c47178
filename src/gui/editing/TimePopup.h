#pragma once

#include <QDialog>
#include <QTime>
#include <QTimer>

class QLabel;
class QPushButton;
class QTimeEdit;

namespace dv {

class ClockDial;

// "Time Entry": a 24-hour ruler on which the time is picked with the mouse
// (five-minute steps), an analog clock, a time box and the current time.
// Up/Down step a minute, Page Up/Down an hour, Home takes the current time.
class TimePopup : public QDialog {
    Q_OBJECT
public:
    explicit TimePopup(QWidget *parent = nullptr);

    void setTime(const QTime &time);
    QTime time() const;
    bool accepted() const { return m_accepted; }

    // Draws the pointer at ruler position x; with setTime the time box, the
    // clock and the floating time label take the time of that position.
    void drawPointer(int x, bool setTime);

    QLabel *ruler() const { return m_ruler; }

    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildRuler();
    void refreshNowCaption();
    void timeBoxChanged(const QTime &t);
    bool handleKey(int key);
    bool handleRulerMouse(QEvent *event, const QPoint &rulerPos);

    QLabel *m_ruler;
    QLabel *m_top;
    QLabel *m_bottom;
    QLabel *m_line;
    QLabel *m_timeLabel;
    ClockDial *m_clock;
    QTimeEdit *m_timeEdit;
    QPushButton *m_now;
    QTimer m_secondTimer;
    bool m_dragging = false;
    bool m_accepted = false;
    int m_lastX = 0;
};

} // namespace dv
