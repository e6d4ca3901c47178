#pragma once

#include <QObject>
#include <QTimer>
#include <map>

namespace dv {

// The main window's periodic work from one place: triggers added with an
// interval, each active or not, all delivered to one signal on the
// user-interface thread. A trigger repeats until it is deactivated.
class TimerPool : public QObject {
    Q_OBJECT
public:
    explicit TimerPool(QObject *parent = nullptr);

    // Adds an active trigger and returns its handle (> 0). A named trigger
    // can be found again by its name.
    int add(int intervalMs, const QString &name = {});
    // The handle of the trigger of that name; 0 when there is none.
    int find(const QString &name) const;
    void setActive(int handle, bool active);
    bool isActive(int handle) const;
    int interval(int handle) const;
    // A new interval, counted from now.
    void setInterval(int handle, int intervalMs);
    bool contains(int handle) const { return m_timers.count(handle) != 0; }
    void remove(int handle);
    // Deactivates every trigger (the window is closing).
    void stopAll();

    // Fires the trigger's work at once, as if its interval had passed
    // (tests and a first clock display).
    void fire(int handle) { Q_EMIT triggered(handle); }

Q_SIGNALS:
    void triggered(int handle);

private:
    std::map<int, QTimer *> m_timers;
    int m_next = 1;
};

} // namespace dv
