/*
 * Keeps a most-recent-first list of distinct, non-empty texts capped at MaxItems, and mirrors it
 * in the settings store as a count plus numbered items. load clamps the stored count and skips
 * empty or repeated items, so a hand-edited file cannot overfill or duplicate the list.
 */
#include "core/settings/TextHistory.h"

#include "core/settings/SettingsStore.h"

namespace dv {

void TextHistory::add(const QString &text)
{
    if (text.isEmpty())
        return;
    m_items.removeAll(text);
    m_items.prepend(text);
    while (m_items.size() > MaxItems)
        m_items.removeLast();
}

bool TextHistory::remove(const QString &text) { return m_items.removeAll(text) > 0; }

void TextHistory::load(const SettingsStore &store)
{
    m_items.clear();
    const int count = std::min(store.readInteger(m_section, m_name + QStringLiteral("_Count"), 0), int(MaxItems));
    for (int i = 0; i < count; ++i) {
        const QString text = store.readString(m_section, m_name + QStringLiteral("_Item") + QString::number(i));
        if (!text.isEmpty() && !m_items.contains(text))
            m_items.append(text);
    }
}

void TextHistory::save(SettingsStore &store) const
{
    // Items left over from a longer earlier list stay in the file, but load never reads past the
    // count.
    store.writeInteger(m_section, m_name + QStringLiteral("_Count"), int(m_items.size()));
    for (int i = 0; i < m_items.size(); ++i)
        store.writeString(m_section, m_name + QStringLiteral("_Item") + QString::number(i), m_items.at(i));
}

} // namespace dv
