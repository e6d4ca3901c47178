/*
 * Drives the iCalendar export and import against real stores. An export is read back through the
 * importer, and hand-written or CRLF-converted files exercise time zones, series, escaping and
 * broken input. Each test then checks what applyIcsImport leaves in the Events and Categories
 * tables. Import runs in two steps: planIcsImport lists each event and to-do as an item of a kind
 * such as Add, Update, Exists, Deleted or Unsupported, and applyIcsImport writes that plan, so
 * most tests inspect the plan before applying it. Every test pins the clock and the current user
 * through FixedWorld, and the expected local times and edit stamps depend on both.
 */
#include "core/datastore/Table.h"
#include "core/editing/TaskTexts.h"
#include "core/exchange/IcsExchange.h"
#include "core/filters/FilterSettings.h"
#include "core/records/DataModule.h"
#include "core/records/Tables.h"
#include "support/FixedWorld.h"
#include "support/TestRows.h"
#include "support/TestStores.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtTest>

using namespace dv;
namespace F = Fields::Events;

namespace {

// The fixed "now" handed to FixedWorld; roundTrip expects imported tasks' EditDate to equal its
// date, so imported edits are stamped from this clock rather than from the file.
const QDateTime kNow(QDate(2026, 3, 12), QTime(14, 0));

// A file shaped like those of the common calendar programs: a time zone of
// its own with daylight saving (named so that only the file defines it),
// an all-day event, a weekly series in a zone the system knows with one
// date left out and one moved, an alarm, a UTC time, an event without a
// start and a to-do.
const char *const kFixture = R"(BEGIN:VCALENDAR
PRODID:-//Google Inc//Google Calendar 70.9054//EN
VERSION:2.0
CALSCALE:GREGORIAN
BEGIN:VTIMEZONE
TZID:Office Eastern
BEGIN:DAYLIGHT
TZOFFSETFROM:-0500
TZOFFSETTO:-0400
TZNAME:EDT
DTSTART:19700308T020000
RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU
END:DAYLIGHT
BEGIN:STANDARD
TZOFFSETFROM:-0400
TZOFFSETTO:-0500
TZNAME:EST
DTSTART:19701101T020000
RRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU
END:STANDARD
END:VTIMEZONE
BEGIN:VEVENT
UID:meeting-1@example.com
DTSTAMP:20260301T000000Z
DTSTART;TZID=Office Eastern:20260310T090000
DTEND;TZID=Office Eastern:20260310T103000
SUMMARY:Planning\, phase 2
DESCRIPTION:Agenda:\n1. Budget\; costs\n2. Staff
CATEGORIES:Work,Travel
CLASS:PRIVATE
PRIORITY:1
BEGIN:VALARM
ACTION:DISPLAY
DESCRIPTION:Reminder
TRIGGER:-PT30M
END:VALARM
END:VEVENT
BEGIN:VEVENT
UID:holiday-2@example.com
DTSTAMP:20260301T000000Z
DTSTART;VALUE=DATE:20260401
DTEND;VALUE=DATE:20260402
SUMMARY:Office closed
END:VEVENT
BEGIN:VEVENT
UID:weekly-3@example.com
DTSTAMP:20260301T000000Z
DTSTART;TZID=America/New_York:20260302T090000
DTEND;TZID=America/New_York:20260302T093000
RRULE:FREQ=WEEKLY;COUNT=5
EXDATE;TZID=America/New_York:20260316T090000
SUMMARY:Stand-up
END:VEVENT
BEGIN:VEVENT
UID:weekly-3@example.com
DTSTAMP:20260301T000000Z
RECURRENCE-ID;TZID=America/New_York:20260323T090000
DTSTART;TZID=America/New_York:20260323T100000
DTEND;TZID=America/New_York:20260323T103000
SUMMARY:Stand-up (moved)
END:VEVENT
BEGIN:VEVENT
UID:utc-4@example.com
DTSTAMP:20260301T000000Z
DTSTART:20260115T120000Z
DURATION:PT45M
SUMMARY:Call with Tokyo
END:VEVENT
BEGIN:VEVENT
UID:nostart-5@example.com
DTSTAMP:20260301T000000Z
SUMMARY:Sometime
END:VEVENT
BEGIN:VTODO
UID:todo-6@example.com
DTSTAMP:20260301T000000Z
SUMMARY:Buy paper
END:VTODO
END:VCALENDAR
)";

// The fixture is written with bare LF line ends while iCalendar lines end in CRLF, so tests that
// feed kFixture convert every LF, e.g. the 16-byte "BEGIN:VCALENDAR\n" becomes 17 bytes ending in
// "\r\n".
QByteArray crlf(const char *text) { return QByteArray(text).replace("\n", "\r\n"); }

// Wraps raw bytes in a read-only in-memory QBuffer so planIcsImport can be fed without writing a
// file; the returned plan is used after the buffer is gone.
IcsImportPlan planOf(DataModule &dm, const QByteArray &bytes, QDate from = {}, QDate to = {})
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return planIcsImport(dm, buffer, from, to);
}

// Returns the first item in file order with this subject and, when date is valid, also this start
// date. The pointer points into plan.items, so the plan must outlive it. nullptr means no match,
// which callers check with QVERIFY before dereferencing.
const IcsImportItem *itemWithSubject(const IcsImportPlan &plan, const QString &subject, const QDate &date = {})
{
    for (const IcsImportItem &it : plan.items)
        if (it.subject == subject && (!date.isValid() || it.start.date() == date))
            return &it;
    return nullptr;
}

// The fields a round trip keeps, as comparable text.
QStringList exchangedFields(const RecordView &r)
{
    QStringList s;
    // Who and EditDate/EditTime are left out because import restamps them with the importing user
    // and the current clock. The description goes through TaskTexts::plainNotes so HTML stored
    // here compares equal to the plain text read back. Alarm and done details count only when
    // their flag is set.
    s << r.asString(F::Recno) << r.asString(F::Subject) << TaskTexts::plainNotes(r.asString(F::Description))
      << r.asDate(F::Date).toString(Qt::ISODate) << r.asTime(F::Time).toString(Qt::ISODate)
      << QString::number(r.asInteger(F::Duration)) << r.asString(F::Category)
      << (r.asBoolean(F::Private) ? "private" : "public") << r.asString(F::Priority)
      << (r.asBoolean(F::Alarm)
              ? QStringLiteral("alarm %1d %2m at %3 %4")
                    .arg(r.asInteger(F::AlarmLeadDay))
                    .arg(r.asInteger(F::AlarmLeadMin))
                    .arg(r.asDate(F::AlarmDate).toString(Qt::ISODate), r.asTime(F::AlarmTime).toString(Qt::ISODate))
              : QStringLiteral("no alarm"))
      << (r.asBoolean(F::Done)
              ? QStringLiteral("done %1 %2")
                    .arg(r.asDate(F::DoneDate).toString(Qt::ISODate), r.asTime(F::DoneTime).toString(Qt::ISODate))
              : QStringLiteral("open"))
      << r.asDate(F::AddDate).toString(Qt::ISODate) + u' ' + r.asTime(F::AddTime).toString(Qt::ISODate)
      << r.asString(F::MasterRecno);
    return s;
}

QMap<QString, QStringList> allTasks(Store &store)
{
    // Keyed by Recno; QMap keeps keys sorted, so two stores compare equal whatever order their
    // rows were inserted in.
    QMap<QString, QStringList> tasks;
    Table t(store, TableNames::Events);
    t.open();
    for (t.first(); !t.eof(); t.next())
        tasks.insert(t.asString(F::Recno), exchangedFields(t));
    return tasks;
}

int taskCount(Store &store)
{
    // Counts the Events rows, which proves that a refused or cancelled import wrote nothing.
    Table t(store, TableNames::Events);
    t.open();
    return t.recordCount();
}

} // namespace

// Each slot builds its own store, mostly SQLite. roundTrip and presentAndDeleted run once per
// engine row from test::addEngineRows or test::engines, each row gated by DV_REQUIRE_ENGINE.
class TestIcsExchange : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Export of a small store and import into an empty one give the same
    // tasks; another user's private task is not exported.
    void roundTrip_data() { test::addEngineRows(); }
    void roundTrip()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        // AB is the user who both exports and imports; the exported set depends on this because
        // the other user's private task is left out.
        test::FixedWorld world(kNow, QStringLiteral("AB"));
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("calendar.ics"));
        QMap<QString, QStringList> exported;
        {
            // The source store lives only in this inner scope, so it is gone before the file is
            // read and imported into a separate, empty store.
            test::TestStore ts(engine);
            // Fields shared by every row: each belongs to AB and carries fixed add and edit
            // stamps, so AddDate/AddTime must survive the round trip while the edit stamps are
            // replaced.
            const auto common = [](const char *recno, const QDate &date) {
                return test::Fields{{F::Recno, recno},
                                    {F::Date, date},
                                    {F::Who, "AB;"},
                                    {F::AddDate, QDate(2026, 2, 1)},
                                    {F::AddTime, QTime(8, 15, 0)},
                                    {F::EditDate, QDate(2026, 2, 2)},
                                    {F::EditTime, QTime(9, 0, 0)}};
            };
            // The subject holds the three characters iCalendar text must escape (comma, semicolon,
            // backslash), and the HTML description holds non-ASCII text, so both escaping and
            // UTF-8 are exercised out and back.
            test::Fields timed = common("260201100000000001", QDate(2026, 3, 20));
            timed << qMakePair(F::Time, QVariant(QTime(9, 30))) << qMakePair(F::Duration, QVariant(90))
                  << qMakePair(F::Subject, QVariant("Budget, Q1; review \\ plan"))
                  << qMakePair(F::Description,
                               QVariant("<html><body><p>Line one, with comma; and semicolon</p><p>Привет 世界</p>"
                                        "</body></html>"))
                  << qMakePair(F::Category, QVariant("Work")) << qMakePair(F::Private, QVariant(true))
                  << qMakePair(F::Priority, QVariant("2 - High")) << qMakePair(F::Alarm, QVariant(true))
                  << qMakePair(F::AlarmLeadDay, QVariant(1)) << qMakePair(F::AlarmLeadMin, QVariant(15))
                  << qMakePair(F::AlarmDate, QVariant(QDate(2026, 3, 19)))
                  << qMakePair(F::AlarmTime, QVariant(QTime(9, 15)));
            // No Time and a Duration of 0 make this an all-day task; it is also done, so
            // DoneDate/DoneTime must round trip.
            test::Fields allDay = common("260201100000000002", QDate(2026, 7, 1));
            allDay << qMakePair(F::Subject, QVariant("Summer party")) << qMakePair(F::Duration, QVariant(0))
                   << qMakePair(F::Done, QVariant(true)) << qMakePair(F::DoneDate, QVariant(QDate(2026, 7, 2)))
                   << qMakePair(F::DoneTime, QVariant(QTime(10, 0)));
            // This row and the next share a MasterRecno that is this row's own Recno, forming a
            // series whose link must survive the round trip.
            test::Fields master = common("260201100000000003", QDate(2026, 10, 26));
            master << qMakePair(F::Time, QVariant(QTime(8, 0))) << qMakePair(F::Duration, QVariant(30))
                   << qMakePair(F::Subject, QVariant("Weekly report")) << qMakePair(F::Priority, QVariant("5 - None"))
                   << qMakePair(F::MasterRecno, QVariant("260201100000000003"));
            test::Fields copy = common("260201100000000004", QDate(2026, 11, 2));
            copy << qMakePair(F::Time, QVariant(QTime(8, 0))) << qMakePair(F::Duration, QVariant(30))
                 << qMakePair(F::Subject, QVariant("Weekly report")) << qMakePair(F::Priority, QVariant("5 - None"))
                 << qMakePair(F::MasterRecno, QVariant("260201100000000003"));
            // Private and owned by ZZ, so it is not exported for AB.
            test::Fields hidden = common("260201100000000005", QDate(2026, 3, 21));
            hidden << qMakePair(F::Time, QVariant(QTime(12, 0))) << qMakePair(F::Subject, QVariant("Not for AB"))
                   << qMakePair(F::Who, QVariant("ZZ;")) << qMakePair(F::Private, QVariant(true));
            // Dated beyond request.to, so it is not exported either.
            test::Fields outside = common("260201100000000006", QDate(2027, 1, 5));
            outside << qMakePair(F::Subject, QVariant("Next year"));
            test::insertRows(ts.store(), TableNames::Events, {timed, allDay, master, copy, hidden, outside});
            // The snapshot taken before export, minus the two rows that must not leave, is what
            // the empty store must hold after import.
            exported = allTasks(ts.store());
            exported.remove(QStringLiteral("260201100000000005"));
            exported.remove(QStringLiteral("260201100000000006"));

            DataModule dm(ts.store());
            IcsExportRequest request;
            request.from = QDate(2026, 1, 1);
            request.to = QDate(2026, 12, 31);
            request.userId = QStringLiteral("AB");
            // With the filter off, only the dates and the user decide: six rows minus the hidden
            // one and the out-of-range one gives written == 4.
            request.throughFilter = false;
            const IcsExportResult r = exportIcsFile(dm, request, file);
            QVERIFY2(r.ok, qPrintable(r.error));
            QCOMPARE(r.written, 4);
        }
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.startsWith("BEGIN:VCALENDAR\r\n"));
        QVERIFY(bytes.endsWith("\r\nEND:VCALENDAR\r\n"));
        // Equal counts mean no line ends in a bare LF, so every line break is CRLF.
        QCOMPARE(bytes.count("\r\n"), bytes.count('\n'));
        QVERIFY(!bytes.contains("Not for AB"));

        test::TestStore empty(engine);
        DataModule dm(empty.store());
        const IcsImportPlan plan = planIcsImport(dm, file, QDate(), QDate());
        QVERIFY2(plan.ok(), qPrintable(plan.error));
        // The target store is empty, so all four written tasks must be planned as new.
        QCOMPARE(plan.count(IcsImportItem::Add), 4);
        const IcsImportResult r = applyIcsImport(dm, plan);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.added, 4);
        QCOMPARE(allTasks(empty.store()), exported);
        // Imported tasks are the importing user's, stamped by the rules.
        Table t(empty.store(), TableNames::Events);
        t.open();
        QVERIFY(t.findKey({QStringLiteral("260201100000000001")}));
        QCOMPARE(t.asString(F::Who), QStringLiteral("AB;"));
        // EditDate becomes the fixed clock's date instead of the stored edit date, which is why
        // exchangedFields leaves the edit stamps out.
        QCOMPARE(t.asDate(F::EditDate), kNow.date());

        // The same file again: every task is already here.
        const IcsImportPlan again = planIcsImport(dm, file, QDate(), QDate());
        // Recnos travel as UIDs and come back as keys, so a second plan finds all four already
        // stored and lists none as Add.
        QCOMPARE(again.count(IcsImportItem::Exists), 4);
    }

    // What is exported: the program's filter when asked, the one task when
    // asked, the dates.
    void exportSelection_data()
    {
        QTest::addColumn<bool>("throughFilter");
        QTest::addColumn<QString>("onlyKey");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("uids");
        // The subject filter matches B1 and B2 but not the Lunch task.
        QTest::newRow("through the filter") << true << QString() << QDate() << QStringList{"B1", "B2"};
        // Expected UIDs are in date order, the order the export writes them and the plan reads
        // them back.
        QTest::newRow("without the filter") << false << QString() << QDate() << QStringList{"B1", "L1", "B2"};
        QTest::newRow("one task") << false << "L1" << QDate() << QStringList{"L1"};
        // to is inclusive: the task on that day is kept, and B2 on the next day is not.
        QTest::newRow("up to a date") << false << QString() << QDate(2026, 3, 10) << QStringList{"B1", "L1"};
    }
    void exportSelection()
    {
        QFETCH(bool, throughFilter);
        QFETCH(QString, onlyKey);
        QFETCH(QDate, to);
        QFETCH(QStringList, uids);
        test::FixedWorld world(kNow, QStringLiteral("AB"));
        test::TestStore ts(QStringLiteral("sqlite"));
        test::insertRows(ts.store(), TableNames::Events,
                         {{{F::Recno, "B1"}, {F::Date, QDate(2026, 3, 9)}, {F::Subject, "Budget"}},
                          {{F::Recno, "L1"}, {F::Date, QDate(2026, 3, 10)}, {F::Subject, "Lunch"}},
                          {{F::Recno, "B2"}, {F::Date, QDate(2026, 3, 11)}, {F::Subject, "Budget again"}}});
        FilterSettings filter;
        filter.subjectFilter = true;
        filter.subjectText = QStringLiteral("Budget");
        // FilterSettings is a process-wide instance; the scope guard resets it to null on every
        // exit path, including a failed QCOMPARE, so later tests never export through this filter.
        FilterSettings::setInstance(&filter);
        const auto noFilter = qScopeGuard([] { FilterSettings::setInstance(nullptr); });
        DataModule dm(ts.store());
        IcsExportRequest request;
        request.throughFilter = throughFilter;
        request.to = to;
        if (!onlyKey.isEmpty())
            request.taskKey = QVariantList{onlyKey};
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("out.ics"));
        const IcsExportResult r = exportIcsFile(dm, request, file);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.written, int(uids.size()));
        // Reading the file back through the importer yields the exported UIDs in file order; they
        // equal the Recnos given above.
        const IcsImportPlan plan = planIcsImport(dm, file, QDate(), QDate());
        QStringList read;
        for (const IcsImportItem &it : plan.items)
            read << it.uid;
        QCOMPARE(read, uids);
    }

    void commonProgramsFile()
    {
        test::FixedWorld world(kNow, QStringLiteral("AB"));
        test::TestStore ts(QStringLiteral("sqlite"));
        DataModule dm(ts.store());
        // The whole year is chosen so that every occurrence of the five-week series falls inside
        // the range.
        const IcsImportPlan plan = planOf(dm, crlf(kFixture), QDate(2026, 1, 1), QDate(2026, 12, 31));
        QVERIFY2(plan.ok(), qPrintable(plan.error));

        // 09:00 in the file's zone, summer time there since 8 March (UTC-4),
        // is 13:00 UTC, 14:00 here (winter time until 29 March).
        const IcsImportItem *meeting = itemWithSubject(plan, QStringLiteral("Planning, phase 2"));
        QVERIFY(meeting);
        QCOMPARE(meeting->kind, IcsImportItem::Add);
        // The zone name is unknown to the system, so this time only comes out right if the file's
        // own VTIMEZONE rules are applied; 09:00 to 10:30 gives the 90 minutes below.
        QCOMPARE(meeting->start, QDateTime(QDate(2026, 3, 10), QTime(14, 0)));
        QCOMPARE(meeting->minutes, 90);
        // The file's \n, \; and \, escapes are undone: the description has real line breaks and a
        // bare semicolon.
        QCOMPARE(meeting->fields.value(F::Description).toString(),
                 QStringLiteral("Agenda:\n1. Budget; costs\n2. Staff"));
        // CATEGORIES lists two values; only the first becomes the task's category.
        QCOMPARE(meeting->fields.value(F::Category).toString(), QStringLiteral("Work"));
        QCOMPARE(meeting->fields.value(F::Private).toBool(), true);
        QCOMPARE(meeting->fields.value(F::Priority).toString(), QStringLiteral("1 - Urgent"));
        QCOMPARE(meeting->fields.value(F::Alarm).toBool(), true);
        // TRIGGER:-PT30M becomes a lead of 30 minutes before the start.
        QCOMPARE(meeting->fields.value(F::AlarmLeadMin).toInt(), 30);

        const IcsImportItem *closed = itemWithSubject(plan, QStringLiteral("Office closed"));
        QVERIFY(closed);
        // A VALUE=DATE start carries no time; DTEND on the following day is the exclusive end of a
        // one-day event, so minutes is 0, not 1440.
        QVERIFY(closed->allDay);
        QVERIFY(closed->fields.value(F::Time).isNull());
        QCOMPARE(closed->fields.value(F::Date).toDate(), QDate(2026, 4, 1));
        QCOMPARE(closed->minutes, 0);

        const IcsImportItem *call = itemWithSubject(plan, QStringLiteral("Call with Tokyo"));
        QVERIFY(call);
        // 12:00Z becomes 13:00 local, and DURATION:PT45M gives the length when there is no DTEND.
        QCOMPARE(call->start, QDateTime(QDate(2026, 1, 15), QTime(13, 0)));
        QCOMPARE(call->minutes, 45);

        // The weekly series: 16 March left out, 23 March moved to 10:00 New
        // York time; New York changes its clocks on 8 March, this zone on
        // 29 March.
        QList<QDateTime> starts;
        QSet<QString> masters;
        for (const IcsImportItem &it : plan.items) {
            if (it.uid == QLatin1String("weekly-3@example.com")) {
                starts << it.start;
                masters << it.masterRecno;
            }
        }
        // Plan order is not asserted, so the starts are sorted. In the first week New York is
        // still on UTC-5: 09:00 there is 14:00 UTC, 15:00 local. The second week is on UTC-4:
        // 13:00 UTC, 14:00 local. The moved one at 10:00 UTC-4 is 14:00 UTC, 15:00 local. The last
        // at 09:00 UTC-4 is 13:00 UTC, 15:00 local once local summer time has begun.
        std::sort(starts.begin(), starts.end());
        QCOMPARE(starts, (QList<QDateTime>{QDateTime(QDate(2026, 3, 2), QTime(15, 0)),
                                           QDateTime(QDate(2026, 3, 9), QTime(14, 0)),
                                           QDateTime(QDate(2026, 3, 23), QTime(15, 0)),
                                           QDateTime(QDate(2026, 3, 30), QTime(15, 0))}));
        // COUNT=5 minus the EXDATE leaves four occurrences; the RECURRENCE-ID replaces one of them
        // rather than adding a fifth, and all share one master key.
        QCOMPARE(masters.size(), 1);
        QVERIFY(itemWithSubject(plan, QStringLiteral("Stand-up (moved)")));

        const IcsImportItem *noStart = itemWithSubject(plan, QStringLiteral("Sometime"));
        QVERIFY(noStart);
        // An event without DTSTART stays in the plan as Unsupported with a reason instead of being
        // dropped; the to-do below is Unsupported too.
        QCOMPARE(noStart->kind, IcsImportItem::Unsupported);
        QCOMPARE(noStart->reason, QStringLiteral("no start"));
        const IcsImportItem *todo = itemWithSubject(plan, QStringLiteral("Buy paper"));
        QVERIFY(todo);
        QCOMPARE(todo->kind, IcsImportItem::Unsupported);

        // A category that exists before the import, with no AddWho, so the list shows which entry
        // the import added.
        test::insertRow(ts.store(), TableNames::Categories, {{Fields::Categories::Category, "Home"}});
        const IcsImportResult r = applyIcsImport(dm, plan);
        QVERIFY2(r.ok, qPrintable(r.error));
        // 7 = the meeting, the closed day, the Tokyo call and the four series occurrences; the two
        // Unsupported items are counted as skipped.
        QCOMPARE(r.added, 7);
        QCOMPARE(r.skipped, 2);
        // The file's category joins the office's list.
        QStringList categories;
        Table c(ts.store(), TableNames::Categories);
        c.open();
        for (c.first(); !c.eof(); c.next())
            categories << c.asString(Fields::Categories::Category) + u' ' + c.asString(Fields::Categories::AddWho);
        // Home keeps its empty AddWho, hence the trailing space; Work is added and stamped with
        // the importing user, and the second value, Travel, is not added.
        QCOMPARE(categories, (QStringList{"Home ", "Work AB"}));
        // The series is linked as the program's own: the first occurrence is
        // its own master, the others carry its key.
        const QString master = *masters.begin();
        Table t(ts.store(), TableNames::Events);
        // Walks the MasterRecno index from the first row with this master; rows with one master
        // are adjacent under that index, so the loop stops at the first different key.
        t.setIndexName(IndexNames::MasterRecno);
        t.open();
        QVERIFY(t.findKey({master}));
        QStringList members;
        for (; !t.eof() && t.asString(F::MasterRecno) == master; t.next())
            members << t.asDate(F::Date).toString(Qt::ISODate) + u' ' + t.asString(F::Subject);
        members.sort();
        QCOMPARE(members, (QStringList{"2026-03-02 Stand-up", "2026-03-09 Stand-up", "2026-03-23 Stand-up (moved)",
                                       "2026-03-30 Stand-up"}));
        // Back on the primary index, the master key turns out to be the Recno of the earliest
        // occurrence.
        t.setIndexName(QString());
        QVERIFY(t.findKey({master}));
        QCOMPARE(t.asDate(F::Date), QDate(2026, 3, 2));
        // The alarm moment is the rules' own.
        QVERIFY(t.findKey({QStringLiteral("meeting-1@example.com")}));
        QCOMPARE(t.asDate(F::AlarmDate), QDate(2026, 3, 10));
        QCOMPARE(t.asTime(F::AlarmTime), QTime(13, 30));
    }

    // The series is expanded within the chosen dates only; single events
    // come whatever their date.
    void seriesWithinRange()
    {
        test::FixedWorld world(kNow, QStringLiteral("AB"));
        test::TestStore ts(QStringLiteral("sqlite"));
        DataModule dm(ts.store());
        const IcsImportPlan plan = planOf(dm, crlf(kFixture), QDate(2026, 3, 9), QDate(2026, 3, 20));
        QStringList listed;
        for (const IcsImportItem &it : plan.items)
            listed << it.start.date().toString(Qt::ISODate) + u' ' + it.subject;
        // Of the series, only the second occurrence lies in the range. The first, the moved one
        // and the last fall outside it, and the left-out week is excluded anyway. Items without a
        // start have an invalid date, which prints as empty, hence the leading space.
        QCOMPARE(listed, (QStringList{"2026-03-10 Planning, phase 2", "2026-04-01 Office closed", "2026-03-09 Stand-up",
                                      "2026-01-15 Call with Tokyo", " Sometime", " Buy paper"}));
    }

    // A UID already here updates its task only when the file's copy is newer;
    // one deleted here is not brought back.
    void presentAndDeleted_data()
    {
        QTest::addColumn<QString>("engine");
        // The stored edit moment is compared with LAST-MODIFIED: 12:00Z against the stored 11:00Z
        // gives Update, a day earlier gives Exists, and no LAST-MODIFIED line also gives Exists,
        // keeping the local subject.
        QTest::addColumn<QByteArray>("lastModified");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("subjectAfter");
        for (const QString &engine : test::engines()) {
            QTest::addRow("%s newer", qPrintable(engine))
                << engine << QByteArray("20260301T120000Z") << int(IcsImportItem::Update) << "Changed elsewhere";
            QTest::addRow("%s older", qPrintable(engine))
                << engine << QByteArray("20260228T120000Z") << int(IcsImportItem::Exists) << "As saved here";
            QTest::addRow("%s none", qPrintable(engine))
                << engine << QByteArray() << int(IcsImportItem::Exists) << "As saved here";
        }
    }
    void presentAndDeleted()
    {
        QFETCH(QString, engine);
        QFETCH(QByteArray, lastModified);
        QFETCH(int, kind);
        QFETCH(QString, subjectAfter);
        DV_REQUIRE_ENGINE(engine);
        test::FixedWorld world(kNow, QStringLiteral("AB"));
        test::TestStore ts(engine);
        // Saved here at 12:00 local time on 1 March, 11:00 UTC.
        test::insertRow(ts.store(), TableNames::Events,
                        {{F::Recno, "K1"},
                         {F::Date, QDate(2026, 3, 5)},
                         {F::Time, QTime(9, 0)},
                         {F::Subject, "As saved here"},
                         {F::EditDate, QDate(2026, 3, 1)},
                         {F::EditTime, QTime(12, 0)}});
        // D1 exists only in the trash table, so the import must treat it as deleted here and not
        // re-add it, even though its copy in the file is newer.
        test::insertRow(ts.store(), TableNames::TrashEvents,
                        {{F::Recno, "D1"}, {F::Date, QDate(2026, 3, 6)}, {F::Subject, "Deleted here"}});
        QByteArray file = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//x//y//EN\r\n"
                          "BEGIN:VEVENT\r\nUID:K1\r\nDTSTAMP:20260301T000000Z\r\nDTSTART:20260305T100000Z\r\n"
                          "SUMMARY:Changed elsewhere\r\n";
        // The LAST-MODIFIED line is written only for rows that supply one.
        if (!lastModified.isEmpty())
            file += "LAST-MODIFIED:" + lastModified + "\r\n";
        file += "END:VEVENT\r\nBEGIN:VEVENT\r\nUID:D1\r\nDTSTAMP:20260301T000000Z\r\nDTSTART:20260306T100000Z\r\n"
                "LAST-MODIFIED:20260310T000000Z\r\nSUMMARY:Deleted here\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
        DataModule dm(ts.store());
        // Some programs write a byte-order mark first.
        const IcsImportPlan plan = planOf(dm, "\xEF\xBB\xBF" + file);
        QVERIFY2(plan.ok(), qPrintable(plan.error));
        QCOMPARE(plan.items.size(), 2);
        // Items follow file order: K1 first, then D1.
        QCOMPARE(int(plan.items[0].kind), kind);
        QCOMPARE(plan.items[1].kind, IcsImportItem::Deleted);
        const IcsImportResult r = applyIcsImport(dm, plan);
        QVERIFY2(r.ok, qPrintable(r.error));
        // No item is Add, so Events ends with just K1, updated or not.
        QCOMPARE(r.added, 0);
        Table t(ts.store(), TableNames::Events);
        t.open();
        QCOMPARE(t.recordCount(), 1);
        QVERIFY(t.findKey({QStringLiteral("K1")}));
        QCOMPARE(t.asString(F::Subject), subjectAfter);
    }

    void badInput_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        const QString notIcs = QStringLiteral("The file is not an iCalendar (.ics) file.");
        // The explicit length 20 keeps the NUL and the bytes after it (17 header bytes plus three
        // control bytes); the char* constructor alone would stop at the NUL.
        QTest::newRow("binary") << QByteArray("BEGIN:VCALENDAR\r\n\0\x01\x02", 20) << notIcs;
        QTest::newRow("not UTF-8") << QByteArray("BEGIN:VCALENDAR\r\nSUMMARY:\xff\xfe\r\nEND:VCALENDAR\r\n") << notIcs;
        QTest::newRow("other text") << QByteArray("Dear all,\r\nthe meeting moved.\r\n") << notIcs;
        // The first 900 bytes of the fixture stop before its closing lines, so the file is
        // reported as cut short rather than as not iCalendar.
        QTest::newRow("cut short") << QByteArray(kFixture).left(900)
                                   << "The iCalendar file is not well formed: it is cut short.";
        QByteArray huge = "BEGIN:VCALENDAR\r\n";
        // The payload alone equals kMaxIcsImportSize, so the 17-byte header and 17-byte footer
        // push the file 34 bytes over the limit.
        huge += QByteArray(int(kMaxIcsImportSize), 'x');
        huge += "\r\nEND:VCALENDAR\r\n";
        QTest::newRow("huge") << huge << "The file is larger than 20 MB: too large to import.";
    }
    void badInput()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        test::FixedWorld world(kNow, QStringLiteral("AB"));
        test::TestStore ts(QStringLiteral("sqlite"));
        DataModule dm(ts.store());
        const IcsImportPlan plan = planOf(dm, bytes);
        // A refused file yields an error and no items; applying such a plan fails and writes
        // nothing.
        QCOMPARE(plan.error, error);
        QVERIFY(plan.items.isEmpty());
        QVERIFY(!applyIcsImport(dm, plan).ok);
        QCOMPARE(taskCount(ts.store()), 0);
    }

    // A broken event is listed with its reason; the others still come in.
    void brokenEventIsListed()
    {
        test::FixedWorld world(kNow, QStringLiteral("AB"));
        test::TestStore ts(QStringLiteral("sqlite"));
        DataModule dm(ts.store());
        const QByteArray file = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//x//y//EN\r\n"
                                "BEGIN:VEVENT\r\nUID:b1\r\nDTSTART:2026-03-05 10:00\r\nSUMMARY:Broken\r\nEND:VEVENT\r\n"
                                "BEGIN:VEVENT\r\nUID:b2\r\nDTSTART;TZID=Nowhere/Atlantis:20260305T100000\r\n"
                                "SUMMARY:Lost zone\r\nEND:VEVENT\r\n"
                                "BEGIN:VEVENT\r\nUID:b3\r\nDTSTART:20260305T100000Z\r\nSUMMARY:Fine\r\nEND:VEVENT\r\n"
                                "BEGIN:VEVENT\r\nUID:b4\r\nDTSTART:19900101T000000Z\r\nRRULE:FREQ=MINUTELY\r\n"
                                "SUMMARY:Every minute\r\nEND:VEVENT\r\n"
                                "END:VCALENDAR\r\n";
        // Items keep file order. b4 repeats every minute from 1990, and March alone would need 31
        // × 24 × 60 = 44640 occurrences, above the cap, so it is refused as Unsupported rather
        // than expanded.
        const IcsImportPlan plan = planOf(dm, file, QDate(2026, 3, 1), QDate(2026, 3, 31));
        QVERIFY2(plan.ok(), qPrintable(plan.error));
        QCOMPARE(plan.items.size(), 4);
        QCOMPARE(plan.items[3].kind, IcsImportItem::Unsupported);
        QCOMPARE(plan.items[3].reason,
                 QStringLiteral("repeats too often for the chosen dates (at most 5000 times): choose fewer dates"));
        QCOMPARE(plan.items[0].kind, IcsImportItem::Unsupported);
        // A DTSTART with dashes and a space is not in iCalendar's basic form and is reported as
        // not well formed; a TZID that neither the file nor the system defines has its name given
        // in the reason.
        QVERIFY2(plan.items[0].reason.startsWith(QLatin1String("not well formed")), qPrintable(plan.items[0].reason));
        QCOMPARE(plan.items[1].kind, IcsImportItem::Unsupported);
        QCOMPARE(plan.items[1].reason, QStringLiteral("start: unknown time zone Nowhere/Atlantis"));
        QCOMPARE(plan.items[2].kind, IcsImportItem::Add);
    }

    // Cancelling during the import keeps nothing: it is one transaction.
    void cancelKeepsNothing()
    {
        test::FixedWorld world(kNow, QStringLiteral("AB"));
        test::TestStore ts(QStringLiteral("sqlite"));
        DataModule dm(ts.store());
        QByteArray file = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//x//y//EN\r\n";
        // 600 events, so cancelling happens midway, after some rows have already been written
        // inside the transaction.
        for (int i = 0; i < 600; ++i)
            file += "BEGIN:VEVENT\r\nUID:c" + QByteArray::number(i) +
                    "\r\nDTSTART:20260305T100000Z\r\nSUMMARY:Many\r\nEND:VEVENT\r\n";
        file += "END:VCALENDAR\r\n";
        const IcsImportPlan plan = planOf(dm, file);
        QCOMPARE(plan.count(IcsImportItem::Add), 600);
        // The progress callback returns false once 300 are done, which cancels; its total argument
        // is ignored. The empty table afterwards shows the rows written before cancelling were
        // rolled back.
        const IcsImportResult r = applyIcsImport(dm, plan, [](qint64 done, qint64) { return done < 300; });
        QVERIFY(r.cancelled);
        QCOMPARE(taskCount(ts.store()), 0);
    }
};

QTEST_GUILESS_MAIN(TestIcsExchange)
#include "tst_icsexchange.moc"
