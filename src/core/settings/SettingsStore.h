#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>

class QSettings;

namespace dv {

// Where a window sits, as ten integers: flags, show state, minimized x and y,
// maximized x and y, and the left, top, right and bottom of the normal
// position (right and bottom exclusive).
struct WindowPlacement {
    int flags = 0;
    int showState = 0;
    int minimizedX = 0;
    int minimizedY = 0;
    int maximizedX = 0;
    int maximizedY = 0;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    QRect normalRect() const { return QRect(left, top, right - left, bottom - top); }
    void setNormalRect(const QRect &r);

    // "f s mx my Mx My l t r b ": each integer followed by one space.
    QString toText() const;
    // False unless the text holds ten integers.
    static bool fromText(const QString &text, WindowPlacement &placement);

    friend bool operator==(const WindowPlacement &, const WindowPlacement &) = default;
};

// One value of a section of the store: where it is and what a missing value
// reads as. Callers define their values once as constants and read and write
// them through these, never through key texts of their own.
template<typename T>
struct SettingValue {
    const char *section;
    const char *name;
    T defaultValue;
};

// An integer window property kept directly under the root of the store
// (no section), e.g. the main window's splitter positions.
struct PropertyValue {
    const char *component; // the object the value belongs to
    const char *property;  // which of its properties
    const char *valueName; // the name in the store
    int defaultValue;
};

namespace RootProperties {
inline constexpr PropertyValue MainSplit2{"split2", "Position", "Split2", 307};
inline constexpr PropertyValue MainClientHeight{"frmMain", "ClientHeight", "ClientHeight", 450};
inline constexpr PropertyValue MainClientWidth{"frmMain", "ClientWidth", "ClientWidth", 630};
inline constexpr PropertyValue MainSplit1{"split1", "Position", "Split1", 280};
inline constexpr PropertyValue MainSplitDay{"splitDay", "Position", "SplitDay", 150};
inline constexpr PropertyValue SearchTop{"frmSearch", "Top", "SearchTop", -1};
inline constexpr PropertyValue SearchLeft{"frmSearch", "Left", "SearchLeft", -1};
inline constexpr PropertyValue YearHeight{"frmYear", "Height", "YearHeight", 336};
inline constexpr PropertyValue YearWidth{"frmYear", "Width", "YearWidth", 449};
inline constexpr PropertyValue YearTop{"frmYear", "Top", "YearTop", 30};
inline constexpr PropertyValue YearLeft{"frmYear", "Left", "YearLeft", 30};
} // namespace RootProperties

// What the program remembers on this workstation and account between runs:
// display choices, the last user, window sizes, grid layouts. An INI file
// for organisation "Brennick Corporation", application "Dayvault Pro"; a
// section is an INI group, every value is stored as text. An empty section
// name means a value directly under the root.
//
// Reads never fail: a missing or unreadable value gives the caller's default.
class SettingsStore {
public:
    static constexpr const char *OrganizationName = "Brennick Corporation";
    static constexpr const char *ApplicationName = "Dayvault Pro";

    // The account's own settings file (~/.config/Brennick Corporation/Dayvault Pro.ini).
    SettingsStore();
    // A settings file at an explicit path (tests, tools).
    explicit SettingsStore(const QString &iniFilePath);
    ~SettingsStore();
    SettingsStore(const SettingsStore &) = delete;
    SettingsStore &operator=(const SettingsStore &) = delete;

    // The store the program uses. Defaults to the account's file, created on
    // first use; setInstance() replaces it (not owned; nullptr restores the default).
    static SettingsStore &instance();
    static void setInstance(SettingsStore *store);
    static QString defaultFilePath();

    QString fileName() const;
    bool contains(const QString &section, const QString &name) const;
    void remove(const QString &section, const QString &name);
    // Writes pending changes to disk; also done when the store is destroyed.
    // False when the file cannot be written (or read).
    bool sync();

    // Yes/no: true when the text reads as a non-zero integer.
    bool readBool(const QString &section, const QString &name, bool defaultValue) const;
    // Decimal, or hexadecimal after "0x"/"0X"; unreadable text gives the default.
    int readInteger(const QString &section, const QString &name, int defaultValue) const;
    QString readString(const QString &section, const QString &name, const QString &defaultValue = QString()) const;

    void writeBool(const QString &section, const QString &name, bool value);
    void writeInteger(const QString &section, const QString &name, int value);
    void writeString(const QString &section, const QString &name, const QString &value);

    // Colours are stored as integers with blue in the high byte (255 is red).
    // A stored value that is not a plain RGB colour gives the default.
    QColor readColor(const QString &section, const QString &name, const QColor &defaultValue) const;
    void writeColor(const QString &section, const QString &name, const QColor &value);
    static int colorToInteger(const QColor &color);
    static QColor colorFromInteger(int value);

    bool read(const SettingValue<bool> &v) const
    {
        return readBool(QLatin1String(v.section), QLatin1String(v.name), v.defaultValue);
    }
    int read(const SettingValue<int> &v) const
    {
        return readInteger(QLatin1String(v.section), QLatin1String(v.name), v.defaultValue);
    }
    QString read(const SettingValue<const char *> &v) const
    {
        return readString(QLatin1String(v.section), QLatin1String(v.name), QLatin1String(v.defaultValue));
    }
    void write(const SettingValue<bool> &v, bool value)
    {
        writeBool(QLatin1String(v.section), QLatin1String(v.name), value);
    }
    void write(const SettingValue<int> &v, int value)
    {
        writeInteger(QLatin1String(v.section), QLatin1String(v.name), value);
    }
    void write(const SettingValue<const char *> &v, const QString &value)
    {
        writeString(QLatin1String(v.section), QLatin1String(v.name), value);
    }

    int readProperty(const PropertyValue &property) const;
    void writeProperty(const PropertyValue &property, int value);

    // A grid's columns as one value: the count, "~", then every column
    // description followed by "~".
    void saveGridLayout(const QString &section, const QString &name, const QStringList &columns);
    // Replaces columns by the stored descriptions (no more than the stored
    // count, and only those present). Returns false and leaves columns as
    // they were when nothing usable is stored.
    bool restoreGridLayout(const QString &section, const QString &name, QStringList &columns) const;

    void saveWindowPlacement(const QString &section, const QString &name, const WindowPlacement &placement);
    // True and placement filled when a placement is stored whose left is less
    // than its right; otherwise placement is left as it was.
    bool restoreWindowPlacement(const QString &section, const QString &name, WindowPlacement &placement) const;

    // "User" of section "Options": the last user ID logged in here.
    void saveLastUser(const QString &userId);
    QString readLastUser() const;

    // Helpers for the text forms, shared with the readers above.
    static bool parseInteger(const QString &text, int &value);
    static QString gridLayoutText(const QStringList &columns);
    static bool parseGridLayout(const QString &text, QStringList &columns);

private:
    QString rawValue(const QString &section, const QString &name, bool *found) const;

    std::unique_ptr<QSettings> m_settings;
};

} // namespace dv
