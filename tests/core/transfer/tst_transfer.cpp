/*
 * Exercises the transfer of events and to-dos between two stores through a zip archive: one store
 * sends with transferOut, the archive is read back or rebuilt by hand, and another store merges it
 * with transferIn. Most tests send from a "laptop" store and receive into an "office" store, then
 * check the result lists, the summary text and the stored rows. The hostile cases build archives
 * with libzip or byte by byte, including a deflate stream written bit by bit, so that the reader
 * meets bad names, links, foreign members, oversized or lying headers and broken files. Tests fed
 * by addEngineRows run once per engine row, guarded by DV_REQUIRE_ENGINE.
 */
#include "core/common/Session.h"
#include "core/datastore/Table.h"
#include "core/records/Tables.h"
#include "core/transfer/Transfer.h"
#include "core/transfer/TransferArchive.h"
#include "support/TestRows.h"
#include "support/TestStores.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <zip.h>

using namespace dv;
namespace E = Fields::Events;
namespace T = Fields::Todos;

namespace {

// Builds an event row with the time fixed at 9:30, Who "AB;" and EditWho "AB"; the edit date and
// time default to null QDate and QTime, so tests that ignore stamps can leave them out.
test::Fields task(const QString &recno, const QDate &date, const QString &subject, const QDate &editDate = {},
                  const QTime &editTime = {})
{
    return {{E::Recno, recno},     {E::Date, date},         {E::Time, QTime(9, 30)}, {E::Who, "AB;"},
            {E::Subject, subject}, {E::EditDate, editDate}, {E::EditTime, editTime}, {E::EditWho, "AB"}};
}

// Builds a to-do row the same way; to-dos carry no date, time or EditWho here.
test::Fields todo(const QString &recno, const QString &subject, const QDate &editDate = {}, const QTime &editTime = {})
{
    return {
        {T::Recno, recno}, {T::Subject, subject}, {T::Who, "AB;"}, {T::EditDate, editDate}, {T::EditTime, editTime}};
}

// Sorting makes comparisons independent of the order in which transferIn reports its records.
QStringList subjects(const QList<Transfer::Line> &lines)
{
    QStringList s;
    for (const Transfer::Line &l : lines)
        s << l.subject;
    s.sort();
    return s;
}

// Opens the table afresh and returns the whole row for the key, or an empty list when the key is
// absent; tests use the empty list to prove a record was not written.
QVariantList rowOf(Store &store, const QString &table, const QString &recno)
{
    Table t(store, table);
    t.open();
    return t.findKey({recno}) ? t.rowValues() : QVariantList();
}

// Counts through a freshly opened table, so it sees what the store holds after a transfer.
int rowCount(Store &store, const QString &table)
{
    Table t(store, table);
    t.open();
    return t.recordCount();
}

// Returns an empty array when the file cannot be opened, which would then be zipped as an empty
// member.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// When link is set the member becomes a Unix symlink whose bytes are the link target.
struct Member {
    QString name;
    QByteArray bytes;
    bool link = false;
};

// Writes a fresh zip with libzip. zip_source_buffer gets 0 for its free flag, so libzip reads
// straight from the members' own arrays, which the caller's list keeps alive until zip_close
// writes the file. QVERIFY and QCOMPARE here return from this helper only, so a failure is
// recorded while the calling test carries on.
void writeZip(const QString &path, const QByteArray &comment, const QList<Member> &members)
{
    // Removing the file and passing ZIP_TRUNCATE keep members from an earlier data row out of this
    // archive.
    QFile::remove(path);
    int code = 0;
    zip_t *za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    QVERIFY(za);
    for (const Member &m : members) {
        zip_source_t *src = zip_source_buffer(za, m.bytes.constData(), zip_uint64_t(m.bytes.size()), 0);
        const zip_int64_t i = zip_file_add(za, m.name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8);
        QVERIFY(i >= 0);
        // The Unix mode sits in the high 16 bits of the external attributes; S_IFLNK there makes
        // readers treat the entry as a symlink.
        if (m.link)
            zip_file_set_external_attributes(za, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX,
                                             zip_uint32_t(S_IFLNK | 0777) << 16);
    }
    // A null array leaves the archive with no comment at all, which is how the "empty" data row is
    // produced; an empty but non-null array would set a zero-length comment instead.
    if (!comment.isNull())
        zip_set_archive_comment(za, comment.constData(), zip_uint16_t(comment.size()));
    QCOMPARE(zip_close(za), 0);
}

// A deflate stream of zeros in fixed Huffman codes: one literal zero, then
// copies of 258 bytes at distance 1, 13 bits each. Eight copies fill exactly
// 13 bytes, so gigabytes cost a few megabytes and no time.
class Bits {
public:
    // Finished bytes only; bits that do not yet fill a byte wait in m_acc until flush.
    QByteArray bytes;
    // Emits count bits least significant first, the order deflate uses for header fields.
    void put(quint32 value, int count)
    {
        for (int i = 0; i < count; ++i)
            bit((value >> i) & 1);
    }
    // Emits count bits most significant first, the order deflate uses for Huffman codes;
    // code(0x30, 8) emits 0,0,1,1,0,0,0,0.
    void code(quint32 code, int count)
    {
        for (int i = count - 1; i >= 0; --i)
            bit((code >> i) & 1);
    }
    // Pads a partial byte with zero bits and appends it; with no bits pending it appends nothing,
    // so a second call is harmless.
    void flush()
    {
        if (m_used)
            bytes.append(char(m_acc));
        m_acc = 0;
        m_used = 0;
    }

private:
    // Places b at the next free position, low bit first, and hands the byte on as soon as eight
    // bits are in.
    void bit(quint32 b)
    {
        m_acc |= b << m_used;
        if (++m_used == 8)
            flush();
    }
    quint32 m_acc = 0;
    int m_used = 0;
};

// Returns the deflate bytes and sets *unpacked to the size they inflate to. The pieces are built
// separately and joined as whole bytes, which works because head (1+2+8+8+5 = 24 bits) and each
// period (8 × 13 = 104 bits) end exactly on byte boundaries; only the tail's 7 bits need padding.
QByteArray zeroBomb(qint64 periods, qint64 *unpacked)
{
    Bits head;
    head.put(1, 1);     // last block
    head.put(1, 2);     // fixed codes
    head.code(0x30, 8); // literal 0
    head.code(0xC5, 8); // length 258
    head.code(0, 5);    // distance 1
    // One period is eight 258-byte copies in 13 bytes; repeating those same bytes lengthens the
    // run without any further bit work.
    Bits period;
    for (int i = 0; i < 8; ++i) {
        period.code(0xC5, 8);
        period.code(0, 5);
    }
    Bits tail;
    tail.code(0, 7); // end of block
    tail.flush();
    QByteArray out = head.bytes;
    // For 1,100,000 periods this reserves 3 + 14,300,000 + 1 = 14,300,004 bytes at once.
    out.reserve(out.size() + periods * period.bytes.size() + 1);
    for (qint64 i = 0; i < periods; ++i)
        out.append(period.bytes);
    out.append(tail.bytes);
    *unpacked = 1 + 258 * (1 + 8 * periods);
    return out;
}

// Appends the low n bytes of v, least significant first, as zip headers require; le(b, 20, 2)
// appends 0x14 then 0x00.
void le(QByteArray &b, quint32 v, int n)
{
    for (int i = 0; i < n; ++i)
        b.append(char((v >> (8 * i)) & 0xff));
}

// A zip written by hand, so that its headers may say what they like.
struct RawMember {
    // statedSize is what both headers claim the member unpacks to; it need not match what data
    // really inflates to.
    QByteArray name, data;
    int method; // 0 stored, 8 deflated
    quint32 statedSize;
};

// Lays out each member as a local header followed by its name and data, and records a matching
// central entry that points back at that header. It then appends the directory and an end record
// holding the member count, directory size, directory offset and comment. Compressed sizes are the
// real data sizes, so a reader can find each member, while the unpacked size is whatever
// statedSize says.
QByteArray rawZip(const QList<RawMember> &members, const QByteArray &comment)
{
    QByteArray out, central;
    for (const RawMember &m : members) {
        // Taken before the header is written, so the central entry points at the start of this
        // member's local header.
        const quint32 offset = quint32(out.size());
        le(out, 0x04034b50, 4);
        le(out, 20, 2);
        le(out, 0, 2);
        le(out, quint32(m.method), 2);
        le(out, 0, 2);
        le(out, 0x21, 2);
        le(out, 0, 4);
        le(out, quint32(m.data.size()), 4);
        le(out, m.statedSize, 4);
        le(out, quint32(m.name.size()), 2);
        le(out, 0, 2);
        out += m.name + m.data;
        le(central, 0x02014b50, 4);
        le(central, (3 << 8) | 20, 2);
        le(central, 20, 2);
        le(central, 0, 2);
        le(central, quint32(m.method), 2);
        le(central, 0, 2);
        le(central, 0x21, 2);
        le(central, 0, 4);
        le(central, quint32(m.data.size()), 4);
        le(central, m.statedSize, 4);
        le(central, quint32(m.name.size()), 2);
        le(central, 0, 2);
        le(central, 0, 2);
        le(central, 0, 2);
        le(central, 0, 2);
        // The high 16 bits mark a regular file with mode 0644, so these members are plain files,
        // unlike the symlink case.
        le(central, quint32(S_IFREG | 0644) << 16, 4);
        le(central, offset, 4);
        central += m.name;
    }
    // The directory starts right after the last member's data; 32-bit offsets easily hold the
    // roughly 14 MB bomb.
    const quint32 cdOffset = quint32(out.size());
    out += central;
    le(out, 0x06054b50, 4);
    le(out, 0, 2);
    le(out, 0, 2);
    le(out, quint32(members.size()), 2);
    le(out, quint32(members.size()), 2);
    le(out, quint32(central.size()), 4);
    le(out, cdOffset, 4);
    le(out, quint32(comment.size()), 2);
    out += comment;
    return out;
}

} // namespace

// m_dir holds every archive folder for the whole run; tests use distinct subfolders, named by
// engine or case, so data rows never read each other's archives.
class TestTransfer : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // The archive a store sends, with dates and to-dos as given.
    QString sendFrom(Store &store, const QDate &from, const QDate &to, const QString &folder,
                     Transfer::OutResult *out = nullptr)
    {
        // The folder is created first because transferOut writes its archive into it; on failure
        // the returned path is empty, and the full result is copied out when out is given.
        QDir().mkpath(folder);
        Transfer::OutRequest rq;
        rq.folder = folder;
        rq.userId = QStringLiteral("AB");
        rq.from = from;
        rq.to = to;
        const Transfer::OutResult r = Transfer::transferOut(store, rq);
        if (out)
            *out = r;
        return r.ok ? r.archivePath : QString();
    }

    // The Recnos of a transfer table inside an archive, in their order.
    QStringList recnosIn(const QString &archive, const QString &member)
    {
        // Unpacks into its own temporary folder; on failure the one-item list holding the error
        // makes a failing QCOMPARE show why.
        QTemporaryDir unpacked;
        QString error;
        if (!TransferArchive::read(archive, unpacked.path(), &error))
            return {error};
        QStringList keys;
        {
            // The block destroys db and the query before removeDatabase, as Qt requires for a
            // connection to be dropped; the fixed name "peek" is then free for the next call.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "peek");
            db.setDatabaseName(unpacked.filePath(member));
            db.open();
            QSqlQuery q(db);
            // The table is named after the member without its extension, so xfertodo.db is read as
            // table xfertodo; rowid order gives the order of insertion.
            q.exec(QStringLiteral("SELECT Recno FROM %1 ORDER BY rowid").arg(QFileInfo(member).baseName()));
            while (q.next())
                keys << q.value(0).toString();
        }
        QSqlDatabase::removeDatabase("peek");
        return keys;
    }

    // Without restrict, from and to go through as null dates.
    Transfer::InResult receive(Store &store, const QString &archive, bool restrict = false, const QDate &from = {},
                               const QDate &to = {})
    {
        Transfer::InRequest rq;
        rq.archive = archive;
        rq.restrictDates = restrict;
        rq.from = from;
        rq.to = to;
        return Transfer::transferIn(store, rq);
    }

private Q_SLOTS:
    // User AB without supervisor rights matches the Who and EditWho values the helper rows carry.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        Session::current().currentUserId = QStringLiteral("AB");
        Session::current().supervisor = false;
    }

    void outSelectsTheRangeAndAllToDos_data() { test::addEngineRows(); }
    void outSelectsTheRangeAndAllToDos()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        test::TestStore ts(engine);
        // Events on 3, 4 and 5 May straddle a one-day range, so both edges of the selection are
        // checked.
        test::insertRows(ts.store(), TableNames::Events,
                         {task("E1", QDate(2026, 5, 3), "Before"), task("E2", QDate(2026, 5, 4), "On the day"),
                          task("E3", QDate(2026, 5, 5), "After")});
        test::insertRows(ts.store(), TableNames::Todos, {todo("N1", "First"), todo("N2", "Second")});
        const QString folder = m_dir.filePath("out-" + engine);

        const QString single = sendFrom(ts.store(), QDate(2026, 5, 4), QDate(2026, 5, 4), folder);
        // The archive's name comes from the user id: "AB" gives ABxfer.zip.
        QCOMPARE(single, QDir(folder).filePath("ABxfer.zip"));
        QCOMPARE(recnosIn(single, "xfertask.db"), QStringList{"E2"});
        // To-dos have no date and are sent whatever the range.
        QCOMPARE(recnosIn(single, "xfertodo.db"), (QStringList{"N1", "N2"}));

        // No task in the range: the archive still carries the to-dos, and is
        // the only thing left in the folder.
        Transfer::OutResult r;
        // Sent into the same folder as before, so the listing below also shows the earlier archive
        // was replaced and nothing temporary was left, hidden files included.
        const QString empty = sendFrom(ts.store(), QDate(2030, 1, 1), QDate(2030, 1, 31), folder, &r);
        QCOMPARE(r.tasks, 0);
        QCOMPARE(r.todos, 2);
        QCOMPARE(recnosIn(empty, "xfertask.db"), QStringList());
        QCOMPARE(recnosIn(empty, "xfertodo.db"), (QStringList{"N1", "N2"}));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"ABxfer.zip"});

        // transferOut accepts a one-day range, as above, but refuses one that ends before it
        // starts.
        Transfer::OutRequest backwards;
        backwards.folder = folder;
        backwards.userId = "AB";
        backwards.from = QDate(2026, 5, 5);
        backwards.to = QDate(2026, 5, 4);
        QCOMPARE(Transfer::transferOut(ts.store(), backwards).error,
                 QString("The ending date must be later than the starting date!"));
    }

    // Each row differs from the expected comment in letter case, presence or length; the null
    // array writes no comment at all.
    void commentMustBePlandex_data()
    {
        QTest::addColumn<QByteArray>("comment");
        QTest::newRow("lower case") << QByteArray("plandex");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("longer") << QByteArray("Plandex ");
    }
    void commentMustBePlandex()
    {
        QFETCH(QByteArray, comment);
        test::TestStore source("sqlite");
        // The tables come from a real send, so the rebuilt archive differs from a valid one only
        // in its comment.
        const QString good = sendFrom(source.store(), QDate(2026, 1, 1), QDate(2026, 1, 1), m_dir.filePath("c"));
        QTemporaryDir unpacked;
        QVERIFY(TransferArchive::read(good, unpacked.path(), nullptr));
        const QString bad = m_dir.filePath("c/other.zip");
        writeZip(bad, comment,
                 {{"xfertask.db", fileBytes(unpacked.filePath("xfertask.db"))},
                  {"xfertodo.db", fileBytes(unpacked.filePath("xfertodo.db"))}});
        // Received by the same store that sent it, so the refusal can only come from the comment.
        const Transfer::InResult r = receive(source.store(), bad);
        QVERIFY(r.refused);
        QCOMPARE(
            r.error,
            QString("This zip file \"other.zip\" does not appear to be a valid Plandex transfer file.  Try again."));
    }

    void mergeByRecno_data() { test::addEngineRows(); }
    void mergeByRecno()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        // Every office row carries the stamp d 10:00, and the laptop rows are equal, one second
        // newer or one second older, so each merge rule is hit once.
        const QDate d(2026, 3, 2);
        const QTime t(10, 0, 0);
        test::TestStore laptop("sqlite");
        test::insertRows(laptop.store(), TableNames::Events,
                         {task("SAME", d, "Same stamp", d, t), task("NEWER", d, "One second newer", d, t.addSecs(1)),
                          task("OLDER", d, "Older there", d, t.addSecs(-1)), task("GONE", d, "Deleted here", d, t),
                          task("NEW", d, "New there", d, t)});
        test::insertRows(laptop.store(), TableNames::Todos,
                         {todo("TN", "New to-do", d, t), todo("TGONE", "Deleted to-do", d, t)});
        // Only events dated d are sent, and every laptop event has that date.
        const QString archive = sendFrom(laptop.store(), d, d, m_dir.filePath("m-" + engine));

        test::TestStore office(engine);
        test::insertRows(office.store(), TableNames::Events,
                         {task("SAME", d, "Same stamp here", d, t), task("NEWER", d, "Older here", d, t),
                          task("OLDER", d, "Newer here", d, t)});
        // GONE and TGONE exist in the office only in the trash tables.
        test::insertRows(office.store(), TableNames::TrashEvents, {task("GONE", d, "Deleted here", d, t)});
        test::insertRows(office.store(), TableNames::TrashTodos, {todo("TGONE", "Deleted to-do", d, t)});

        const Transfer::InResult r = receive(office.store(), archive);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(subjects(r.added), (QStringList{"New there", "New to-do"}));
        QCOMPARE(subjects(r.updated), QStringList{"One second newer"});
        // Equal and older stamps are both skipped, and records found in the trash are skipped
        // rather than brought back.
        QCOMPARE(subjects(r.skipped), (QStringList{"Deleted here", "Deleted to-do", "Older there", "Same stamp"}));
        QVERIFY(r.notTransferred.isEmpty());
        QVERIFY(r.changedOnBoth.isEmpty());
        // lineText adds a suffix to the trashed records, which tells them apart from other skipped
        // lines.
        QStringList deleted;
        for (const Transfer::Line &l : r.skipped)
            if (Transfer::lineText(l).endsWith(" (skipped since deleted)"))
                deleted << l.recno;
        deleted.sort();
        QCOMPARE(deleted, (QStringList{"GONE", "TGONE"}));

        // Written as they came: the sender's values and stamps, no rules.
        QCOMPARE(rowOf(office.store(), TableNames::Events, "NEWER"),
                 rowOf(laptop.store(), TableNames::Events, "NEWER"));
        QCOMPARE(rowOf(office.store(), TableNames::Events, "NEW"), rowOf(laptop.store(), TableNames::Events, "NEW"));
        QCOMPARE(rowOf(office.store(), TableNames::Todos, "TN"), rowOf(laptop.store(), TableNames::Todos, "TN"));
        // Index 4 holds the subject text in these rows, as the expected strings show; the office
        // kept its own text for the equal and older stamps.
        QCOMPARE(rowOf(office.store(), TableNames::Events, "SAME").value(4).toString(), QString("Same stamp here"));
        QCOMPARE(rowOf(office.store(), TableNames::Events, "OLDER").value(4).toString(), QString("Newer here"));
        QVERIFY(rowOf(office.store(), TableNames::Events, "GONE").isEmpty());
        QVERIFY(rowOf(office.store(), TableNames::Todos, "TGONE").isEmpty());

        // The summary opens with the added section and lists to-dos indented behind a "To-do :"
        // label.
        const QString summary = Transfer::summaryText(r);
        QVERIFY(summary.startsWith("Events added =============\n"));
        QVERIFY(summary.contains("\n   To-do : New to-do\n"));
        QVERIFY(summary.contains("\n\nEvents updated since changes were made ===========\n"));
        QVERIFY(summary.contains("\n\nEvents skipped since no changes were made ===========\n"));
    }

    void restrictDatesPassesOverOnlyExistingRecords_data() { test::addEngineRows(); }
    void restrictDatesPassesOverOnlyExistingRecords()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        const QDate d(2026, 3, 2);
        const QTime t(10, 0);
        // Both edit dates differ from the event date d: early lies before the February window and
        // inside falls within it.
        const QDate early(2026, 1, 10), inside(2026, 2, 10);
        test::TestStore laptop("sqlite");
        test::insertRows(laptop.store(), TableNames::Events,
                         {task("OUT", d, "Edited before the range", early, t),
                          task("IN", d, "Edited in the range", inside, t),
                          task("NEW", d, "New, edited early", early, t)});
        const QString archive = sendFrom(laptop.store(), d, d, m_dir.filePath("r-" + engine));
        test::TestStore office(engine);
        test::insertRows(
            office.store(), TableNames::Events,
            {task("OUT", d, "Old here", QDate(2025, 1, 1), t), task("IN", d, "Old here", QDate(2025, 1, 1), t)});

        // With restrictDates, a record that already exists here is passed over when the sender's
        // edit date is outside the window (OUT), while a new record is added whatever its edit
        // date (NEW).
        const Transfer::InResult r = receive(office.store(), archive, true, QDate(2026, 2, 1), QDate(2026, 2, 28));
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(subjects(r.added), QStringList{"New, edited early"});
        QCOMPARE(subjects(r.updated), QStringList{"Edited in the range"});
        // The passed-over OUT is not listed among the skipped lines either.
        QVERIFY(r.skipped.isEmpty());
        QCOMPARE(rowOf(office.store(), TableNames::Events, "OUT").value(4).toString(), QString("Old here"));

        // transferIn accepts equal start and end dates, so only a start after the end is refused,
        // and its message says so.
        QCOMPARE(receive(office.store(), archive, true, QDate(2026, 2, 2), QDate(2026, 2, 1)).error,
                 QString("The ending date must be later than or equal to the starting date!"));
    }

    // An SQLite folder and a PostgreSQL database: out on one, in on the
    // other, every field equal; then both sides change a task and the second
    // transfer lists it as changed on both computers.
    void roundTripBetweenEngines()
    {
        // Runs only when DV_REQUIRE_ENGINE accepts postgres; the laptop side is always SQLite.
        DV_REQUIRE_ENGINE(QStringLiteral("postgres"));
        test::TestStore laptop("sqlite");
        test::TestStore office("postgres");
        const QDate d(2026, 6, 15);
        // FULL sets every event field, with non-ASCII text, times with seconds and a long
        // description with newlines, so any field lost or altered on the way fails the row
        // comparison.
        test::insertRows(laptop.store(), TableNames::Events,
                         {{{E::Recno, "FULL"},
                           {E::Date, d},
                           {E::Time, QTime(14, 5, 7)},
                           {E::Who, "AB;CD;"},
                           {E::Subject, QString("Ünïcode and a long subject ").repeated(3)},
                           {E::Done, true},
                           {E::Private, false},
                           {E::Priority, "High"},
                           {E::Duration, 95},
                           {E::Alarm, true},
                           {E::AlarmLeadMin, 15},
                           {E::AlarmLeadDay, 1},
                           {E::AlarmRepeat, true},
                           {E::AlarmDate, d.addDays(-1)},
                           {E::AlarmTime, QTime(13, 50)},
                           {E::AlarmFile, "/sounds/bell.wav"},
                           {E::AddDate, QDate(2026, 6, 1)},
                           {E::AddTime, QTime(8, 0, 1)},
                           {E::From, "AB"},
                           {E::EditDate, QDate(2026, 6, 2)},
                           {E::EditTime, QTime(9, 10, 11)},
                           {E::EditWho, "AB"},
                           {E::DoneDate, d},
                           {E::DoneTime, QTime(15, 0)},
                           {E::DoneWho, "AB;"},
                           {E::Category, "Work"},
                           {E::Description, "Line one\nLine two\n" + QString(500, QChar('x'))},
                           {E::DoneNotes, "All done"},
                           {E::Crecno, "C-1"},
                           {E::MasterRecno, "M-1"},
                           {E::Attachment, "/files/a.pdf"}},
                          task("BOTH", d, "Changed on both", QDate(2026, 6, 2), QTime(9, 0))});
        test::insertRows(laptop.store(), TableNames::Todos,
                         {{{T::Recno, "TD"},
                           {T::Subject, "Buy paper"},
                           {T::Who, "AB;"},
                           {T::Priority, "Low"},
                           {T::Private, true},
                           {T::Done, false},
                           {T::AddDate, QDate(2026, 6, 1)},
                           {T::AddTime, QTime(7, 0)},
                           {T::From, "AB"},
                           {T::EditDate, QDate(2026, 6, 3)},
                           {T::EditTime, QTime(7, 30)},
                           {T::EditWho, "AB"},
                           {T::Category, "Home"},
                           {T::Description, "A4, 500 sheets"},
                           {T::Attachment, "x"}}});
        const QString folder = m_dir.filePath("trip");
        // Send and receive share one line; an empty path from a failed send shows up as a failed
        // receive.
        const Transfer::InResult first = receive(office.store(), sendFrom(laptop.store(), d, d, folder));
        QVERIFY2(first.ok, qPrintable(first.error));
        // FULL, BOTH and the to-do TD.
        QCOMPARE(first.added.size(), 3);
        for (const char *key : {"FULL", "BOTH"})
            QCOMPARE(rowOf(office.store(), TableNames::Events, QLatin1String(key)),
                     rowOf(laptop.store(), TableNames::Events, QLatin1String(key)));
        QCOMPARE(rowOf(office.store(), TableNames::Todos, "TD"), rowOf(laptop.store(), TableNames::Todos, "TD"));

        // Edits BOTH in one store with a fixed edit date of 20 June and the given time and editor,
        // as a user would.
        auto edit = [](Store &store, const QString &subject, const QTime &when, const QString &who) {
            Table t(store, TableNames::Events);
            t.open();
            QVERIFY(t.findKey({"BOTH"}));
            t.edit();
            t.setValue(E::Subject, subject);
            t.setValue(E::EditDate, QDate(2026, 6, 20));
            t.setValue(E::EditTime, when);
            t.setValue(E::EditWho, who);
            t.post();
        };
        // Both sides edit after the first transfer, the office at 10:00 and the laptop at 11:00,
        // so the laptop copy wins as newer but is also listed as changed on both, with each side's
        // stamp and editor.
        edit(office.store(), "Office version", QTime(10, 0), "CD");
        edit(laptop.store(), "Laptop version", QTime(11, 0), "AB");
        const Transfer::InResult second = receive(office.store(), sendFrom(laptop.store(), d, d, folder));
        QVERIFY2(second.ok, qPrintable(second.error));
        QCOMPARE(subjects(second.updated), QStringList{"Laptop version"});
        QCOMPARE(second.changedOnBoth.size(), 1);
        const Transfer::Line &both = second.changedOnBoth.first();
        QCOMPARE(both.recno, QString("BOTH"));
        QCOMPARE(both.hereEditTime, QTime(10, 0));
        QCOMPARE(both.hereEditWho, QString("CD"));
        QCOMPARE(both.thereEditTime, QTime(11, 0));
        QCOMPARE(both.thereEditWho, QString("AB"));
        QVERIFY(Transfer::summaryText(second).contains("Changed on both computers"));
        QCOMPARE(rowOf(office.store(), TableNames::Events, "BOTH").value(4).toString(), QString("Laptop version"));

        // Received again unchanged: nothing new, no conflict.
        const Transfer::InResult third = receive(office.store(), sendFrom(laptop.store(), d, d, folder));
        // All three records now carry equal stamps on both sides, so each is skipped.
        QCOMPARE(third.skipped.size(), 3);
        QVERIFY(third.changedOnBoth.isEmpty());
    }

    // Each row names a way to build a bad archive and a part of the refusal message expected for
    // it.
    void hostileArchivesAreRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("parent folder") << "dotdot"
                                       << "names a folder";
        QTest::newRow("absolute path") << "absolute"
                                       << "names a folder";
        QTest::newRow("symlink") << "link"
                                 << "is a link";
        QTest::newRow("other member") << "other"
                                      << "which is no transfer table";
        QTest::newRow("gigabytes by header") << "bomb"
                                             << "unpacks to more than 512 MB";
        QTest::newRow("gigabytes, header lying") << "lyingbomb"
                                                 << "unpacks to more than its header says";
        QTest::newRow("not sqlite") << "text"
                                    << "Could not open the xfertask.db table: it is not a transfer table.";
        QTest::newRow("wrong columns") << "columns"
                                       << "Could not open the xfertask.db table: its fields are not those";
        QTest::newRow("truncated") << "truncated"
                                   << "cannot be read";
    }
    void hostileArchivesAreRefused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        test::TestStore office("sqlite");
        const QString folder = m_dir.filePath("hostile-" + kind);
        // A real send supplies valid table files, so each case differs from a good archive in one
        // way only.
        const QString good = sendFrom(office.store(), QDate(2026, 1, 1), QDate(2026, 1, 1), folder);
        QTemporaryDir parts;
        QVERIFY(TransferArchive::read(good, parts.path(), nullptr));
        const QByteArray taskDb = fileBytes(parts.filePath("xfertask.db"));
        const QByteArray todoDb = fileBytes(parts.filePath("xfertodo.db"));
        const QString archive = QDir(folder).filePath("hostile.zip");
        if (kind == "dotdot")
            writeZip(archive, "Plandex", {{"../xfertask.db", taskDb}, {"xfertodo.db", todoDb}});
        else if (kind == "absolute")
            writeZip(archive, "Plandex", {{"/tmp/xfertask.db", taskDb}, {"xfertodo.db", todoDb}});
        else if (kind == "link")
            writeZip(archive, "Plandex", {{"xfertask.db", "/etc/passwd", true}, {"xfertodo.db", todoDb}});
        else if (kind == "other")
            writeZip(archive, "Plandex", {{"xfertask.db", taskDb}, {"xfertodo.db", todoDb}, {"run.sh", "x"}});
        else if (kind == "text")
            writeZip(archive, "Plandex", {{"xfertask.db", "just some text"}, {"xfertodo.db", todoDb}});
        else if (kind == "columns") {
            // A valid SQLite file whose xfertask table has only two columns.
            const QString path = parts.filePath("wrong.db");
            {
                // Scoped so the connection is closed before removeDatabase.
                QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "wrong");
                db.setDatabaseName(path);
                QVERIFY(db.open());
                QSqlQuery q(db);
                QVERIFY(q.exec("CREATE TABLE xfertask (Recno TEXT, Subject TEXT)"));
            }
            QSqlDatabase::removeDatabase("wrong");
            writeZip(archive, "Plandex", {{"xfertask.db", fileBytes(path)}, {"xfertodo.db", todoDb}});
        } else if (kind == "truncated") {
            // Halving the copy cuts off the end of the zip, where its directory lies.
            QFile::copy(good, archive);
            QFile f(archive);
            QVERIFY(f.resize(f.size() / 2));
        } else {
            // Both bomb cases share one stream of about 14.3 MB.
            qint64 unpacked = 0;
            const QByteArray bomb = zeroBomb(1100000, &unpacked); // 2.27 GB of zeros
            QVERIFY(unpacked > qint64(2) * 1000 * 1000 * 1000);
            // "bomb" states its true size of about 2.27 GB, over the 512 MB limit, while
            // "lyingbomb" states the size of a real task table, so the limit can only be kept by
            // counting bytes while inflating. Both values fit in 32 bits.
            const quint32 stated = kind == "bomb" ? quint32(unpacked) : quint32(taskDb.size());
            QFile f(archive);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The to-do table is stored uncompressed with its true size.
            f.write(rawZip({{"xfertask.db", bomb, 8, stated}, {"xfertodo.db", todoDb, 0, quint32(todoDb.size())}},
                           "Plandex"));
        }
        // Taken after the archive is written, so any file the reader leaves beside it shows up as
        // a difference.
        const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

        const Transfer::InResult r = receive(office.store(), archive);
        QVERIFY(r.refused);
        QVERIFY2(r.error.contains(message), qPrintable(r.error));
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
        // A "../" member would land in m_dir, the parent of folder; the last two checks show
        // nothing was merged and the transfer log table was never created.
        QVERIFY(!QFile::exists(m_dir.filePath("xfertask.db")));
        QCOMPARE(rowCount(office.store(), TableNames::Events), 0);
        QVERIFY(!office.store().tableExists(Transfer::logTable().name));
    }

    // A record another workstation holds in edit is not transferred, and the
    // summary says why; the rest still goes in.
    void lockedRecordIsListedNotDropped_data() { test::addEngineRows(); }
    void lockedRecordIsListedNotDropped()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        const QDate d(2026, 3, 2);
        test::TestStore laptop("sqlite");
        test::insertRows(laptop.store(), TableNames::Events,
                         {task("HELD", d, "Held there", d, QTime(12, 0)), task("FREE", d, "Free", d, QTime(12, 0))});
        const QString archive = sendFrom(laptop.store(), d, d, m_dir.filePath("lock-" + engine));
        test::TestStore office(engine);
        test::insertRows(office.store(), TableNames::Events, {task("HELD", d, "Old", d, QTime(8, 0))});
        // A second connection with another identity takes HELD into edit and keeps it there for
        // the whole receive.
        auto other = office.openAnother();
        other->setIdentity("CD", "WS2");
        Table held(*other, TableNames::Events);
        held.open();
        QVERIFY(held.findKey({"HELD"}));
        held.edit();

        const Transfer::InResult r = receive(office.store(), archive);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(subjects(r.added), QStringList{"Free"});
        QCOMPARE(r.notTransferred.size(), 1);
        QCOMPARE(r.notTransferred.first().recno, QString("HELD"));
        // The reason names the holder's user id, CD.
        QVERIFY2(r.notTransferred.first().reason.contains("CD"), qPrintable(r.notTransferred.first().reason));
        QVERIFY(Transfer::summaryText(r).contains("Not transferred"));
        // The edit is cancelled before the read, so the row shows the office value untouched by
        // the transfer.
        held.cancel();
        QCOMPARE(rowOf(office.store(), TableNames::Events, "HELD").value(4).toString(), QString("Old"));
        // HELD plus the added FREE.
        QCOMPARE(rowCount(office.store(), TableNames::Events), 2);
    }

    // Cancel during the merge: the store is as it was.
    void cancelLeavesTheStoreAsItWas()
    {
        // Twenty-five events, so the status reports at 10 and 20 both come before the end of the
        // merge.
        test::TestStore laptop("sqlite");
        const QDate d(2026, 3, 2);
        QList<test::Fields> rows;
        for (int i = 0; i < 25; ++i)
            rows << task(QString("K%1").arg(i), d, QString("Task %1").arg(i), d, QTime(8, 0));
        test::insertRows(laptop.store(), TableNames::Events, rows);
        const QString archive = sendFrom(laptop.store(), d, d, m_dir.filePath("cancel"));
        test::TestStore office("sqlite");
        Transfer::InRequest rq;
        rq.archive = archive;
        QStringList shown;
        // The callback gets each status, and returning false cancels; here it stops at the second
        // report.
        const Transfer::InResult r = Transfer::transferIn(office.store(), rq, [&](const QString &status) {
            shown << status;
            return status != "Events 20";
        });
        QVERIFY(r.cancelled);
        QVERIFY(r.added.isEmpty());
        QCOMPARE(shown, (QStringList{"Events 10", "Events 20"}));
        // Records merged before the cancel are gone too, so the store holds no events.
        QCOMPARE(rowCount(office.store(), TableNames::Events), 0);
    }
};

// Runs the tests under a core application without a GUI; the moc include that follows is needed
// because TestTransfer declares Q_OBJECT in this file.
QTEST_GUILESS_MAIN(TestTransfer)
#include "tst_transfer.moc"
