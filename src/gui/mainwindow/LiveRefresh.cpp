#include "gui/mainwindow/LiveRefresh.h"

#include "core/datastore/Store.h"
#include "core/datastore/StoreReachability.h"
#include "core/records/DataModule.h"
#include "core/records/Tables.h"
#include "gui/common/Guarded.h"
#include "gui/mainwindow/MainWindow.h"

#include <QApplication>

namespace dv {

LiveRefresh::LiveRefresh(MainWindow &window) : QObject(&window), m_window(window)
{
    m_retry.setInterval(500);
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, guardedSlot([this] { tryRefresh(); }));
    // Whatever was read while the server was away failed or is stale: once
    // it answers again, everything is read anew (the change watcher reports
    // every table then too; this covers a store without a watcher). Queued:
    // the store notices it in the middle of a statement.
    connect(&StoreReachability::instance(), &StoreReachability::restored, this, guardedSlot([this] {
        if (!m_window.data())
            return;
        m_pending = true;
        tryRefresh();
    }),
            Qt::QueuedConnection);
}

void LiveRefresh::attach(ChangeWatcher *watcher)
{
    if (m_connection)
        disconnect(m_connection);
    m_watcher = watcher;
    if (watcher) {
        m_connection = connect(watcher, &ChangeWatcher::tablesChanged, this,
                               guardedSlot([this](const QStringList &tables) { tablesChanged(tables); }));
        watcher->start();
    }
}

bool LiveRefresh::concernsWindow(const QStringList &tableNames)
{
    for (const QString &t : tableNames) {
        const QString name = t.toLower();
        if (name == TableNames::Events || name == TableNames::Todos || name == TableNames::Holidays)
            return true;
    }
    return false;
}

bool LiveRefresh::windowIdle() const
{
    DataModule *data = m_window.data();
    if (!data || !m_window.isVisible())
        return false;
    for (const Table *t : {&data->tblEvents, &data->tblTodo, &data->tblHoliday}) {
        if (t->state() == Table::State::Edit || t->state() == Table::State::Insert)
            return false;
    }
    // An editor or any other dialog is open, a menu is up or a drag runs:
    // whatever the user is looking at must not change under them.
    return !QApplication::activeModalWidget() && !QApplication::activePopupWidget() &&
           QApplication::mouseButtons() == Qt::NoButton;
}

void LiveRefresh::tablesChanged(const QStringList &tableNames)
{
    Q_EMIT tablesReported(tableNames);
    if (!concernsWindow(tableNames))
        return;
    m_pending = true;
    tryRefresh();
}

void LiveRefresh::tryRefresh()
{
    if (!m_pending)
        return;
    if (!windowIdle()) {
        m_retry.start();
        return;
    }
    m_pending = false;
    m_window.reloadAfterOutsideChange();
}

} // namespace dv
