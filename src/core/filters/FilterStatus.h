#pragma once

#include <QString>

namespace dv {

struct FilterSettings;

// The main window's short account of the filter, so that nobody wonders why
// tasks are missing: empty while no filter setting is on, otherwise
// "Filter on: " and the settings in force, e.g.
// "Filter on: done excluded, categories, subject".
QString filterStatusText(const FilterSettings &settings);

} // namespace dv
