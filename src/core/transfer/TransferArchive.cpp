/*
 * Packs two transfer tables into a zip archive and writes it to disk, and unpacks such an archive
 * into a folder after checking it. write builds the archive in a memory buffer, marks it with the
 * archive comment, closes it, reads the bytes back and saves them in one step. read accepts an
 * archive only when it carries that comment and holds exactly the two table members, each once,
 * with no folder part and no link. It then streams each member to a file under a size cap, and on
 * any failure removes both unpacked files.
 */
#include "core/transfer/TransferArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <sys/stat.h>
#include <zip.h>

namespace dv::TransferArchive {

namespace {

QString zipErrorText(zip_error_t *error) { return QString::fromLocal8Bit(zip_error_strerror(error)); }

// Turns a bare libzip error code, as zip_open reports it, into text through a temporary error
// struct.
QString zipErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = zipErrorText(&error);
    zip_error_fini(&error);
    return text;
}

// Unix file modes travel in the upper half of the external attributes.
bool isLink(zip_t *za, zip_uint64_t index)
{
    // Attributes that cannot be read, or that come from a non-Unix system, count as no link.
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(za, index, 0, &opsys, &attributes) != 0)
        return false;
    if (opsys != ZIP_OPSYS_UNIX)
        return false;
    return ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

// Catches a separator anywhere, any "..", even inside a name like "a..b", and a drive prefix such
// as "C:x", where the second character is ':'.
bool hasFolderPart(const QString &name)
{
    return name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QLatin1String("..")) ||
           (name.size() >= 2 && name.at(1) == QLatin1Char(':'));
}

// Discards the archive on every return from read; a read-only archive has no changes to write.
struct ZipCloser {
    zip_t *za;
    ~ZipCloser()
    {
        if (za)
            zip_discard(za);
    }
};

} // namespace

QString archivePath(const QString &folder, const QString &userId) { return QDir(folder).filePath(userId + NameSuffix); }

bool write(const QString &archivePath, const QByteArray &taskTable, const QByteArray &todoTable, QString *error)
{
    // Every failure message names the archive and ends with the cause; always returns false so
    // call sites can return it directly.
    auto fail = [&](const QString &text) {
        if (error)
            *error = QStringLiteral("The transfer file \"%1\" could not be written: %2")
                         .arg(QDir::toNativeSeparators(archivePath), text);
        return false;
    };
    zip_error_t zerror;
    zip_error_init(&zerror);
    // An empty, growable memory source into which zip_close writes the finished archive.
    zip_source_t *buffer = zip_source_buffer_create(nullptr, 0, 0, &zerror);
    if (!buffer) {
        const QString text = zipErrorText(&zerror);
        zip_error_fini(&zerror);
        return fail(text);
    }
    // Without this extra reference zip_close or zip_discard would free the buffer, so every path
    // past here frees it exactly once itself.
    zip_source_keep(buffer); // read back after the archive is closed
    zip_t *za = zip_open_from_source(buffer, ZIP_TRUNCATE, &zerror);
    if (!za) {
        const QString text = zipErrorText(&zerror);
        zip_error_fini(&zerror);
        zip_source_free(buffer);
        return fail(text);
    }
    zip_error_fini(&zerror);
    bool ok = true;
    // Tasks go in first, then to-dos. The members point at the callers' arrays without copying
    // them, which is fine since those outlive zip_close.
    for (const auto &[name, data] : {std::pair{TaskMember, &taskTable}, std::pair{TodoMember, &todoTable}}) {
        zip_source_t *member = zip_source_buffer(za, data->constData(), zip_uint64_t(data->size()), 0);
        if (!member) {
            ok = false;
            break;
        }
        const QByteArray encoded = name.toUtf8();
        const zip_int64_t index = zip_file_add(za, encoded.constData(), member, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            // A source that zip_file_add refused still belongs to the caller.
            zip_source_free(member);
            ok = false;
            break;
        }
        // A regular file with mode 0644 in the upper half, the half isLink reads back.
        zip_file_set_external_attributes(za, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                         zip_uint32_t(S_IFREG | 0644) << 16);
    }
    const QByteArray comment = Comment.toLatin1();
    if (ok)
        ok = zip_set_archive_comment(za, comment.constData(), zip_uint16_t(comment.size())) == 0;
    if (!ok) {
        const QString text = QString::fromLocal8Bit(zip_strerror(za));
        zip_discard(za);
        zip_source_free(buffer);
        return fail(text);
    }
    // A failed close leaves the archive open, so it is discarded here.
    if (zip_close(za) != 0) {
        const QString text = QString::fromLocal8Bit(zip_strerror(za));
        zip_discard(za);
        zip_source_free(buffer);
        return fail(text);
    }
    QByteArray bytes;
    zip_stat_t st;
    // A stat or read failure, or a short read, leaves bytes empty and is reported as no archive.
    if (zip_source_stat(buffer, &st) == 0 && zip_source_open(buffer) == 0) {
        bytes.resize(qsizetype(st.size));
        const zip_int64_t n = zip_source_read(buffer, bytes.data(), st.size);
        zip_source_close(buffer);
        if (n != zip_int64_t(st.size))
            bytes.clear();
    }
    zip_source_free(buffer);
    if (bytes.isEmpty())
        return fail(QStringLiteral("the archive could not be made"));
    // QSaveFile replaces an existing archive only when commit succeeds, so a failed write leaves
    // the old file in place.
    QSaveFile file(archivePath);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return fail(file.errorString());
    return true;
}

bool read(const QString &archivePath, const QString &intoFolder, QString *error, qint64 memberCap)
{
    const QString shown = QDir::toNativeSeparators(archivePath);
    const QStringList wanted{TaskMember, TodoMember};
    // Removes both target files, including one not yet written, so no partial table is left
    // behind.
    auto removeUnpacked = [&] {
        for (const QString &name : wanted)
            QFile::remove(QDir(intoFolder).filePath(name));
    };
    auto fail = [&](const QString &text) {
        removeUnpacked();
        if (error)
            *error = text;
        return false;
    };
    int code = 0;
    // ZIP_CHECKCONS makes libzip check the archive's consistency on open.
    zip_t *za = zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!za)
        return fail(QStringLiteral("The transfer file \"%1\" cannot be read: %2").arg(shown, zipErrorText(code)));
    ZipCloser closer{za};

    int length = 0;
    const char *comment = zip_get_archive_comment(za, &length, ZIP_FL_ENC_RAW);
    // The archive comment is the marker write sets; an archive with a different comment or none is
    // refused before any member is looked at.
    if (!comment || QByteArray(comment, length) != Comment.toLatin1())
        return fail(
            QStringLiteral("This zip file \"%1\" does not appear to be a valid Plandex transfer file.  Try again.")
                .arg(QFileInfo(archivePath).fileName()));

    const zip_int64_t count = zip_get_num_entries(za, 0);
    // ZIP_UINT64_MAX marks a wanted member not yet seen. This marker lets the loop refuse a
    // duplicate name and lets the next check find a missing one.
    QList<zip_uint64_t> indexes(wanted.size(), ZIP_UINT64_MAX);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            return fail(QStringLiteral("The transfer file \"%1\" is damaged: %2").arg(shown, zip_strerror(za)));
        const QString name = QString::fromUtf8(st.name);
        // Any entry that is not one of the two plain member names refuses the whole archive, so
        // nothing is unpacked outside intoFolder.
        if (name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\')) || hasFolderPart(name))
            return fail(QStringLiteral("The transfer file \"%1\" is refused: its member \"%2\" names a folder.")
                            .arg(shown, name));
        if (isLink(za, zip_uint64_t(i)))
            return fail(
                QStringLiteral("The transfer file \"%1\" is refused: its member \"%2\" is a link.").arg(shown, name));
        const int which = int(wanted.indexOf(name));
        if (which < 0)
            return fail(
                QStringLiteral("The transfer file \"%1\" is refused: it holds \"%2\", which is no transfer table.")
                    .arg(shown, name));
        if (indexes[which] != ZIP_UINT64_MAX)
            return fail(QStringLiteral("The transfer file \"%1\" is refused: it holds \"%2\" twice.").arg(shown, name));
        indexes[which] = zip_uint64_t(i);
    }
    for (int which = 0; which < wanted.size(); ++which)
        if (indexes[which] == ZIP_UINT64_MAX)
            return fail(QStringLiteral("Cannot continue %1 not found").arg(wanted[which]));

    const QString tooLarge = QStringLiteral("The transfer file \"%1\" is refused: its member \"%2\" unpacks to more "
                                            "than %3 MB, far more than a transfer holds.");
    for (int which = 0; which < wanted.size(); ++which) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za, indexes[which], 0, &st) != 0)
            return fail(QStringLiteral("The transfer file \"%1\" is damaged: %2").arg(shown, zip_strerror(za)));
        // Only for the message: a cap of 67108864 bytes shows as 64.
        const qint64 mb = memberCap / (1024 * 1024);
        // A stated size above the cap refuses the member before any of it is unpacked.
        if ((st.valid & ZIP_STAT_SIZE) && st.size > zip_uint64_t(memberCap))
            return fail(tooLarge.arg(shown, wanted[which]).arg(mb));
        // A header may understate the size: the unpacking itself stops at the
        // stated size and at the cap.
        const qint64 limit = (st.valid & ZIP_STAT_SIZE) ? qint64(st.size) : memberCap;
        zip_file_t *zf = zip_fopen_index(za, indexes[which], 0);
        if (!zf)
            return fail(QStringLiteral("The transfer file \"%1\" is damaged: %2").arg(shown, zip_strerror(za)));
        QFile out(QDir(intoFolder).filePath(wanted[which]));
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            zip_fclose(zf);
            return fail(QStringLiteral("The transfer file could not be unpacked: %1").arg(out.errorString()));
        }
        // Members are copied in 64 KiB chunks.
        QByteArray chunk(1 << 16, Qt::Uninitialized);
        qint64 total = 0;
        QString failure;
        for (;;) {
            const zip_int64_t n = zip_fread(zf, chunk.data(), zip_uint64_t(chunk.size()));
            if (n < 0) {
                failure = QStringLiteral("The transfer file \"%1\" is damaged: %2")
                              .arg(shown, QString::fromLocal8Bit(zip_file_strerror(zf)));
                break;
            }
            if (n == 0)
                break;
            total += n;
            // Both limits are checked after adding the chunk but before writing it, so the chunk
            // that crosses a limit never reaches the file.
            if (total > memberCap) {
                failure = tooLarge.arg(shown, wanted[which]).arg(mb);
                break;
            }
            if (total > limit) {
                failure = QStringLiteral("The transfer file \"%1\" is refused: its member \"%2\" unpacks to more than "
                                         "its header says.")
                              .arg(shown, wanted[which]);
                break;
            }
            if (out.write(chunk.constData(), n) != n) {
                failure = QStringLiteral("The transfer file could not be unpacked: %1").arg(out.errorString());
                break;
            }
        }
        zip_fclose(zf);
        out.close();
        if (!failure.isEmpty())
            return fail(failure);
        // For a member with a stated size, fewer bytes read than stated means the member was cut
        // short.
        if (total != limit)
            return fail(QStringLiteral("The transfer file \"%1\" is damaged: its member \"%2\" is cut short.")
                            .arg(shown, wanted[which]));
    }
    return true;
}

} // namespace dv::TransferArchive
