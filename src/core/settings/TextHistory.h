#pragma once

#include <QString>
#include <QStringList>

namespace dv {

class SettingsStore;

// The earlier texts of a text box with history (the filter's subject text,
// the search text): at most 25, most recent first, kept in the settings
// store as a count "<name>_Count" and items "<name>_Item0", "<name>_Item1"...
// of one section.
class TextHistory {
public:
    static constexpr int MaxItems = 25;

    TextHistory(QString section, QString name) : m_section(std::move(section)), m_name(std::move(name)) {}

    const QStringList &items() const { return m_items; }

    // Puts the text at the top (moving it there when it is already listed);
    // an empty text is not kept. The oldest beyond MaxItems drop out.
    void add(const QString &text);
    // Takes the text out of the list; false when it was not listed.
    bool remove(const QString &text);

    // Absent or unreadable values give an empty history.
    void load(const SettingsStore &store);
    void save(SettingsStore &store) const;

private:
    QString m_section;
    QString m_name;
    QStringList m_items;
};

} // namespace dv
