#pragma once

// What the record rules read besides the records, pinned for one test: the
// clock, the logged-in user and the options (fresh defaults). All three are
// back as they were when the fixture goes.
//
//   dv::test::FixedWorld world(QDateTime(QDate(2026, 3, 10), QTime(14, 25)), "AB");
//   world.options().defaultCategory = "Office";

#include "core/common/Session.h"
#include "core/options/Options.h"

#include <QDateTime>

namespace dv::test {

class FixedWorld {
public:
    FixedWorld(const QDateTime &now, const QString &userId);
    ~FixedWorld();
    FixedWorld(const FixedWorld &) = delete;
    FixedWorld &operator=(const FixedWorld &) = delete;

    // Options::current(), for the test to set what it needs.
    Options &options() { return Options::current(); }

private:
    bool m_clockWasFixed;
    QDateTime m_clock;
    Session m_session;
    Options m_options;
};

} // namespace dv::test
