#pragma once

class QComboBox;

namespace dv {

class Table;

// Fills a drop-down with every user ID of the users table in key order,
// optionally after "All users", and selects the current user (nothing when
// the current user is not listed).
void fillUserCombo(QComboBox *combo, Table &users, bool withAllUsers);

} // namespace dv
