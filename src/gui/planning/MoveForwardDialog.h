#pragma once

#include "core/planning/MoveForward.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace dv {

class Store;

// "Move non-done tasks forward": the logged-in user's own past tasks that are
// not done, listed for a preview with a tick box each; the ticked ones are
// moved to today.
class MoveForwardDialog : public QDialog {
    Q_OBJECT
public:
    MoveForwardDialog(Store &store, const QString &userId, const QDate &today, QWidget *parent = nullptr);

    // The preview ("&Count").
    void countTasks();
    // Moves the ticked tasks ("Move"), tells what was left, and closes.
    void moveTasks();
    void tickAll(bool on);

    const QList<MoveForward::Candidate> &candidates() const { return m_candidates; }
    // What the last move did (nothing before one).
    const MoveForward::Outcome &outcome() const { return m_outcome; }

protected:
    void reject() override;

private:
    MoveForward::Choice choice() const;

    Store &m_store;
    QString m_userId;
    QDate m_today;
    QList<MoveForward::Candidate> m_candidates;
    MoveForward::Outcome m_outcome;
    bool m_closing = false;
    QTabWidget *m_pages = nullptr;
    QLabel *m_count = nullptr;
    QCheckBox *m_privateOnly = nullptr;
    QCheckBox *m_repeating = nullptr;
    QListWidget *m_list = nullptr;
    QPushButton *m_move = nullptr;
    QPushButton *m_all = nullptr;
    QPushButton *m_none = nullptr;
};

} // namespace dv
