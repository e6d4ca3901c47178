// The compiled filter against filterAccepts: random records and random
// settings of every kind, evaluated in memory and read through real tables
// of both engines (the condition in SQL, the residual test on the rows).

#include "core/common/Session.h"
#include "core/datastore/RecordView.h"
#include "core/datastore/Table.h"
#include "core/filters/CompiledFilter.h"
#include "core/filters/FilterAccepts.h"
#include "core/filters/FilterSettings.h"
#include "core/records/Tables.h"
#include "support/TestStores.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace dv;

namespace {

// What the settings of one row of the test switch on.
enum Class {
    // Each value turns on exactly one filter flag in randomSettings, while Everything flips a coin
    // for every flag. The values also index the row names in addClassRows and offset the random
    // seeds, so their order must stay in step with both.
    Done,
    NotDone,
    Priority,
    PrivateFilter,
    Everyone,
    Category,
    WhoTo,
    WhoFrom,
    Subject,
    DateRange,
    Weekdays,
    Everything
};

// "Work" appears twice and one entry is empty, so the duplicate-category and empty-category cases
// come up in random runs.
const QStringList kCategories{"Work", "Home", "Work", "", "Calls"};
// Each entry is an ID, a tab, then a name. The empty ID and the one-letter "J", which also appears
// inside "JD", bring in the awkward ID cases.
const QStringList kUsers{"JD\tJohn Doe", "MK\tMary Kent", "AB\tAnn Baker", "\tNo one", "J\tJ alone"};

template<typename T>
T pick(QRandomGenerator &rng, const QList<T> &from)
{
    // bounded(n) returns 0 to n-1, so every entry of from is equally likely.
    return from.at(int(rng.bounded(int(from.size()))));
}

// One call in six (bounded(6) == 0) gives an invalid QVariant, so every field is also tested with
// no value.
QVariant maybeNull(QRandomGenerator &rng, const QVariant &v) { return rng.bounded(6) == 0 ? QVariant() : v; }

QDate someDate(QRandomGenerator &rng)
{
    // Three of the eight draws give fixed dates. The other five give 2024-02-20 plus 0 to 49 days,
    // i.e. up to 2024-04-09, which falls on both sides of the March range that randomSettings
    // uses.
    switch (rng.bounded(8)) {
    case 0:
        return QDate(1899, 12, 30); // day 0
    case 1:
        // The first and last day of March are the inclusive bounds whenever randomSettings keeps
        // the whole month.
        return QDate(2024, 3, 1);
    case 2:
        return QDate(2024, 3, 31);
    default:
        return QDate(2024, 2, 20).addDays(rng.bounded(50));
    }
}

// Values in field order of the table, as the engine holds them.
QVariantList randomRow(QRandomGenerator &rng, const TableDef &def, int n)
{
    // Entries for fields that the code below does not set stay as invalid QVariants.
    QVariantList row(def.fields.size());
    const auto set = [&](const QString &name, const QVariant &v) {
        // A negative index means the table lacks that field. This lets the same generator fill the
        // to-do table, which has no schedule Date or Time.
        const int i = def.fieldIndex(name);
        if (i >= 0)
            row[i] = v;
    };
    set("Recno", QStringLiteral("R%1").arg(n, 5, 10, QLatin1Char('0')));
    set("Done", maybeNull(rng, rng.bounded(2) == 0));
    set("Private", maybeNull(rng, rng.bounded(3) == 0));
    set("Who", maybeNull(rng, pick<QString>(rng, {"Everybody", "JD;", "MK;AB;", "jd;", "XJDX", "everybody", "AB;J;"})));
    set("Priority",
        maybeNull(rng, pick<QString>(rng, {"1 - Urgent", "2 - High", "3 - Med", "4 - Low", "5 - None", "Other"})));
    set("Category", maybeNull(rng, pick<QString>(rng, {"Work", "Home", "Calls", "Private", "work"})));
    set("From", maybeNull(rng, pick<QString>(rng, {"JD", "MK", "AB", "X", "J"})));
    set("Date", maybeNull(rng, someDate(rng)));
    set("AddDate", maybeNull(rng, someDate(rng)));
    set("EditDate", maybeNull(rng, someDate(rng)));
    set("DoneDate", maybeNull(rng, someDate(rng)));
    set("Time", maybeNull(rng, QTime(int(rng.bounded(24)), 0)));
    set("Subject", maybeNull(rng, pick<QString>(rng, {"Plan B", "plan; review", "planning", "PLAN", "Lunchtime",
                                                      "lunch at 1", "100% sure_x", "Ümlaut plan", "a\\b"})));
    return row;
}

FilterSettings randomSettings(QRandomGenerator &rng, Class c)
{
    FilterSettings s;
    // The lists are filled first because the selection loops below walk the entries they create.
    s.setCategoryEntries(kCategories);
    s.setUserEntries(kUsers);
    for (int i = 0; i < s.categories.count(); ++i)
        s.categories.setSelected(i, rng.bounded(2) == 0);
    // whoTo.count() also bounds whoFrom, since both are built from the same user entries.
    for (int i = 0; i < s.whoTo.count(); ++i) {
        s.whoTo.setSelected(i, rng.bounded(2) == 0);
        s.whoFrom.setSelected(i, rng.bounded(2) == 0);
    }
    // One time in four the priority names become a three-entry list holding an empty name, and
    // both sides must read it the same way.
    if (rng.bounded(4) == 0)
        s.priorityNames = QStringList{"1 - Urgent", "", "3 - Med"};
    // The per-box flags are drawn even when their filter stays off, so a switched-off filter must
    // ignore them on both sides.
    for (bool &b : s.priorityAllowed)
        b = rng.bounded(2) == 0;
    for (bool &b : s.weekdayAllowed)
        b = rng.bounded(2) == 0;
    s.privateOnly = rng.bounded(2) == 0;
    // The texts include %, _, a backslash, a semicolon, a lone space and a non-ASCII letter. The
    // SQL condition must treat each of them as filterAccepts does.
    s.subjectText = pick<QString>(rng, {"plan", "Plan", "", "lunch", "100%", "_x", "plan;", "a\\b", "ümlaut", " "});
    s.subjectCaseSensitive = rng.bounded(2) == 0;
    s.subjectWholeWord = rng.bounded(2) == 0;
    s.subjectDoesNotContain = rng.bounded(2) == 0;
    // bounded(5) gives 0 to 4, and one time in eight 1 is subtracted, so whichDate ranges from -1
    // to 4.
    s.whichDate = int(rng.bounded(5)) - (rng.bounded(8) == 0 ? 1 : 0); // now and then out of range
    s.startDate = QDate(2024, 3, 1);
    // bounded(1, 32) gives days 1 to 31, so the end is any day of March 2024, or a null date one
    // time in six.
    s.endDate = rng.bounded(6) == 0 ? QDate() : QDate(2024, 3, int(rng.bounded(1, 32)));
    if (rng.bounded(6) == 0)
        s.startDate = QDate();
    // For a single class only the matching flag is true. Because of the short-circuit, random
    // numbers are drawn here only for Everything.
    const auto on = [&](Class which) { return c == which || (c == Everything && rng.bounded(2) == 0); };
    s.excludeDone = on(Done);
    s.excludeNotDone = on(NotDone);
    s.priorityFilter = on(Priority);
    s.privateFilter = on(PrivateFilter);
    s.excludeEveryone = on(Everyone);
    s.categoryFilter = on(Category);
    s.whoToFilter = on(WhoTo);
    s.whoFromFilter = on(WhoFrom);
    s.subjectFilter = on(Subject);
    s.dateRangeFilter = on(DateRange);
    s.dayOfWeekFilter = on(Weekdays);
    return s;
}

void randomSession(QRandomGenerator &rng)
{
    // An empty ID means nobody is logged in, and "J" is contained in "JD".
    Session::current().currentUserId = pick<QString>(rng, {"JD", "MK", "", "J"});
    // Session is shared by the whole process, which is why cleanup resets it after every test.
    Session::current().supervisor = rng.bounded(5) == 0;
}

MapRecord asRecord(const TableDef &def, const QVariantList &values)
{
    MapRecord r;
    // Every field is copied, invalid values included, so filterAccepts sees the same set of fields
    // that the table defines.
    for (int i = 0; i < def.fields.size(); ++i)
        r.set(def.fields[i].name, values.at(i));
    return r;
}

void addClassRows()
{
    QTest::addColumn<int>("cls");
    // These names are indexed by Class value: twelve names for Done through Everything.
    const char *names[] = {"exclude done", "exclude not done", "priority", "private filter",
                           "everybody",    "categories",       "who to",   "who from",
                           "subject",      "date range",       "weekdays", "random mixes"};
    for (int c = Done; c <= Everything; ++c)
        QTest::newRow(names[c]) << c;
}

} // namespace

class TestCompiledFilter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        Session::current().currentUserId.clear();
        Session::current().supervisor = false;
    }

    // In memory, on tasks and on to-dos (which lack the schedule date).
    void sameAsFilterAccepts_data() { addClassRows(); }
    void sameAsFilterAccepts()
    {
        QFETCH(int, cls);
        // A seed per class makes each data row reproducible on its own.
        QRandomGenerator rng(1000 + cls);
        // "tasknone" lacks the schedule date, so the date-range and weekday settings also meet
        // records without it.
        for (const QString &table : {QStringLiteral("dayvault"), QStringLiteral("tasknone")}) {
            const TableDef &def = *Tables::find(table);
            std::vector<QVariantList> rows;
            // The same 300 rows serve all 150 rounds of one table.
            for (int n = 0; n < 300; ++n)
                rows.push_back(randomRow(rng, def, n));
            for (int round = 0; round < 150; ++round) {
                randomSession(rng);
                const FilterSettings s = randomSettings(rng, Class(cls));
                const CompiledFilter compiled(&s, def);
                for (const QVariantList &row : rows) {
                    // filterAccepts gets the values as a MapRecord, while the compiled filter
                    // reads the raw list in table field order.
                    const bool expected = filterAccepts(s, asRecord(def, row));
                    if (compiled.accepts(row) != expected)
                        QFAIL(qPrintable(QStringLiteral("%1 round %2: %3 should be %4 (subject \"%5\", text \"%6\")")
                                             .arg(table)
                                             .arg(round)
                                             .arg(row.at(0).toString())
                                             .arg(expected)
                                             .arg(row.at(def.fieldIndex("Subject")).toString(), s.subjectText)));
                }
            }
        }
    }

    void noFilterRejectsEverything()
    {
        const TableDef &def = *Tables::find("dayvault");
        QRandomGenerator rng(5);
        // With null settings the compiled filter rejects the row, whereas filterAccepts with every
        // flag off accepts all records.
        const CompiledFilter compiled(nullptr, def);
        QVERIFY(!compiled.accepts(randomRow(rng, def, 1)));
    }

    // Through tables: the condition in SQL and the residual test together
    // show exactly the records filterAccepts accepts, and count them.
    void sameThroughTables_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("cls");
        // There is one data row per engine and class, for twelve classes per engine.
        for (const QString &e : test::engines())
            for (int c = Done; c <= Everything; ++c)
                QTest::addRow("%s class %d", qPrintable(e), c) << e << c;
    }
    void sameThroughTables()
    {
        QFETCH(QString, engine);
        QFETCH(int, cls);
        DV_REQUIRE_ENGINE(engine);
        test::TestStore ts(engine);
        QRandomGenerator rng(2000 + cls);
        const TableDef &def = *ts.store().tableDef("dayvault");
        int n = 0;
        // The callback fills one row per call and returns false to stop. n counts the rows
        // produced, so exactly 400 rows (0 to 399) are inserted.
        ts.store().insertRows("dayvault", [&](QVariantList &row) {
            if (n == 400)
                return false;
            row = randomRow(rng, def, n++);
            return true;
        });
        // The rows as the store gives them back.
        Table all(ts.store(), "dayvault");
        all.open();
        std::vector<QVariantList> stored;
        // The expected result is computed from the values as the engine returns them, not from the
        // generated ones.
        for (all.first(); !all.eof(); all.next())
            stored.push_back(all.rowValues());
        QCOMPARE(int(stored.size()), 400);

        Table t(ts.store(), "dayvault");
        t.open();
        // The index only sets the reading order; both lists are sorted before they are compared.
        t.setIndexName("iDateTime");
        // Each round installs a freshly compiled filter on the same open table.
        for (int round = 0; round < 12; ++round) {
            randomSession(rng);
            const FilterSettings s = randomSettings(rng, Class(cls));
            QStringList expected;
            for (const QVariantList &row : stored)
                if (filterAccepts(s, asRecord(def, row)))
                    expected << row.at(0).toString();
            const CompiledFilter compiled(&s, def);
            compiled.installOn(t);
            QStringList shown;
            for (t.first(); !t.eof(); t.next())
                shown << t.asString("Recno");
            expected.sort();
            shown.sort();
            QCOMPARE(shown, expected);
            // The count reported by the table must agree with the rows actually visited.
            QCOMPARE(t.recordCount(), int(expected.size()));
        }
    }
};

QTEST_GUILESS_MAIN(TestCompiledFilter)
#include "tst_compiledfilter.moc"
