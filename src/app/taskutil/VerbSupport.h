#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <memory>

namespace dv {
class Store;
}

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

// Runs a verb's body: an Exit or an engine error becomes its one line on
// standard error (after whatever the body printed) and the exit code.
int runVerb(const QString &verb, const std::function<int()> &body);

} // namespace taskutil
