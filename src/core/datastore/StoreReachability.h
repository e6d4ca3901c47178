#pragma once

#include <QObject>
#include <QString>
#include <atomic>

namespace dv {

// Whether the office's database server answers, as this process last saw
// it. The PostgreSQL store reports a lost connection when a statement fails
// for it and a restored one when it connects again; the change watcher's
// ping does the same while the program is idle. Windows show one notice for
// the whole outage instead of one message box per click, and every view
// rereads what it shows when the server is back (the change watcher reports
// every table then).
class StoreReachability : public QObject {
    Q_OBJECT
public:
    static StoreReachability &instance();

    bool reachable() const { return m_reachable.load(); }
    // Counts the outages so far: a window that told the user of one outage
    // stays quiet until the next.
    int outage() const { return m_outage.load(); }
    QString lastError() const;

    // The technical text goes to the log once per outage.
    void reportLost(const QString &technicalText);
    void reportRestored();

    // The notice the user sees while the server is away.
    static QString noticeText();

Q_SIGNALS:
    void lost();
    void restored();

private:
    StoreReachability() = default;
    std::atomic<bool> m_reachable{true};
    std::atomic<int> m_outage{0};
    QString m_lastError;
};

} // namespace dv
