/*
 * Moves events and to-dos between stores as an archive of two SQLite table files. transferOut
 * copies the date-ranged, filtered events and the filtered to-dos into new table files in a
 * temporary folder through TableWriter, then packs them with TransferArchive. transferIn unpacks
 * an archive and checks each member with checkLayout. It then has Merger fold both tables into the
 * store, inside one store write unless it is a dry run. Merger compares edit stamps to add, update
 * or skip each record, records received stamps in the taskxlog table and reports records changed
 * on both sides. Failures travel as Cancelled, Refused or EngineError, and both entry points turn
 * these into fields of their result.
 */
#include "core/transfer/Transfer.h"

#include "core/common/Clock.h"
#include "core/common/DateFormats.h"
#include "core/datastore/EngineError.h"
#include "core/datastore/Store.h"
#include "core/datastore/Table.h"
#include "core/filters/FilterAccepts.h"
#include "core/filters/FilterSettings.h"
#include "core/records/Tables.h"
#include "core/transfer/TransferArchive.h"

#include <QAtomicInteger>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <memory>

namespace dv::Transfer {

namespace {

namespace L {
// These are the field names of the transfer log table. logTable builds its definition from them,
// and Merger looks up its columns by them.
inline const QString Kind = QStringLiteral("Kind");
inline const QString Recno = QStringLiteral("Recno");
inline const QString EditDate = QStringLiteral("EditDate");
inline const QString EditTime = QStringLiteral("EditTime");
inline const QString EditWho = QStringLiteral("EditWho");
inline const QString Archive = QStringLiteral("Archive");
inline const QString XferDate = QStringLiteral("XferDate");
inline const QString XferTime = QStringLiteral("XferTime");
} // namespace L

// Thrown when the progress callback answers false; the entry points catch it and report a
// cancelled result.
struct Cancelled {};
// Carries the sentence shown when a table file or an archive member cannot be made, read or
// accepted.
struct Refused {
    QString text;
};

TableDef copyOf(const QString &source, const QString &name)
{
    TableDef def;
    def.name = name;
    // The found definition is dereferenced directly, so source must name a table that Tables
    // knows.
    def.fields = Tables::find(source)->fields;
    return def;
}

// One transfer table file, on a connection of its own that is removed again.
class TableFile {
public:
    TableFile(const QString &path, bool readOnly)
    {
        // Qt registers connections by name, so the counter gives each instance its own name and
        // two files can be open at once.
        static QAtomicInteger<int> serial;
        m_connection = QStringLiteral("dv-transfer-%1").arg(serial.fetchAndAddRelaxed(1));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        db.setDatabaseName(path);
        // Unpacked members are opened read-only so that checking and merging never change them.
        if (readOnly)
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        m_open = db.open();
        if (!m_open)
            m_error = db.lastError().text();
    }
    ~TableFile()
    {
        {
            // The handle is scoped so that it is gone before removeDatabase, which warns about a
            // connection that is still in use.
            QSqlDatabase db = QSqlDatabase::database(m_connection, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_connection);
    }
    TableFile(const TableFile &) = delete;
    TableFile &operator=(const TableFile &) = delete;

    bool isOpen() const { return m_open; }
    QString error() const { return m_error; }
    // Passing false only looks up the connection and does not reopen it.
    QSqlDatabase db() const { return QSqlDatabase::database(m_connection, false); }

private:
    QString m_connection;
    QString m_error;
    bool m_open = false;
};

QString quoted(const QString &name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

QString columnType(FieldType type)
{
    // Only two SQLite column types are used. checkLayout compares the declared types against this
    // same mapping, so the writer and the reader must agree on it.
    return (type == FieldType::Integer || type == FieldType::Boolean) ? QStringLiteral("INTEGER")
                                                                      : QStringLiteral("TEXT");
}

// Dates and times travel as ISO text, yes/no as 0/1; empty stays empty (NULL).
QVariant toFile(const FieldDef &field, const QVariant &value)
{
    // An invalid or null value is written as NULL, whatever the field type.
    if (!value.isValid() || value.isNull())
        return QVariant();
    switch (field.type) {
    case FieldType::Date: {
        const QDate d = value.toDate();
        return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant();
    }
    case FieldType::Time: {
        const QTime t = value.toTime();
        // Times keep their milliseconds, so 09:05:00.250 is written as "09:05:00.250".
        return t.isValid() ? QVariant(t.toString(Qt::ISODateWithMs)) : QVariant();
    }
    case FieldType::Boolean:
        return QVariant(value.toBool() ? 1 : 0);
    case FieldType::Integer:
        return QVariant(value.toLongLong());
    case FieldType::Text:
    case FieldType::Memo:
        break;
    }
    // Text and memo fields fall through to plain text.
    return QVariant(value.toString());
}

QVariant fromFile(const FieldDef &field, const QSqlQuery &query, int column)
{
    if (query.isNull(column))
        return QVariant();
    const QVariant value = query.value(column);
    switch (field.type) {
    case FieldType::Date: {
        const QDate d = QDate::fromString(value.toString(), Qt::ISODate);
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case FieldType::Time: {
        // Times are tried with milliseconds first and without them second, so both "09:05:00.250"
        // and "09:05:00" parse; anything else becomes empty.
        QTime t = QTime::fromString(value.toString(), Qt::ISODateWithMs);
        if (!t.isValid())
            t = QTime::fromString(value.toString(), Qt::ISODate);
        return t.isValid() ? QVariant(t) : QVariant();
    }
    case FieldType::Boolean:
        // Any non-zero integer reads as yes.
        return QVariant(value.toLongLong() != 0);
    case FieldType::Integer:
        // Integer fields come back as int.
        return QVariant(value.toInt());
    case FieldType::Text:
    case FieldType::Memo:
        break;
    }
    return QVariant(value.toString());
}

// Writes the rows visit yields into a new transfer table file.
class TableWriter {
public:
    TableWriter(const QString &path, const TableDef &def) : m_file(path, false), m_def(def)
    {
        // The constructor throws Refused on any failure, so an existing TableWriter always has its
        // table and an open transaction.
        if (!m_file.isOpen())
            throw Refused{QStringLiteral("Could not create the %1.db table: %2").arg(def.name, m_file.error())};
        QSqlDatabase db = m_file.db();
        QStringList columns, marks;
        for (const FieldDef &f : def.fields) {
            columns << quoted(f.name) + QLatin1Char(' ') + columnType(f.type);
            marks << QStringLiteral("?");
        }
        QSqlQuery q(db);
        // Journaling is off and every row goes into one transaction. The file is new and lives in
        // a temporary folder that is removed if the transfer fails.
        if (!q.exec(QStringLiteral("PRAGMA journal_mode=OFF")) ||
            !q.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted(def.name), columns.join(QStringLiteral(", ")))) ||
            !db.transaction())
            throw Refused{QStringLiteral("Could not create the %1.db table: %2").arg(def.name, q.lastError().text())};
        m_insert = std::make_unique<QSqlQuery>(db);
        m_insert->prepare(
            QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(quoted(def.name), marks.join(QLatin1Char(','))));
    }
    void add(const QVariantList &values)
    {
        for (int i = 0; i < m_def.fields.size(); ++i)
            m_insert->bindValue(i, toFile(m_def.fields[i], values.value(i)));
        if (!m_insert->exec())
            throw Refused{
                QStringLiteral("Could not write the %1.db table: %2").arg(m_def.name, m_insert->lastError().text())};
    }
    void finish()
    {
        // The prepared statement is released before the commit, so no statement of this connection
        // is active when it runs.
        m_insert.reset();
        if (!m_file.db().commit())
            throw Refused{
                QStringLiteral("Could not write the %1.db table: %2").arg(m_def.name, m_file.db().lastError().text())};
    }

private:
    TableFile m_file;
    const TableDef &m_def;
    std::unique_ptr<QSqlQuery> m_insert;
};

// A member unpacked from an archive is a transfer table only when it is an
// SQLite database, sound, with the table and its fields in their order.
void checkLayout(const QString &path, const TableDef &def)
{
    const QString cannot = QStringLiteral("Could not open the %1.db table: %2");
    QFile raw(path);
    // The 16-byte header is checked before SQLite opens the file, so a member that is not a
    // database is refused with its own message.
    if (!raw.open(QIODevice::ReadOnly) || raw.read(16) != QByteArray("SQLite format 3\0", 16))
        throw Refused{cannot.arg(def.name, QStringLiteral("it is not a transfer table."))};
    raw.close();
    TableFile file(path, true);
    if (!file.isOpen())
        throw Refused{cannot.arg(def.name, file.error())};
    QSqlQuery q(file.db());
    // quick_check must answer with a single "ok" row; any other answer counts as damage.
    if (!q.exec(QStringLiteral("PRAGMA quick_check")) || !q.next() || q.value(0).toString() != QLatin1String("ok"))
        throw Refused{cannot.arg(def.name, QStringLiteral("it is damaged."))};
    QStringList names, types;
    if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(def.name))))
        throw Refused{cannot.arg(def.name, q.lastError().text())};
    while (q.next()) {
        // The second and third columns of table_info are the name and the declared type. A missing
        // table yields no rows and so fails the comparison below.
        names << q.value(1).toString();
        types << q.value(2).toString().toUpper();
    }
    QStringList wantNames, wantTypes;
    for (const FieldDef &f : def.fields) {
        wantNames << f.name;
        wantTypes << columnType(f.type);
    }
    // Names and types must match in count and in order, so an extra, missing or reordered column
    // refuses the member.
    if (names != wantNames || types != wantTypes)
        throw Refused{cannot.arg(def.name, QStringLiteral("its fields are not those of a transfer table."))};
}

// The precedence is the request's own filter, then the shared instance, then an empty settings
// object. The result is therefore never null.
const FilterSettings *filterOf(const OutRequest &request)
{
    static const FilterSettings none;
    if (request.filter)
        return request.filter;
    if (FilterSettings::instance())
        return FilterSettings::instance();
    return &none;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // Only the file name goes into the message, not the temporary folder's path.
    if (!f.open(QIODevice::ReadOnly))
        throw Refused{QStringLiteral("Could not read %1: %2").arg(QFileInfo(path).fileName(), f.errorString())};
    return f.readAll();
}

// Edit stamps compare by date, then time; an empty one is the oldest.
int compareStamps(const QDate &ad, const QTime &at, const QDate &bd, const QTime &bt)
{
    // An invalid date becomes the smallest qint64 and an invalid time becomes -1, so an empty
    // stamp sorts before any real one. For example, an empty date loses to 2 January whatever the
    // times are.
    const qint64 a = ad.isValid() ? ad.toJulianDay() : std::numeric_limits<qint64>::min();
    const qint64 b = bd.isValid() ? bd.toJulianDay() : std::numeric_limits<qint64>::min();
    if (a != b)
        return a < b ? -1 : 1;
    const int as = at.isValid() ? at.msecsSinceStartOfDay() : -1;
    const int bs = bt.isValid() ? bt.msecsSinceStartOfDay() : -1;
    // When the days are equal, times compare by milliseconds since midnight: 10:00 against 09:30
    // gives 1.
    return as == bs ? 0 : (as < bs ? -1 : 1);
}

// An edit stamp. who is carried only for reports and plays no part in comparisons.
struct Stamp {
    QDate date;
    QTime time;
    QString who;
};

int compareStamps(const Stamp &a, const Stamp &b) { return compareStamps(a.date, a.time, b.date, b.time); }

struct MergeTarget {
    bool todo;
    const TableDef &def;
    QString table, trash, member;
};

class Merger {
public:
    Merger(Store &store, const InRequest &request, const Progress &progress, InResult &result)
        : m_store(store), m_request(request), m_progress(progress), m_result(result)
    {}

    // What the store holds is read once (keys and edit stamps of the target,
    // the keys of the deleted-record table, the log); new records go in with
    // one prepared statement, records held here are changed the usual way
    // (honouring another workstation's lock).
    void merge(const MergeTarget &target, const QString &path)
    {
        const bool dry = m_request.dryRun;
        // Log rows of both targets share one key, told apart by this kind letter.
        const QString kind = target.todo ? QStringLiteral("T") : QStringLiteral("E");
        const QString archiveName = QFileInfo(m_request.archive).fileName();
        const QDateTime now = Clock::now();
        const QList<FieldDef> &fields = target.def.fields;
        // Positions are looked up once and used as indexes into every row. The file rows and the
        // store rows share the field order, because the transfer definitions copy the store's
        // fields.
        const int recnoAt = target.def.fieldIndex(Fields::Events::Recno);
        const int editDateAt = target.def.fieldIndex(Fields::Events::EditDate);
        const int editTimeAt = target.def.fieldIndex(Fields::Events::EditTime);
        const int editWhoAt = target.def.fieldIndex(Fields::Events::EditWho);

        Table table(m_store, target.table);
        table.open();
        QHash<QString, Stamp> here;
        // here maps each Recno in the store to its edit stamp. It is updated as records change, so
        // a later copy in the file compares against the new stamp.
        table.scan(RowCondition(), [&](qint64, const QVariantList &v) {
            here.insert(v[recnoAt].toString(),
                        {v[editDateAt].toDate(), v[editTimeAt].toTime(), v[editWhoAt].toString()});
            return true;
        });
        // A Recno listed in the deleted-record table keeps a received record from coming back
        // after it was deleted here.
        QSet<QString> deleted;
        {
            Table trash(m_store, target.trash);
            trash.open();
            const int at = trash.def().fieldIndex(Fields::Events::Recno);
            trash.scan(RowCondition(), [&](qint64, const QVariantList &v) {
                deleted.insert(v[at].toString());
                return true;
            });
        }
        std::unique_ptr<Table> log;
        QHash<QString, Stamp> logged;
        const TableDef &logDef = logTable();
        // The log table is missing only in a dry run, because transferIn creates it otherwise.
        // Without it nothing is logged, and no record can be reported as changed on both sides.
        if (m_store.tableExists(logDef.name)) {
            log = std::make_unique<Table>(m_store, logDef.name);
            log->open();
            const int k = logDef.fieldIndex(L::Kind), r = logDef.fieldIndex(L::Recno);
            const int d = logDef.fieldIndex(L::EditDate), t = logDef.fieldIndex(L::EditTime);
            log->scan(RowCondition(), [&](qint64, const QVariantList &v) {
                // Only log rows of this target's kind are loaded, keyed by Recno.
                if (v[k].toString() == kind)
                    logged.insert(v[r].toString(), {v[d].toDate(), v[t].toTime(), QString()});
                return true;
            });
        }

        TableFile file(path, true);
        QSqlQuery q(file.db());
        q.setForwardOnly(true);
        QStringList columns;
        for (const FieldDef &f : fields)
            columns << quoted(f.name);
        // Rows are read in rowid order, which is the order the writer inserted them.
        if (!q.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                        .arg(columns.join(QStringLiteral(", ")), quoted(target.def.name))))
            throw Refused{QStringLiteral("Could not open the %1 table: %2").arg(target.member, q.lastError().text())};

        QList<QVariantList> adds;
        QHash<QString, qsizetype> addAt; // Recno -> place in adds
        QList<QVariantList> logAdds;
        QHash<QString, qsizetype> logAddAt;
        // Records the stamp of each record received, whether it went in or was skipped. An
        // unchanged stamp writes nothing. A record not yet logged joins logAdds, where a second
        // copy replaces the pending row. A record already logged is edited in place. A dry run
        // writes nothing.
        auto logReceived = [&](const QString &recno, const QVariantList &values) {
            if (dry || !log)
                return;
            const Stamp received{values[editDateAt].toDate(), values[editTimeAt].toTime(), QString()};
            const auto known = logged.constFind(recno);
            if (known != logged.constEnd() && compareStamps(*known, received) == 0)
                return;
            QVariantList row(logDef.fields.size());
            row[logDef.fieldIndex(L::Kind)] = kind;
            row[logDef.fieldIndex(L::Recno)] = recno;
            row[logDef.fieldIndex(L::EditDate)] = values[editDateAt];
            row[logDef.fieldIndex(L::EditTime)] = values[editTimeAt];
            row[logDef.fieldIndex(L::EditWho)] = values[editWhoAt];
            row[logDef.fieldIndex(L::Archive)] = archiveName;
            row[logDef.fieldIndex(L::XferDate)] = now.date();
            row[logDef.fieldIndex(L::XferTime)] = now.time();
            if (known == logged.constEnd()) {
                const auto pending = logAddAt.constFind(recno);
                if (pending != logAddAt.constEnd()) {
                    logAdds[*pending] = row;
                } else {
                    logAddAt.insert(recno, logAdds.size());
                    logAdds << row;
                }
                return;
            }
            // A log row that cannot be found again is left as it was.
            if (!log->findKey({kind, recno}))
                return;
            log->edit();
            for (int i = 0; i < logDef.fields.size(); ++i)
                log->setValue(logDef.fields[i].name, row[i]);
            log->post();
            // Updating logged keeps a later copy in this file from writing the same stamp again.
            logged.insert(recno, received);
        };

        int count = 0;
        while (q.next()) {
            // Progress is reported every tenth record. A false answer cancels the whole transfer,
            // including the target not yet merged.
            if (++count % 10 == 0 && m_progress && !m_progress(QStringLiteral("Events %1").arg(count)))
                throw Cancelled{};
            QVariantList values;
            values.reserve(fields.size());
            for (int i = 0; i < fields.size(); ++i)
                values << fromFile(fields[i], q, i);
            Line line = lineOf(target, values);
            const QString recno = line.recno;
            const Stamp there{values[editDateAt].toDate(), values[editTimeAt].toTime(), values[editWhoAt].toString()};
            // A record without a key cannot be matched, so it is reported with a reason and left
            // out.
            if (recno.isEmpty()) {
                line.reason = QStringLiteral("The record has no key.");
                m_result.notTransferred << line;
                continue;
            }
            // A Recno already queued for adding means the file holds the record twice. Only the
            // pending row is compared here, not the store.
            const auto pending = addAt.constFind(recno);
            if (pending != addAt.constEnd()) {
                // The same record twice in one transfer: the newer copy goes in.
                const QVariantList &first = adds[*pending];
                // Ties keep the first copy, because equal stamps count as skipped.
                if (compareStamps({first[editDateAt].toDate(), first[editTimeAt].toTime(), QString()}, there) >= 0) {
                    m_result.skipped << line;
                } else {
                    adds[*pending] = values;
                    m_result.updated << line;
                    logReceived(recno, values);
                }
                continue;
            }
            const auto held = here.constFind(recno);
            if (held == here.constEnd()) {
                // A record absent from the table but listed in the trash was deleted on this side.
                // It is skipped and flagged for the summary.
                if (deleted.contains(recno)) {
                    line.deletedHere = true;
                    m_result.skipped << line;
                    continue;
                }
                addAt.insert(recno, adds.size());
                adds << values;
                m_result.added << line;
                logReceived(recno, values);
                continue;
            }
            // The date restriction applies only to records already held. New records are added
            // whatever their edit date, and held records outside the range appear in no list.
            if (m_request.restrictDates && (there.date < m_request.from || there.date > m_request.to))
                continue;
            const auto last = logged.constFind(recno);
            // A record changed on both sides is one whose last logged stamp differs from both the
            // local stamp and the received one. For example, logged 1 May, here 3 May, there 4
            // May. It is only reported; the newer stamp still wins below.
            if (last != logged.constEnd() && compareStamps(*held, *last) != 0 && compareStamps(there, *last) != 0) {
                Line both = line;
                both.hereEditDate = held->date;
                both.hereEditTime = held->time;
                both.hereEditWho = held->who;
                both.thereEditDate = there.date;
                both.thereEditTime = there.time;
                both.thereEditWho = there.who;
                m_result.changedOnBoth << both;
            }
            // The local copy wins ties and newer stamps. The received stamp is still logged, so it
            // counts as seen.
            if (compareStamps(*held, there) >= 0) {
                m_result.skipped << line;
                logReceived(recno, values);
                continue;
            }
            if (!dry) {
                try {
                    // The table was read at the start, so a record deleted since then by another
                    // workstation is reported as not transferred instead of failing the merge.
                    if (!table.findKey({recno}))
                        throw EngineError(EngineErrorCode::NotFound,
                                          QStringLiteral("The record was deleted meanwhile."));
                    table.edit();
                    for (int i = 0; i < fields.size(); ++i)
                        table.setValue(table.def().fields[i].name, values[i]);
                    table.post();
                } catch (const EngineError &e) {
                    // A failed edit or post is cancelled so that the table can take the next
                    // record. The engine's message becomes the reason.
                    if (table.state() == Table::State::Edit || table.state() == Table::State::Insert)
                        table.cancel();
                    line.reason = e.message();
                    m_result.notTransferred << line;
                    continue;
                }
            }
            // Updating here, even in a dry run, lets a later copy of the same record compare
            // against what was just accepted.
            here.insert(recno, there);
            m_result.updated << line;
            logReceived(recno, values);
        }
        // A dry run ends here with every list filled but nothing added to the store.
        if (dry)
            return;
        auto insertAll = [&](const QString &tableName, const QList<QVariantList> &rows) {
            // insertRows pulls rows through the callback until it answers false. next walks the
            // list once.
            qsizetype next = 0;
            if (!rows.isEmpty())
                m_store.insertRows(tableName, [&](QVariantList &row) {
                    if (next >= rows.size())
                        return false;
                    row = rows[next++];
                    return true;
                });
        };
        insertAll(target.table, adds);
        // New log rows go in after the new records.
        if (log)
            insertAll(logDef.name, logAdds);
    }

private:
    static Line lineOf(const MergeTarget &target, const QVariantList &values)
    {
        Line line;
        line.todo = target.todo;
        line.recno = values[target.def.fieldIndex(Fields::Events::Recno)].toString();
        line.subject = values[target.def.fieldIndex(Fields::Events::Subject)].toString();
        if (!target.todo) {
            line.date = values[target.def.fieldIndex(Fields::Events::Date)].toDate();
            line.time = values[target.def.fieldIndex(Fields::Events::Time)].toTime();
        }
        return line;
    }

    Store &m_store;
    const InRequest &m_request;
    const Progress &m_progress;
    InResult &m_result;
};

QString longTimeText(const QTime &time)
{
    if (!time.isValid())
        return QString();
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    // The 't' (time zone) letters are removed from the locale's long format, and the trim drops
    // the space left behind. For example, "HH:mm:ss t" becomes "HH:mm:ss".
    format.remove(QLatin1Char('t'));
    return QLocale::system().toString(time, format.trimmed());
}

QString stampText(const QDate &date, const QTime &time, const QString &who)
{
    QString text = shortDateText(date) + QLatin1Char(' ') + longTimeText(time);
    if (!who.isEmpty())
        text += QStringLiteral(" by ") + who;
    // Trimming drops the space left by an empty date or time.
    return text.trimmed();
}

} // namespace

const TableDef &taskTable()
{
    // Built once on first use. The transfer tables copy the fields of the store tables under names
    // of their own.
    static const TableDef def = copyOf(TableNames::Events, QStringLiteral("xfertask"));
    return def;
}

const TableDef &todoTable()
{
    static const TableDef def = copyOf(TableNames::Todos, QStringLiteral("xfertodo"));
    return def;
}

const TableDef &logTable()
{
    // The primary key is Kind plus Recno, which is what Merger's findKey({kind, recno}) looks up.
    static const TableDef def{QStringLiteral("taskxlog"),
                              {{L::Kind, FieldType::Text, 1},
                               {L::Recno, FieldType::Text, 48},
                               {L::EditDate, FieldType::Date, 0},
                               {L::EditTime, FieldType::Time, 0},
                               {L::EditWho, FieldType::Text, 3},
                               {L::Archive, FieldType::Text, 255},
                               {L::XferDate, FieldType::Date, 0},
                               {L::XferTime, FieldType::Time, 0}},
                              {{QString(), {L::Kind, L::Recno}, true}}};
    return def;
}

OutResult transferOut(Store &store, const OutRequest &request, const Progress &progress)
{
    OutResult result;
    result.archivePath = TransferArchive::archivePath(request.folder, request.userId);
    // The date order is checked only when both ends are set. An unset end goes to setRange as an
    // empty value.
    if (request.from.isValid() && request.to.isValid() && request.from > request.to) {
        result.error = QStringLiteral("The ending date must be later than the starting date!");
        return result;
    }
    // The temporary folder and both table files are removed when work goes out of scope, after the
    // archive has been written.
    QTemporaryDir work;
    if (!work.isValid()) {
        result.error = QStringLiteral("No temporary folder for the transfer tables: %1").arg(work.errorString());
        return result;
    }
    const QString taskPath = work.filePath(TransferArchive::TaskMember);
    const QString todoPath = work.filePath(TransferArchive::TodoMember);
    const FilterSettings *filter = filterOf(request);
    int count = 0;
    // Reports every tenth record as, for example, "Tasks : 20" and throws Cancelled when the
    // callback answers false.
    auto tick = [&](const QString &what) {
        if (++count % 10 == 0 && progress && !progress(what + QString::number(count)))
            throw Cancelled{};
    };
    try {
        {
            TableWriter writer(taskPath, taskTable());
            Table events(store, TableNames::Events);
            // The date-time index is what lets setRange select events by date.
            events.setIndexName(IndexNames::DateTime);
            events.open();
            events.setRange(request.from.isValid() ? QVariant(request.from) : QVariant(),
                            request.to.isValid() ? QVariant(request.to) : QVariant());
            installFilter(events, filter);
            for (events.first(); !events.eof(); events.next()) {
                tick(QStringLiteral("Tasks : "));
                writer.add(events.rowValues());
                ++result.tasks;
            }
            writer.finish();
        }
        {
            TableWriter writer(todoPath, todoTable());
            Table todos(store, TableNames::Todos);
            todos.open();
            if (!request.todoOrder.isEmpty())
                todos.setOrderBy(request.todoOrder);
            installFilter(todos, filter);
            for (todos.first(); !todos.eof(); todos.next()) {
                tick(QStringLiteral("To-dos : "));
                writer.add(todos.rowValues());
                ++result.todos;
            }
            writer.finish();
        }
        if (progress && !progress(QStringLiteral("Zipping ... ")))
            throw Cancelled{};
        QString error;
        if (!TransferArchive::write(result.archivePath, readAll(taskPath), readAll(todoPath), &error))
            throw Refused{error};
    } catch (const Cancelled &) {
        result.cancelled = true;
        // A cancelled export reports no counts.
        result.tasks = result.todos = 0;
        return result;
    } catch (const Refused &r) {
        result.error = r.text;
        return result;
    } catch (const EngineError &e) {
        result.error = e.message();
        return result;
    }
    // The final message is informational only, and its answer is ignored.
    if (progress)
        progress(QStringLiteral("Done ... ") + result.archivePath);
    result.ok = true;
    return result;
}

InResult transferIn(Store &store, const InRequest &request, const Progress &progress)
{
    InResult result;
    // Unlike transferOut, equal dates are allowed here, and the check runs only when the
    // restriction is on.
    if (request.restrictDates && request.from > request.to) {
        result.error = QStringLiteral("The ending date must be later than or equal to the starting date!");
        return result;
    }
    QTemporaryDir work;
    if (!work.isValid()) {
        result.error = QStringLiteral("No temporary folder for the transfer tables: %1").arg(work.errorString());
        return result;
    }
    QString error;
    // A cap of zero or less takes the archive's default limit on member size.
    const qint64 cap = request.memberCap > 0 ? request.memberCap : TransferArchive::kDefaultMemberCap;
    if (!TransferArchive::read(request.archive, work.path(), &error, cap)) {
        result.refused = true;
        result.error = error;
        return result;
    }
    const QString taskPath = work.filePath(TransferArchive::TaskMember);
    const QString todoPath = work.filePath(TransferArchive::TodoMember);
    const MergeTarget tasks{false, taskTable(), TableNames::Events, TableNames::TrashEvents,
                            TransferArchive::TaskMember};
    const MergeTarget todos{true, todoTable(), TableNames::Todos, TableNames::TrashTodos, TransferArchive::TodoMember};
    // The lists are cleared before each run and after every failure, so a failed or cancelled
    // import reports no record lists.
    auto clearLists = [&] {
        result.added.clear();
        result.updated.clear();
        result.skipped.clear();
        result.notTransferred.clear();
        result.changedOnBoth.clear();
    };
    try {
        checkLayout(taskPath, taskTable());
        checkLayout(todoPath, todoTable());
        // The log table is created before the merge and outside the write. A dry run never creates
        // it.
        if (!request.dryRun && !store.tableExists(logTable().name))
            store.createTable(logTable());
        Merger merger(store, request, progress, result);
        auto run = [&] {
            clearLists();
            merger.merge(tasks, taskPath);
            merger.merge(todos, todoPath);
        };
        // A dry run reads and compares without store.write. Otherwise both targets merge inside a
        // single store.write call.
        if (request.dryRun)
            run();
        else
            store.write(run);
    } catch (const Cancelled &) {
        clearLists();
        result.cancelled = true;
        return result;
    } catch (const Refused &r) {
        clearLists();
        result.refused = true;
        result.error = r.text;
        return result;
    } catch (const EngineError &e) {
        clearLists();
        result.error = e.message();
        return result;
    }
    if (progress)
        progress(QStringLiteral("Done .. click Summary for results"));
    result.ok = true;
    return result;
}

QString lineText(const Line &line)
{
    // Subjects are cut to 50 characters, and to-dos show no date or time.
    const QString subject = line.subject.left(50);
    QString text = line.todo ? QStringLiteral("   To-do : ") + subject
                             : QStringLiteral("   ") + shortDateText(line.date) + QLatin1Char(' ') +
                                   longTimeText(line.time) + QLatin1Char(' ') + subject;
    if (line.deletedHere)
        text += QStringLiteral(" (skipped since deleted)");
    return text;
}

QString summaryText(const InResult &result)
{
    QStringList out;
    auto section = [&](const QString &heading, const QList<Line> &lines, bool gap) {
        if (gap)
            out << QString();
        out << heading;
        for (const Line &line : lines)
            out << lineText(line);
    };
    section(QStringLiteral("Events added ============="), result.added, false);
    section(QStringLiteral("Events updated since changes were made ==========="), result.updated, true);
    section(QStringLiteral("Events skipped since no changes were made ==========="), result.skipped, true);
    // The first three sections always appear, even when they are empty. The last two appear only
    // when they have lines.
    if (!result.notTransferred.isEmpty()) {
        out << QString() << QStringLiteral("Not transferred ===========");
        for (const Line &line : result.notTransferred)
            out << lineText(line) + QStringLiteral(" : ") + line.reason;
    }
    if (!result.changedOnBoth.isEmpty()) {
        out << QString() << QStringLiteral("Changed on both computers (the newer one was kept) ===========");
        for (const Line &line : result.changedOnBoth)
            out << lineText(line) + QStringLiteral(" : here ") +
                       stampText(line.hereEditDate, line.hereEditTime, line.hereEditWho) + QStringLiteral(", there ") +
                       stampText(line.thereEditDate, line.thereEditTime, line.thereEditWho);
    }
    // The text always ends with a newline.
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace dv::Transfer
