#pragma once

#include <QByteArray>
#include <QString>

namespace dv {

// The transfer file carried between two installations: a zip archive named
// after the sending user ("JDxfer.zip"), its archive comment exactly
// "Plandex", holding the task and to-do transfer tables "xfertask.db" and
// "xfertodo.db" without any folder part.
namespace TransferArchive {

inline const QString Comment = QStringLiteral("Plandex");
inline const QString TaskMember = QStringLiteral("xfertask.db");
inline const QString TodoMember = QStringLiteral("xfertodo.db");
inline const QString NameSuffix = QStringLiteral("xfer.zip");

// The largest a member may grow to when it is unpacked (a transfer of a
// hundred thousand tasks is far below it).
constexpr qint64 kDefaultMemberCap = qint64(512) * 1024 * 1024;

// "<folder>/<userId>xfer.zip".
QString archivePath(const QString &folder, const QString &userId);

// Writes the archive with the two members' contents. The archive is made in
// memory and saved through a temporary file in the target folder that is
// renamed over the final name, so an interrupted transfer never leaves half
// an archive under that name. False and *error on failure (nothing changed).
bool write(const QString &archivePath, const QByteArray &taskTable, const QByteArray &todoTable, QString *error);

// Reads an archive from elsewhere as untrusted input and unpacks its two
// members into intoFolder (a private temporary folder of the caller) as
// "xfertask.db" and "xfertodo.db". Refused, with a message for the user:
// another comment (case counts), a member other than the two (a folder part,
// "..", an absolute path), a link, a member twice, a missing member, a
// member larger than memberCap (by its header or while it is unpacked, so a
// zip bomb never fills the disk), a damaged or truncated archive. On refusal
// nothing is left in intoFolder.
bool read(const QString &archivePath, const QString &intoFolder, QString *error, qint64 memberCap = kDefaultMemberCap);

} // namespace TransferArchive

} // namespace dv
