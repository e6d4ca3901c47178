#pragma once

#include "core/settings/SettingsStore.h"

namespace dv::MainSettings {

// The main window's own values in the settings store (its options are the
// Options object's). Read and written only through these.
inline constexpr SettingValue<bool> SmallButtons{"Options", "SmallButtons", false};
inline constexpr SettingValue<const char *> ProgramPath{"Options", "ProgramPath", ""};
inline constexpr SettingValue<const char *> DataPath{"Options", "DataPath", ""};

// At login, offer to start the alarm monitor when it is installed and not running.
inline constexpr SettingValue<bool> OfferAlarmMonitor{"Options", "OfferAlarmMonitor", true};

// Memorize / Restore screen positions.
inline constexpr const char *MemorizeSection = "Memorize";
inline constexpr SettingValue<bool> Memorized{MemorizeSection, "Done", false};
inline constexpr SettingValue<int> MemorizedTop{MemorizeSection, "Top", 10};
inline constexpr SettingValue<int> MemorizedLeft{MemorizeSection, "Left", 10};
inline constexpr SettingValue<int> MemorizedHeight{MemorizeSection, "Height", 400};
inline constexpr SettingValue<int> MemorizedWidth{MemorizeSection, "Width", 600};
inline constexpr SettingValue<int> MemorizedCalendarsSplit{MemorizeSection, "Split1Pos", 250};
inline constexpr SettingValue<int> MemorizedTodoSplit{MemorizeSection, "Split2Pos", 250};
inline constexpr SettingValue<int> MemorizedSplitDay{MemorizeSection, "SplitDay", 100};

// Grid layouts: the section ("Main", or the memorized one) and the grid's name.
inline constexpr const char *MainSection = "Main";
inline constexpr const char *DayGrid = "GridDay";
inline constexpr const char *TodoGrid = "GridNonDay";

} // namespace dv::MainSettings
