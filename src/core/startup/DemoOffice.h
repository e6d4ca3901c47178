#pragma once

#include <QDate>
#include <QString>

namespace dv {

class Store;

// Fills an empty store with a small demo office: three users, categories and
// subjects, tasks and to-dos for them around a given day (a month back, two
// months ahead), and a few holidays. The users and their passwords are the
// ones the README names.
namespace DemoOffice {

struct DemoUser {
    const char *who;
    const char *fullName;
    const char *password; // "" = no password
    bool supervisor;
};
inline constexpr DemoUser Users[] = {
    {"ANN", "Ann Baker", "demo", true},
    {"BOB", "Bob Carter", "demo", false},
    {"CAT", "Cathy Diaz", "", false},
};

// Throws EngineError when the store cannot be written. Refuses (throws) a
// store that already has users, so a real office is never touched.
void fill(Store &store, const QDate &today);

} // namespace DemoOffice
} // namespace dv
