#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

namespace dv {

class ChangeWatcher;
class MainWindow;

// Keeps the main window up to date with what other workstations change:
// when the store's change watcher reports new tasks, to-dos or holidays, the
// calendars, both grids and the day title are reread, keeping the selected
// day and rows. After the database server was away, everything is read
// again once it answers. Never while a record is being edited here or a
// dialog is open: the refresh waits until the window is idle again.
class LiveRefresh : public QObject {
    Q_OBJECT
public:
    explicit LiveRefresh(MainWindow &window);

    void attach(ChangeWatcher *watcher); // nullptr detaches
    bool pending() const { return m_pending; }

    // The tables whose changes the window shows.
    static bool concernsWindow(const QStringList &tableNames);

    // Whether the window may reread now.
    bool windowIdle() const;

Q_SIGNALS:
    // Every change the store reported, also of tables the window does not
    // show (the filter's category and user lists follow those).
    void tablesReported(const QStringList &tableNames);

private:
    void tablesChanged(const QStringList &tableNames);
    void tryRefresh();

    MainWindow &m_window;
    QPointer<ChangeWatcher> m_watcher;
    QMetaObject::Connection m_connection;
    QTimer m_retry;
    bool m_pending = false;
};

} // namespace dv
