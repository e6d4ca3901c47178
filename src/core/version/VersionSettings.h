#pragma once

#include "core/settings/SettingsStore.h"

namespace dv::VersionSettings {

// The day number (day 0 = 30 December 1899) of the last version check or
// reminder; -1 when never set.
inline constexpr SettingValue<int> Days{"Options", "Days", -1};

// Where the maker publishes the version file, the news and the update page:
// the server (scheme and host, optionally a port) and the three paths on it.
// "https://" addresses are fetched over TLS; an office behind a proxy or
// with a mirror points these elsewhere.
inline constexpr SettingValue<const char *> Server{"Options", "VersionServer", "https://www.brennick.com"};
inline constexpr SettingValue<const char *> VersionFilePath{"Options", "VersionFile", "/version/plandex/ver.txt"};
inline constexpr SettingValue<const char *> NewsPath{"Options", "VersionNews", "/version/plandex/note.rtf"};
inline constexpr SettingValue<const char *> UpdatePagePath{"Options", "VersionUpdatePage",
                                                           "/version/plandex/update.htm"};
// Seconds a fetch may go without any data before it is given up.
inline constexpr SettingValue<int> TimeoutSeconds{"Options", "VersionTimeout", 20};

// The maker's home page (Help menu, About box).
inline constexpr SettingValue<const char *> HomePage{"Options", "HomePage", "https://www.brennick.com/"};

} // namespace dv::VersionSettings
