#include "gui/common/TableFollower.h"

#include "core/datastore/Store.h"
#include "gui/common/Guarded.h"

#include <QApplication>
#include <QWidget>

namespace dv {

TableFollower::TableFollower(QWidget *window, Store &store, const QStringList &tables, std::function<void()> reread,
                             std::function<bool()> busy)
    : QObject(window), m_window(window), m_reread(std::move(reread)), m_busy(std::move(busy))
{
    for (const QString &t : tables)
        m_tables << t.toLower();
    m_retry.setInterval(300);
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, &TableFollower::tryReread);
    if (ChangeWatcher *watcher = store.watcher())
        connect(watcher, &ChangeWatcher::tablesChanged, this, &TableFollower::tablesChanged);
}

bool TableFollower::windowIdle() const
{
    if (m_busy && m_busy())
        return false;
    // A dialog opened from the window (an editor, a question) or from
    // anywhere else is up: what the user looks at must not change under them.
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal != m_window)
        return false;
    return !QApplication::activePopupWidget() && QApplication::mouseButtons() == Qt::NoButton;
}

void TableFollower::tablesChanged(const QStringList &tableNames)
{
    for (const QString &t : tableNames) {
        if (m_tables.contains(t.toLower())) {
            m_pending = true;
            tryReread();
            return;
        }
    }
}

void TableFollower::tryReread()
{
    if (!m_pending)
        return;
    if (!windowIdle()) {
        m_retry.start();
        return;
    }
    m_pending = false;
    guarded(m_reread);
}

} // namespace dv
