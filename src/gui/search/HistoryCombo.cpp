#include "gui/search/HistoryCombo.h"

#include "core/startup/SettingsStore.h"

#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>

namespace dv {

HistoryCombo::HistoryCombo(const QString &section, const QString &name, QWidget *parent)
    : QComboBox(parent), m_section(section), m_name(name)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxCount(kMaxItems);
    lineEdit()->setContextMenuPolicy(Qt::NoContextMenu);
}

void HistoryCombo::load()
{
    const SettingsStore &s = SettingsStore::instance();
    const int count = std::min(s.readInteger(m_section, m_name + QStringLiteral("_Count"), 0), int(kMaxItems));
    QStringList items;
    for (int i = 0; i < count; ++i) {
        const QString item = s.readString(m_section, m_name + QStringLiteral("_Item") + QString::number(i));
        if (!item.isEmpty() && !items.contains(item))
            items << item;
    }
    const QString text = currentText();
    clear();
    addItems(items);
    setCurrentText(text);
}

void HistoryCombo::save() const
{
    SettingsStore &s = SettingsStore::instance();
    s.writeInteger(m_section, m_name + QStringLiteral("_Count"), count());
    for (int i = 0; i < count(); ++i)
        s.writeString(m_section, m_name + QStringLiteral("_Item") + QString::number(i), itemText(i));
}

void HistoryCombo::remember()
{
    const QString text = currentText();
    if (text.isEmpty())
        return;
    const int at = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (at == 0)
        return;
    if (at > 0)
        removeItem(at);
    insertItem(0, text);
    while (count() > kMaxItems)
        removeItem(count() - 1);
    setCurrentIndex(0);
    save();
}

void HistoryCombo::focusOutEvent(QFocusEvent *event)
{
    remember();
    QComboBox::focusOutEvent(event);
}

void HistoryCombo::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    QAction *remove = menu.addAction(QStringLiteral("&Remove item from history list"));
    const int at = findText(currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    remove->setEnabled(at >= 0);
    if (menu.exec(event->globalPos()) == remove && at >= 0) {
        removeItem(at);
        setCurrentText(QString());
        save();
    }
}

} // namespace dv
