#pragma once

#include <QLoggingCategory>

namespace dv {

// Where the records layer reports failures it deliberately goes past (a trash
// copy that must not stop a deletion).
Q_DECLARE_LOGGING_CATEGORY(lcRecords)

} // namespace dv
