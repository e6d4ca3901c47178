#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <memory>

namespace dv {
class FilterSettings;
class Store;
} // namespace dv

namespace taskutil {

// A verb's failure, carried to runVerb with its exit code and its one line:
// 2 for a bad command line (usage), 1 for anything else.
struct Exit {
    int code;
    QString text;
    bool usage = false;
};

inline Exit usage(const QString &text) { return {2, text, true}; }

// The value of a date option, YYYY-MM-DD; a usage Exit naming the option otherwise.
QDate isoDate(const QString &option, const QString &value);

// The store an alias names, as the verbs work on it (identity SYS/taskutil);
// Exit 1 when the alias is unknown or holds no store yet.
std::unique_ptr<dv::Store> openStore(const QString &alias);

// The user a verb works as: the given ID, else the last user of this
// workstation; Exit 1 when there is none.
QString userOrLastUser(const QString &user);
// Makes a user of the store the session's user: their privacy applies and
// new records get their stamps; never with the supervisor right. Exit 1
// for a user the users table does not know.
void actAsUser(dv::Store &store, const QString &user);
// This workstation's filter as the program would apply it, its lists read
// from the store.
void loadWorkstationFilter(dv::Store &store, dv::FilterSettings &filter);

// Runs a verb's body: an Exit or an engine error becomes its one line on
// standard error (after whatever the body printed) and the exit code.
int runVerb(const QString &verb, const std::function<int()> &body);

} // namespace taskutil
