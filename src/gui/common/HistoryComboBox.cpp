#include "gui/common/HistoryComboBox.h"

#include "core/settings/SettingsStore.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>

namespace dv {

HistoryComboBox::HistoryComboBox(SettingsStore &store, const QString &section, const QString &name, QWidget *parent)
    : QComboBox(parent), m_store(store), m_history(section, name)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(TextHistory::MaxItems);
    m_history.load(m_store);
    showItems();
    setEditText(QString());
    lineEdit()->installEventFilter(this);
    lineEdit()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lineEdit(), &QWidget::customContextMenuRequested, this, &HistoryComboBox::showMenu);
}

void HistoryComboBox::showItems()
{
    // Refilling the drop-down must not change the text being edited.
    const QString text = currentText();
    const QSignalBlocker block(this);
    clear();
    addItems(m_history.items());
    setCurrentIndex(-1);
    setEditText(text);
}

void HistoryComboBox::rememberText()
{
    const QString text = currentText();
    if (text.isEmpty() || (!m_history.items().isEmpty() && m_history.items().first() == text))
        return;
    m_history.add(text);
    m_history.save(m_store);
    showItems();
}

void HistoryComboBox::removeCurrentFromHistory()
{
    if (!m_history.remove(currentText()))
        return;
    m_history.save(m_store);
    showItems();
}

void HistoryComboBox::focusOutEvent(QFocusEvent *event)
{
    if (event->reason() != Qt::PopupFocusReason)
        rememberText();
    QComboBox::focusOutEvent(event);
}

bool HistoryComboBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lineEdit() && event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
        rememberText();
    return QComboBox::eventFilter(watched, event);
}

void HistoryComboBox::showMenu(const QPoint &pos)
{
    QMenu *menu = lineEdit()->createStandardContextMenu();
    menu->addSeparator();
    QAction *remove = menu->addAction(QStringLiteral("&Remove item from history list"));
    remove->setObjectName(QStringLiteral("mnuRemoveHistory"));
    remove->setEnabled(m_history.items().contains(currentText()));
    connect(remove, &QAction::triggered, this, &HistoryComboBox::removeCurrentFromHistory);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(lineEdit()->mapToGlobal(pos));
}

} // namespace dv
