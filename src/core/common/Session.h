#pragma once

#include <QString>

namespace dv {

// Who is working on this workstation: set once by the login and read by every
// rule that stamps, filters or addresses records.
struct Session {
    QString currentUserId;   // one to three upper-case characters
    bool supervisor = false; // program started as "chief" by a user with the supervisor right
    QString machineName;     // machineName() at start

    static Session &current();
};

inline QString currentUserId() { return Session::current().currentUserId; }

} // namespace dv
