#include "gui/mainwindow/TimerPool.h"

namespace dv {

TimerPool::TimerPool(QObject *parent) : QObject(parent) {}

int TimerPool::add(int intervalMs, const QString &name)
{
    const int handle = m_next++;
    auto *timer = new QTimer(this);
    timer->setObjectName(name);
    timer->setInterval(intervalMs);
    timer->setTimerType(intervalMs < 1000 ? Qt::PreciseTimer : Qt::CoarseTimer);
    connect(timer, &QTimer::timeout, this, [this, handle] { Q_EMIT triggered(handle); });
    m_timers[handle] = timer;
    timer->start();
    return handle;
}

int TimerPool::find(const QString &name) const
{
    if (name.isEmpty())
        return 0;
    for (const auto &[handle, timer] : m_timers) {
        if (timer->objectName() == name)
            return handle;
    }
    return 0;
}

void TimerPool::setActive(int handle, bool active)
{
    auto it = m_timers.find(handle);
    if (it == m_timers.end())
        return;
    // Activating an active trigger changes nothing (its count goes on).
    if (active && !it->second->isActive())
        it->second->start();
    else if (!active)
        it->second->stop();
}

bool TimerPool::isActive(int handle) const
{
    auto it = m_timers.find(handle);
    return it != m_timers.end() && it->second->isActive();
}

int TimerPool::interval(int handle) const
{
    auto it = m_timers.find(handle);
    return it == m_timers.end() ? 0 : it->second->interval();
}

void TimerPool::setInterval(int handle, int intervalMs)
{
    auto it = m_timers.find(handle);
    if (it != m_timers.end())
        it->second->setInterval(intervalMs); // an active timer starts over
}

void TimerPool::remove(int handle)
{
    auto it = m_timers.find(handle);
    if (it == m_timers.end())
        return;
    delete it->second;
    m_timers.erase(it);
}

void TimerPool::stopAll()
{
    for (auto &[handle, timer] : m_timers)
        timer->stop();
}

} // namespace dv
