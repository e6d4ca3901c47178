#include "core/common/Clock.h"

#include <atomic>
#include <mutex>

namespace dv {

namespace {
std::mutex g_mutex;
bool g_fixed = false;
QDateTime g_moment;
} // namespace

QDateTime Clock::now()
{
    std::lock_guard lock(g_mutex);
    return g_fixed ? g_moment : QDateTime::currentDateTime();
}

void Clock::setFixed(const QDateTime &moment)
{
    std::lock_guard lock(g_mutex);
    g_fixed = true;
    g_moment = moment;
}

void Clock::reset()
{
    std::lock_guard lock(g_mutex);
    g_fixed = false;
}

bool Clock::isFixed()
{
    std::lock_guard lock(g_mutex);
    return g_fixed;
}

} // namespace dv
