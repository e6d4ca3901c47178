#pragma once

#include <QStringList>

class QTextStream;

namespace dv {
class Store;
}

namespace taskutil {

// "mail send|list|pending ..." and "broadcast ...": what an administrator or
// a script does with internal mail. Returns the exit code (2 for bad
// arguments, after one line on err); engine errors are thrown.
int cmdMail(dv::Store &store, const QStringList &args, QTextStream &out, QTextStream &err);
int cmdBroadcast(dv::Store &store, const QStringList &args, QTextStream &out, QTextStream &err);

extern const char *kMailUsage;

} // namespace taskutil
