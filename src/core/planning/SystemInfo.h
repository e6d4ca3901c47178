#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

namespace dv {

class Store;

// The lines of the System Information window: where the program and its data
// are, how large the data are, the room on the data drive and the screen.
namespace SystemInfo {

struct Facts {
    QString programFolder;
    QString dataFolder; // empty on a database server
    QString netDir;
    QString privateDir;
    bool server = false;
    qint64 dataBytes = -1;      // the store's size; -1 unknown
    QString serverVersion;      // on a database server
    QString driveRoot;          // where the data folder (else the program folder) is mounted
    qint64 freeBytes = -1;      // on that drive, -1 unknown
    qint64 totalBytes = -1;     //
    QSize screen;               // in the screen's own pixels
    qreal devicePixelRatio = 1; //
};

// Reads everything but the screen, which the caller fills in.
Facts read(Store &store, const QString &programFolder, const QString &dataFolder);

// The window's lines, in reading order.
QStringList lines(const Facts &facts);

// Whole megabytes (bytes / 1,048,576, rounded toward zero) with thousands
// separators.
QString megabytes(qint64 bytes);

} // namespace SystemInfo
} // namespace dv
