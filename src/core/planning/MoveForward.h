#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <functional>

namespace dv {

class Store;

// Moving a user's own past tasks that are not done to today. Reads and writes
// through handles of its own, without the record rules: a moved task keeps
// its time, its edit stamps and its alarm fields; only its date changes.
namespace MoveForward {

struct Choice {
    QString userId;
    QDate today;
    bool privateOnly = false; // only tasks marked private
    bool repeating = false;   // members of a repeating series too
};

struct Candidate {
    QString recno;
    QDate date;
    QTime time;
    QString subject;
};

// The preview line of a task: date, time and subject.
QString lineText(const Candidate &candidate);

// The tasks that may be moved, in date-and-time order: not done, dated
// before today, with the user as the only entry of their Who list, private
// when asked, and outside a series unless asked. Only past tasks mentioning
// the user are read. progress is called every tenth task with the number
// read so far; returning false stops the search (what was found is kept).
QList<Candidate> candidates(Store &store, const Choice &choice, const std::function<bool(int read)> &progress = {});

struct Outcome {
    int moved = 0;
    // Tasks left as they were: being edited at another workstation, deleted
    // meanwhile, or done or moved meanwhile.
    QList<Candidate> held, gone, changed;
    bool allMoved() const { return held.isEmpty() && gone.isEmpty() && changed.isEmpty(); }
};

// Sets the date of each of these tasks to today, in one write transaction.
// A task another workstation holds is left and reported, as is one that was
// deleted or is no longer a candidate of the user.
Outcome move(Store &store, const QList<Candidate> &tasks, const Choice &choice);

} // namespace MoveForward
} // namespace dv
