#pragma once

#include <QLoggingCategory>

namespace dv {

// Where the record editors report failures they deliberately go past (a
// choice list or a list refresh that cannot read the store).
Q_DECLARE_LOGGING_CATEGORY(lcEditing)

} // namespace dv
