#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <functional>

class QWidget;

namespace dv {

class Store;

// Keeps a list window up to date with what other workstations change: when
// the store's change watcher reports one of the list's tables (after a
// reconnect it reports every table), the list is reread. Never while the
// user is busy in the window: while a dialog opened from it is up, a menu
// is open, a mouse button is down or the window says it is busy (a record
// of its handle in edit), the reread waits until the window is idle again.
// The reread runs under the error policy: a lost server is told, not thrown.
class TableFollower : public QObject {
    Q_OBJECT
public:
    // tables: the base names the list shows (lower case, as the watcher
    // reports them). busy: whether the window is in the middle of something.
    TableFollower(QWidget *window, Store &store, const QStringList &tables, std::function<void()> reread,
                  std::function<bool()> busy = {});

    bool pending() const { return m_pending; }
    // Whether the window may reread now.
    bool windowIdle() const;
    // What the watcher reports; public for windows that get reports from
    // elsewhere.
    void tablesChanged(const QStringList &tableNames);

private:
    void tryReread();

    QWidget *m_window;
    QStringList m_tables;
    std::function<void()> m_reread;
    std::function<bool()> m_busy;
    QTimer m_retry;
    bool m_pending = false;
};

} // namespace dv
