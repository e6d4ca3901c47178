/*
 * Saves the clock, session and options on construction, pins them for the test, and restores all
 * three on destruction.
 */
#include "support/FixedWorld.h"

#include "core/common/Clock.h"

namespace dv::test {

FixedWorld::FixedWorld(const QDateTime &now, const QString &userId)
    : m_clockWasFixed(Clock::isFixed()), m_clock(Clock::now()), m_session(Session::current()),
      m_options(Options::current())
{
    Clock::setFixed(now);
    Session::current().currentUserId = userId;
    Options::current() = Options();
}

FixedWorld::~FixedWorld()
{
    Options::current() = m_options;
    Session::current() = m_session;
    // A clock that an outer fixture had already fixed is fixed again to its saved time, not
    // unfixed.
    if (m_clockWasFixed)
        Clock::setFixed(m_clock);
    else
        Clock::reset();
}

} // namespace dv::test
