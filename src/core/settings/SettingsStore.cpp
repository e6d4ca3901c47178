/*
 * Keeps the program's settings as text in an INI-format QSettings, addressing each value by a
 * section and a name that keyOf joins into one key. Every typed read goes through rawValue and
 * then parseInteger or a text decoder, and falls back to the caller's default when the value is
 * missing or unreadable. Every typed write ends in writeString, so the file holds only texts.
 * Colours, grid layouts and window placements have text encodings whose static helpers the readers
 * share. instance() gives either a store installed by setInstance or a default one created on
 * first use.
 */
#include "core/settings/SettingsStore.h"

#include <QSettings>

namespace dv {

namespace {

// Not owned. The destructor clears it when that store goes away, so instance() falls back to the
// default store instead of a dangling pointer.
SettingsStore *g_installed = nullptr;

// The function-local static is built only when instance() first finds nothing installed.
SettingsStore &defaultStore()
{
    static SettingsStore store;
    return store;
}

// Section "Options" and name "User" give "Options/User", and QSettings reads the slash as a group.
// An empty section keeps the name at the root.
QString keyOf(const QString &section, const QString &name) { return section.isEmpty() ? name : section + u'/' + name; }

const QString kGridSeparator = QStringLiteral("~");

// Only ASCII 0-9, a-f and A-F pass, checked one by one before the hex conversion runs.
bool isHexDigit(QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

} // namespace

// Right and bottom are stored exclusive. A rect at (10,20) sized 100x50 gives right 110 and bottom
// 70, where QRect::right() would say 109.
void WindowPlacement::setNormalRect(const QRect &r)
{
    left = r.left();
    top = r.top();
    right = r.left() + r.width();
    bottom = r.top() + r.height();
}

// The trailing space after the last integer is harmless, because fromText splits with
// SkipEmptyParts.
QString WindowPlacement::toText() const
{
    QString text;
    for (int v : {flags, showState, minimizedX, minimizedY, maximizedX, maximizedY, left, top, right, bottom})
        text += QString::number(v) + u' ';
    return text;
}

// Each part goes through parseInteger, so hex parts are accepted too. On any failure placement is
// not touched.
bool WindowPlacement::fromText(const QString &text, WindowPlacement &placement)
{
    const QStringList parts = text.split(u' ', Qt::SkipEmptyParts);
    if (parts.size() != 10)
        return false;
    int v[10];
    for (int i = 0; i < 10; ++i)
        if (!SettingsStore::parseInteger(parts[i], v[i]))
            return false;
    // The values are assigned in field declaration order, the same order toText writes them in.
    placement = {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]};
    return true;
}

SettingsStore::SettingsStore()
    : m_settings(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                             QString::fromLatin1(OrganizationName),
                                             QString::fromLatin1(ApplicationName)))
{}

SettingsStore::SettingsStore(const QString &iniFilePath)
    : m_settings(std::make_unique<QSettings>(iniFilePath, QSettings::IniFormat))
{}

SettingsStore::~SettingsStore()
{
    if (g_installed == this)
        g_installed = nullptr;
}

SettingsStore &SettingsStore::instance() { return g_installed ? *g_installed : defaultStore(); }

void SettingsStore::setInstance(SettingsStore *store) { g_installed = store; }

// A temporary QSettings with the same arguments as the default constructor yields the path without
// creating the default store.
QString SettingsStore::defaultFilePath()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QString::fromLatin1(OrganizationName),
                     QString::fromLatin1(ApplicationName))
        .fileName();
}

QString SettingsStore::fileName() const { return m_settings->fileName(); }

bool SettingsStore::contains(const QString &section, const QString &name) const
{
    return m_settings->contains(keyOf(section, name));
}

void SettingsStore::remove(const QString &section, const QString &name) { m_settings->remove(keyOf(section, name)); }

bool SettingsStore::sync()
{
    // Status is read after the sync, so it reflects this write attempt.
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

QString SettingsStore::rawValue(const QString &section, const QString &name, bool *found) const
{
    // An absent key gives an invalid QVariant, so found is false and the returned text is empty.
    const QVariant v = m_settings->value(keyOf(section, name));
    *found = v.isValid();
    // The INI reader turns an unquoted text with commas (written by hand)
    // into a list; every value of ours is one text, so put it back together.
    if (v.metaType().id() == QMetaType::QStringList)
        return v.toStringList().join(u',');
    return v.toString();
}

// Leading and trailing whitespace is ignored. On failure value keeps what it held.
bool SettingsStore::parseInteger(const QString &text, int &value)
{
    const QString t = text.trimmed();
    bool ok = false;
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        // Eight hex digits cover the whole 32-bit pattern, so a hand-written
        // "0xFFFFFFFF" reads as -1, as the value it was written from.
        const QStringView digits = QStringView(t).mid(2);
        // "0x" alone and more than eight digits are rejected. A negative hex text such as "-0x1"
        // never gets here; it fails in the decimal branch.
        if (digits.isEmpty() || digits.size() > 8)
            return false;
        for (QChar c : digits)
            if (!isHexDigit(c))
                return false;
        // "0xFFFFFFFF" converts to 4294967295 unsigned, and the cast to int gives -1.
        value = int(digits.toUInt(&ok, 16));
        return ok;
    }
    // toInt fails on overflow and on any non-digit text.
    const int v = t.toInt(&ok, 10);
    if (!ok)
        return false;
    value = v;
    return true;
}

bool SettingsStore::readBool(const QString &section, const QString &name, bool defaultValue) const
{
    bool found = false;
    const QString text = rawValue(section, name, &found);
    int v = 0;
    if (!found || !parseInteger(text, v))
        return defaultValue;
    // "2" reads as true, "0x0" as false, and "abc" gives the default.
    return v != 0;
}

int SettingsStore::readInteger(const QString &section, const QString &name, int defaultValue) const
{
    bool found = false;
    const QString text = rawValue(section, name, &found);
    int v = 0;
    if (!found || !parseInteger(text, v))
        return defaultValue;
    return v;
}

QString SettingsStore::readString(const QString &section, const QString &name, const QString &defaultValue) const
{
    bool found = false;
    const QString text = rawValue(section, name, &found);
    return found ? text : defaultValue;
}

void SettingsStore::writeBool(const QString &section, const QString &name, bool value)
{
    writeString(section, name, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void SettingsStore::writeInteger(const QString &section, const QString &name, int value)
{
    writeString(section, name, QString::number(value));
}

void SettingsStore::writeString(const QString &section, const QString &name, const QString &value)
{
    m_settings->setValue(keyOf(section, name), value);
}

int SettingsStore::colorToInteger(const QColor &color)
{
    const QColor c = color.toRgb();
    // Red sits in the low byte and alpha is dropped. Pure red gives 255, pure blue gives 0xFF0000
    // (16711680).
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

QColor SettingsStore::colorFromInteger(int value)
{
    // Only the low 24 bits are used; any higher bits are ignored.
    return QColor(value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff);
}

QColor SettingsStore::readColor(const QString &section, const QString &name, const QColor &defaultValue) const
{
    bool found = false;
    const QString text = rawValue(section, name, &found);
    int v = 0;
    // A negative value is rejected, so a stored "0xFFFFFFFF" (read as -1) gives the default rather
    // than white.
    if (!found || !parseInteger(text, v) || v < 0 || v > 0xffffff)
        return defaultValue;
    return colorFromInteger(v);
}

void SettingsStore::writeColor(const QString &section, const QString &name, const QColor &value)
{
    writeInteger(section, name, colorToInteger(value));
}

int SettingsStore::readProperty(const PropertyValue &property) const
{
    // Only valueName locates the value, at the root. The property's component and property fields
    // play no part here.
    return readInteger(QString(), QString::fromLatin1(property.valueName), property.defaultValue);
}

void SettingsStore::writeProperty(const PropertyValue &property, int value)
{
    writeInteger(QString(), QString::fromLatin1(property.valueName), value);
}

QString SettingsStore::gridLayoutText(const QStringList &columns)
{
    // The list {"a","b"} becomes "2~a~b~". An empty list becomes "0~", which parseGridLayout
    // rejects.
    QString text = QString::number(columns.size()) + kGridSeparator;
    for (const QString &c : columns)
        text += c + kGridSeparator;
    return text;
}

bool SettingsStore::parseGridLayout(const QString &text, QStringList &columns)
{
    // The count is the text before the first separator.
    const qsizetype first = text.indexOf(kGridSeparator);
    if (first < 0)
        return false;
    int count = 0;
    if (!parseInteger(text.left(first), count) || count <= 0)
        return false;
    QStringList found;
    qsizetype start = first + 1;
    // The loop stops at the stored count, so "1~a~b~" yields only {"a"}. A short list is still
    // accepted, so "3~a~b~" yields {"a","b"}.
    while (found.size() < count) {
        const qsizetype end = text.indexOf(kGridSeparator, start);
        if (end < 0)
            break; // a description without its closing "~" is incomplete
        found << text.mid(start, end - start);
        start = end + 1;
    }
    // A grid without any column could not be used at all; keep it as designed.
    if (found.isEmpty())
        return false;
    columns = found;
    return true;
}

void SettingsStore::saveGridLayout(const QString &section, const QString &name, const QStringList &columns)
{
    writeString(section, name, gridLayoutText(columns));
}

bool SettingsStore::restoreGridLayout(const QString &section, const QString &name, QStringList &columns) const
{
    bool found = false;
    const QString text = rawValue(section, name, &found);
    return found && parseGridLayout(text, columns);
}

void SettingsStore::saveWindowPlacement(const QString &section, const QString &name, const WindowPlacement &placement)
{
    writeString(section, name, placement.toText());
}

bool SettingsStore::restoreWindowPlacement(const QString &section, const QString &name,
                                           WindowPlacement &placement) const
{
    bool found = false;
    const QString text = rawValue(section, name, &found);
    WindowPlacement stored;
    // An all-zero placement has left equal to right, so an empty or degenerate rectangle is
    // rejected like a missing one.
    if (!found || !WindowPlacement::fromText(text, stored) || stored.left >= stored.right)
        return false;
    placement = stored;
    return true;
}

void SettingsStore::saveLastUser(const QString &userId)
{
    writeString(QStringLiteral("Options"), QStringLiteral("User"), userId);
}

QString SettingsStore::readLastUser() const { return readString(QStringLiteral("Options"), QStringLiteral("User")); }

} // namespace dv
