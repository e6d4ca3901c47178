#pragma once

#include <QString>

class QTextStream;

namespace taskutil {

// The command's standard output and error streams.
QTextStream &out();
QTextStream &err();

// Reads a secret line: from the terminal with echo off, or from standard
// input when that is not a terminal (scripts pipe it in). Never from the
// command line. Returns false at end of input.
bool readSecret(const QString &prompt, QString &out);

// A warning when a folder lies on a network file system, where SQLite's file
// locks cannot be trusted.
bool isNetworkFileSystem(const QString &folder);

// The one line a bad command line gets on standard error: the fault, and
// where the verb's own usage is told.
QString usageFault(const QString &verb, const QString &fault);

} // namespace taskutil
