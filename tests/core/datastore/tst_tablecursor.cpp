// The cursor of a table on both engines: order, navigation, key search,
// ranges, filters, counts and keyset paging over chunk boundaries.

#include "core/datastore/EngineError.h"
#include "core/datastore/RowCondition.h"
#include "core/datastore/Table.h"
#include "support/TestStores.h"

#include <QtTest>
#include <algorithm>
#include <optional>

using namespace dv;

namespace {

// A row to insert into the events table. An empty optional becomes a null date or time;
// insertOrder is not stored and only breaks ties in the expected order.
struct Task {
    Task() = default;
    Task(const char *r, std::optional<QDate> d, std::optional<QTime> t, const char *w = "", const char *c = "",
         int order = 0)
        : recno(QLatin1String(r)), date(d), time(t), who(QLatin1String(w)), category(QLatin1String(c)),
          insertOrder(order)
    {}
    QString recno;
    std::optional<QDate> date;
    std::optional<QTime> time;
    QString who;
    QString category;
    int insertOrder = 0;
};

// The base date of every test; the dates of the tasks are days after it.
const QDate kBase(2026, 3, 1);

void addTasks(Store &store, const QList<Task> &tasks)
{
    const TableDef &def = *store.tableDef(QStringLiteral("dayvault"));
    int i = 0;
    // insertRows calls the callback for each row until it returns false. Each call fills the next
    // task into a row sized to the table's fields, and the fields it leaves unset stay null
    // QVariants.
    store.insertRows(QStringLiteral("dayvault"), [&](QVariantList &row) {
        if (i >= tasks.size())
            return false;
        const Task &t = tasks[i++];
        row.resize(def.fields.size());
        row[def.fieldIndex(QStringLiteral("Recno"))] = t.recno;
        row[def.fieldIndex(QStringLiteral("Date"))] = t.date ? QVariant(*t.date) : QVariant();
        row[def.fieldIndex(QStringLiteral("Time"))] = t.time ? QVariant(*t.time) : QVariant();
        row[def.fieldIndex(QStringLiteral("Who"))] = t.who;
        row[def.fieldIndex(QStringLiteral("Category"))] = t.category;
        return true;
    });
}

// A store holding the given tasks and a table open on them by date and time.
struct DateTimeTasks {
    // The members are built in the order they are declared: the store, then the tasks, then the
    // table. t can use ts.store() because ts is built first.
    DateTimeTasks(const QString &engine, QList<Task> all)
        : ts(engine), tasks(std::move(all)), t(ts.store(), QStringLiteral("dayvault"))
    {
        // The rows go in before the table opens, so the first read already sees them.
        addTasks(ts.store(), tasks);
        t.setIndexName(QStringLiteral("iDateTime"));
        t.open();
    }
    test::TestStore ts;
    const QList<Task> tasks;
    Table t;
};

// Tasks in insertion (row id) order, with repeated dates and times and some
// empty ones, keys not in insertion order.
QList<Task> manyTasks(int n)
{
    QList<Task> out;
    for (int i = 0; i < n; ++i) {
        Task t;
        // 7919 is prime, so it shares no factor with the sizes used here, and (i * 7919) % n gives
        // each i in 0..n-1 a different key. For n = 1000 and i = 1 the key is "R00919". The zero
        // padding makes text order match numeric order.
        t.recno = QStringLiteral("R%1").arg((i * 7919) % n, 5, 10, QLatin1Char('0'));
        // A few tasks have no date, for example i = 5 and 102, and a few have no time, for example
        // i = 3. Day and hour repeat, so many tasks share a date and time.
        if (i % 97 != 5)
            t.date = kBase.addDays((i * 7) % 50);
        if (i % 31 != 3)
            t.time = QTime((i * 13) % 24, (i % 2) * 30);
        // Every third task belongs to "AB;" and the rest to "CD;"; categories cycle through C0 to
        // C4.
        t.who = i % 3 == 0 ? QStringLiteral("AB;") : QStringLiteral("CD;");
        t.category = QStringLiteral("C%1").arg(i % 5);
        t.insertOrder = i;
        out << t;
    }
    return out;
}

// The tasks that pass keep(), in their order.
template<typename Keep>
QList<Task> only(const QList<Task> &tasks, Keep keep)
{
    QList<Task> out;
    for (const Task &task : tasks)
        if (keep(task))
            out << task;
    return out;
}

// Empty values first, then by value, then insertion order: the engine's order.
template<typename T>
int cmpOpt(const std::optional<T> &a, const std::optional<T> &b)
{
    // If either value is missing, the result is the difference of their presence. Empty against a
    // value gives 0 - 1 = -1, two empties give 0, and an empty always sorts first.
    if (!a || !b)
        return int(bool(a)) - int(bool(b));
    return *a < *b ? -1 : (*b < *a ? 1 : 0);
}

QStringList byDateTime(QList<Task> tasks)
{
    // stable_sort with the insertion order as the final tie-break gives the order the engine
    // returns: by date, then time, then row id.
    std::stable_sort(tasks.begin(), tasks.end(), [](const Task &a, const Task &b) {
        if (int c = cmpOpt(a.date, b.date))
            return c < 0;
        if (int c = cmpOpt(a.time, b.time))
            return c < 0;
        return a.insertOrder < b.insertOrder;
    });
    QStringList keys;
    for (const Task &t : tasks)
        keys << t.recno;
    return keys;
}

QStringList readForward(Table &t)
{
    QStringList keys;
    for (t.first(); !t.eof(); t.next())
        keys << t.asString(QStringLiteral("Recno"));
    return keys;
}

QStringList readBackward(Table &t)
{
    QStringList keys;
    // Walking back from the end and prepending gives the keys in forward order, so the result
    // compares directly with readForward.
    for (t.last(); !t.bof(); t.prior())
        keys.prepend(t.asString(QStringLiteral("Recno")));
    return keys;
}

} // namespace

class TestTableCursor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void emptyTable_data() { test::addEngineRows(); }
    void emptyTable()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        test::TestStore ts(engine);
        // The table name is accepted in capitals with its extension.
        Table t(ts.store(), QStringLiteral("DAYVAULT.DB"));
        t.open();
        QVERIFY(t.isEmpty());
        QVERIFY(t.eof());
        QVERIFY(t.bof());
        // Moving on an empty table has no effect: eof and bof both stay set, and field values read
        // as null.
        t.next();
        t.prior();
        t.last();
        QVERIFY(t.eof() && t.bof());
        QCOMPARE(t.recordCount(), 0);
        QVERIFY(!t.findKey({QStringLiteral("X")}));
        QVERIFY(t.value(QStringLiteral("Recno")).isNull());
    }

    void navigationFlags_data() { test::addEngineRows(); }
    void navigationFlags()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        test::TestStore ts(engine);
        addTasks(ts.store(), {{"A", kBase, QTime(9, 0)}, {"B", kBase, QTime(10, 0)}, {"C", kBase, QTime(11, 0)}});
        Table t(ts.store(), QStringLiteral("dayvault"));
        t.open();
        QVERIFY(t.bof());
        QVERIFY(!t.eof());
        // Field names are matched without regard to case.
        QCOMPARE(t.asString(QStringLiteral("recno")), QStringLiteral("A"));
        t.next();
        QVERIFY(!t.bof() && !t.eof());
        t.next();
        QCOMPARE(t.asString(QStringLiteral("Recno")), QStringLiteral("C"));
        QVERIFY(!t.eof());
        t.next(); // past the last: eof, still on the last record
        QVERIFY(t.eof());
        QCOMPARE(t.asString(QStringLiteral("Recno")), QStringLiteral("C"));
        t.prior();
        QCOMPARE(t.asString(QStringLiteral("Recno")), QStringLiteral("B"));
        QVERIFY(!t.eof() && !t.bof());
        t.first();
        // prior on the first record sets bof and stays on that record.
        t.prior();
        QVERIFY(t.bof());
        QCOMPARE(t.asString(QStringLiteral("Recno")), QStringLiteral("A"));
        // last() sets eof, so a following next() has no further record to reach.
        t.last();
        QVERIFY(t.eof() && !t.bof());
        QCOMPARE(t.asString(QStringLiteral("Recno")), QStringLiteral("C"));
        QCOMPARE(readBackward(t), QStringList({"A", "B", "C"}));
    }

    void indexOrder_data() { test::addEngineRows(); }
    void indexOrder()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        test::TestStore ts(engine);
        // The tasks are inserted in reverse key order. By date and time the empty date C comes
        // first. On kBase the empty time B comes next, then the two 12:00 tasks in insertion
        // order, D (1) before A (4). E comes last. The order is C, B, D, A, E.
        const QList<Task> tasks{{"E", kBase.addDays(1), QTime(8, 0), "", "", 0},
                                {"D", kBase, QTime(12, 0), "", "", 1},
                                {"C", std::nullopt, QTime(7, 0), "", "", 2},
                                {"B", kBase, std::nullopt, "", "", 3},
                                {"A", kBase, QTime(12, 0), "", "", 4}};
        addTasks(ts.store(), tasks);
        Table t(ts.store(), QStringLiteral("dayvault"));
        t.open();
        QCOMPARE(readForward(t), QStringList({"A", "B", "C", "D", "E"})); // primary key
        t.findKey({QStringLiteral("D")});
        // The index name is matched without regard to case, and indexName() gives it back as the
        // schema spells it.
        t.setIndexName(QStringLiteral("idatetime"));
        QCOMPARE(t.indexName(), QStringLiteral("iDateTime"));
        // The current record is kept across the change of index.
        QCOMPARE(t.asString(QStringLiteral("Recno")), QStringLiteral("D"));
        QCOMPARE(readForward(t), byDateTime(tasks));
        QCOMPARE(readBackward(t), byDateTime(tasks));
        // An unknown index name throws.
        QVERIFY_THROWS_EXCEPTION(EngineError, t.setIndexName(QStringLiteral("iNoSuchIndex")));
    }

    void findKey_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QVariantList>("key");
        QTest::addColumn<QString>("found"); // empty: not found
        for (const QString &e : test::engines()) {
            const QByteArray p = e.toLatin1() + ": ";
            QTest::newRow(p + "date and time") << e << QVariantList{kBase, QTime(12, 0)} << "D";
            // A key with only the date matches the first task of that day in index order. That is
            // B, whose empty time sorts first.
            QTest::newRow(p + "date only, first of the day") << e << QVariantList{kBase} << "B";
            QTest::newRow(p + "date only, none that day") << e << QVariantList{kBase.addDays(5)} << "";
            QTest::newRow(p + "time differs") << e << QVariantList{kBase, QTime(12, 1)} << "";
            QTest::newRow(p + "empty date") << e << QVariantList{QVariant()} << "C";
            // A date given as ISO text is compared as a date: 2026-03-02 is kBase plus one day,
            // which is E.
            QTest::newRow(p + "date as text") << e << QVariantList{QStringLiteral("2026-03-02")} << "E";
        }
    }
    void findKey()
    {
        QFETCH(QString, engine);
        QFETCH(QVariantList, key);
        QFETCH(QString, found);
        DV_REQUIRE_ENGINE(engine);
        DateTimeTasks f(engine, {{"E", kBase.addDays(1), QTime(8, 0)},
                                 {"D", kBase, QTime(12, 0)},
                                 {"C", std::nullopt, QTime(7, 0)},
                                 {"B", kBase, std::nullopt},
                                 {"A", kBase, QTime(12, 0)}});
        Table &t = f.t;
        t.last();
        t.prior(); // somewhere in the middle: "D"
        // The position before the search is kept, because a failed findKey must leave the cursor
        // there.
        const QString before = t.asString(QStringLiteral("Recno"));
        QCOMPARE(t.findKey(key), !found.isEmpty());
        QCOMPARE(t.asString(QStringLiteral("Recno")), found.isEmpty() ? before : found);
    }

    void findNearest_data() { test::addEngineRows(); }
    void findNearest()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        test::TestStore ts(engine);
        addTasks(ts.store(), {{"AA", kBase, QTime(9, 0)}, {"AC", kBase, QTime(9, 0)}, {"BA", kBase, QTime(9, 0)}});
        Table t(ts.store(), QStringLiteral("dayvault"));
        t.open();
        // findNearest goes to the first key not below the one given: "AB" lands on "AC", and "A"
        // on "AA".
        t.findNearest({QStringLiteral("AB")});
        QCOMPARE(t.asString(QStringLiteral("Recno")), QStringLiteral("AC"));
        t.findNearest({QStringLiteral("A")});
        QCOMPARE(t.asString(QStringLiteral("Recno")), QStringLiteral("AA"));
        t.findNearest({QStringLiteral("ZZ")}); // past the end: the last record
        QCOMPARE(t.asString(QStringLiteral("Recno")), QStringLiteral("BA"));
    }

    void range_data() { test::addEngineRows(); }
    void range()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        DateTimeTasks f(engine, manyTasks(300));
        const QList<Task> &tasks = f.tasks;
        Table &t = f.t;
        const QDate from = kBase.addDays(10), to = kBase.addDays(12);
        // The range applies to the leading field of the index, the date, and includes both ends.
        t.setRange(from, to);
        const QList<Task> inRange =
            only(tasks, [&](const Task &task) { return task.date && *task.date >= from && *task.date <= to; });
        QVERIFY(!inRange.isEmpty());
        QCOMPARE(t.recordCount(), inRange.size());
        QCOMPARE(readForward(t), byDateTime(inRange)); // both ends included
        QCOMPARE(readBackward(t), byDateTime(inRange));
        // findKey only searches inside the range, so a date outside it is not found even though
        // such tasks exist.
        QVERIFY(!t.findKey({kBase.addDays(20)})); // outside the range
        QVERIFY(t.findKey({to}));

        // A one-day range, as the day grid sets it.
        t.setRange(kBase.addDays(11), kBase.addDays(11));
        const QList<Task> oneDay = only(tasks, [](const Task &task) { return task.date == kBase.addDays(11); });
        QCOMPARE(readForward(t), byDateTime(oneDay));

        // next then prior steps back onto a known record, which must stay current when the range
        // is cancelled.
        t.next();
        t.prior();
        const QString current = t.asString(QStringLiteral("Recno"));
        t.cancelRange();
        QVERIFY(!t.hasRange());
        QCOMPARE(t.asString(QStringLiteral("Recno")), current);
        QCOMPARE(t.recordCount(), tasks.size());
    }

    void filter_data() { test::addEngineRows(); }
    void filter()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        DateTimeTasks f(engine, manyTasks(700));
        const QList<Task> &tasks = f.tasks;
        Table &t = f.t;
        // Accepts rarely, so that whole chunks are filtered out.
        auto accept = [](const QString &recno) { return recno.endsWith(QLatin1String("17")); };
        // The filter reads the field as "RECNO", and that name is matched without regard to case
        // as well.
        t.setFilter([&](const RecordView &r) { return accept(r.asString(QStringLiteral("RECNO"))); });
        // Setting a filter does nothing until setFiltered(true); the count still includes every
        // task.
        QCOMPARE(t.recordCount(), tasks.size()); // not switched on yet
        t.setFiltered(true);
        const QList<Task> accepted = only(tasks, [&](const Task &task) { return accept(task.recno); });
        QCOMPARE(t.recordCount(), accepted.size());
        QCOMPARE(readForward(t), byDateTime(accepted));
        QCOMPARE(readBackward(t), byDateTime(accepted));
        // A key of a date and an empty time either matches nothing or lands on a record the filter
        // accepts, never on a filtered-out one.
        QVERIFY(!t.findKey({tasks[0].date ? QVariant(*tasks[0].date) : QVariant(), QVariant()}) ||
                accept(t.asString(QStringLiteral("Recno"))));

        // Filter and range together.
        t.setRange(kBase, kBase.addDays(25));
        const QList<Task> both =
            only(accepted, [](const Task &task) { return task.date && *task.date <= kBase.addDays(25); });
        QCOMPARE(t.recordCount(), both.size());
        QCOMPARE(readForward(t), byDateTime(both));

        t.setFiltered(false);
        t.cancelRange();
        QCOMPARE(t.recordCount(), tasks.size());
    }

    // A condition on a field with an index of its own ahead of the order's
    // fields is read one value at a time along that index and merged in
    // order: the rows, their order, the count and paging both ways are
    // those of the plain read, whatever mix of empty, equal and repeated
    // values the clause asks for.
    void conditionAlongFieldIndex_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("clause");
        for (const QString &e : test::engines()) {
            const QByteArray name = e.toLatin1();
            QTest::newRow(name + " empty or AB") << e << 0;
            QTest::newRow(name + " in, repeated") << e << 1;
            QTest::newRow(name + " one value") << e << 2;
            QTest::newRow(name + " too many values") << e << 3;
        }
    }
    void conditionAlongFieldIndex()
    {
        QFETCH(QString, engine);
        QFETCH(int, clause);
        DV_REQUIRE_ENGINE(engine);
        QList<Task> all = manyTasks(1200);
        for (int i = 0; i < all.size(); ++i) {
            // Some tasks get an empty string (i = 4), some a null string (i = 6) and some "EF;" (i
            // = 2). The earlier test wins when several apply, and kept treats empty and null
            // alike.
            if (i % 11 == 4)
                all[i].who = QLatin1String("");
            else if (i % 13 == 6)
                all[i].who = QString();
            else if (i % 17 == 2)
                all[i].who = QStringLiteral("EF;");
        }
        DateTimeTasks f(engine, all);
        Table &t = f.t;
        const int who = t.def().fieldIndex(QStringLiteral("Who"));
        const int category = t.def().fieldIndex(QStringLiteral("Category"));
        using Op = RowCondition::Op;
        QList<RowCondition::Term> terms;
        QStringList whoValues;
        switch (clause) {
        case 0:
            // Within one clause the terms are alternatives: kept accepts a task that passes any of
            // them. The category term added with addTerm must hold as well.
            terms = {{Op::IsEmpty, who, {}}, {Op::Equals, who, {QStringLiteral("AB;")}}};
            whoValues = {QString(), QStringLiteral("AB;")};
            break;
        case 1:
            // The value list repeats "CD;" and "EF;" also appears as an Equals term, yet each
            // matching row comes back only once.
            terms = {{Op::In, who, {QStringLiteral("CD;"), QStringLiteral("EF;"), QStringLiteral("CD;")}},
                     {Op::Equals, who, {QStringLiteral("EF;")}}};
            whoValues = {QStringLiteral("CD;"), QStringLiteral("EF;")};
            break;
        case 2:
            terms = {{Op::Equals, who, {QStringLiteral("EF;")}}};
            whoValues = {QStringLiteral("EF;")};
            break;
        default:
            // This clause asks for more values than the others, four in all including empty.
            terms = {{Op::IsEmpty, who, {}},
                     {Op::In, who, {QStringLiteral("AB;"), QStringLiteral("CD;"), QStringLiteral("EF;")}}};
            whoValues = {QString(), QStringLiteral("AB;"), QStringLiteral("CD;"), QStringLiteral("EF;")};
            break;
        }
        RowCondition cond;
        cond.addTerm({Op::In, category, {QStringLiteral("C0"), QStringLiteral("C2"), QStringLiteral("C3")}});
        cond.addClause(terms);
        t.setCondition(cond);
        const auto kept = [&](const Task &task) {
            return (task.category == QLatin1String("C0") || task.category == QLatin1String("C2") ||
                    task.category == QLatin1String("C3")) &&
                   whoValues.contains(task.who.isEmpty() ? QString() : task.who);
        };
        QList<Task> expectedTasks = only(f.tasks, kept);
        // The check needs enough rows for the paging below to leave the first chunk.
        QVERIFY(expectedTasks.size() > 20);
        QStringList expected = byDateTime(expectedTasks);
        QCOMPARE(t.recordCount(), expected.size());
        QCOMPARE(readForward(t), expected);
        QCOMPARE(readBackward(t), expected);
        // With 80 or more rows, far is 80: 80 steps forward and 15 back must reach expected[65].
        const int far = std::min(80, int(expected.size()) - 1);
        t.first();
        for (int i = 0; i < far; ++i)
            t.next();
        for (int i = 0; i < 15; ++i)
            t.prior();
        QCOMPARE(t.asString(QStringLiteral("Recno")), expected[far - 15]);

        // With a range and an accept callback as well.
        t.setRange(kBase.addDays(10), kBase.addDays(30));
        // The accept callback drops keys ending in '7', and the range keeps days 10 to 30. Both
        // combine with the condition.
        t.setFilter([](const RecordView &r) { return !r.asString(QStringLiteral("Recno")).endsWith(u'7'); });
        t.setFiltered(true);
        expected = byDateTime(only(expectedTasks, [](const Task &task) {
            return task.date && *task.date >= kBase.addDays(10) && *task.date <= kBase.addDays(30) &&
                   !task.recno.endsWith(u'7');
        }));
        QCOMPARE(readForward(t), expected);
        QCOMPARE(readBackward(t), expected);
    }

    // The first records of many dates in one read: each date's in index
    // order, the filter applied, a date without tasks skipped, a range and
    // the position left alone.
    void leadingHeads_data() { test::addEngineRows(); }
    void leadingHeads()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        DateTimeTasks f(engine, manyTasks(700));
        const QList<Task> &tasks = f.tasks;
        Table &t = f.t;
        // The range set here covers days 40 to 49. The expected lists below ignore it, and kBase
        // and kBase + 7 lie outside it, so visitLeadingHeads reads each date in full.
        t.setRange(kBase.addDays(40), kBase.addDays(49));
        t.first();
        const QString before = t.asString(QStringLiteral("Recno"));
        auto accept = [](const QString &recno) { return !recno.endsWith(QLatin1Char('3')); };
        t.setFilter([&](const RecordView &r) { return accept(r.asString(QStringLiteral("Recno"))); });
        t.setFiltered(true);

        constexpr int perKey = 3;
        // Dates given out of order; kBase + 60 has no tasks.
        const QList<QDate> dates{kBase.addDays(7), kBase.addDays(60), kBase, kBase.addDays(49)};
        QVariantList keys;
        for (const QDate &d : dates)
            keys << d;
        QList<QStringList> seen(dates.size());
        // The callback gets the position of the key in keys and each accepted record among the
        // first perKey of that date. full[i] says whether the date had perKey records before
        // filtering.
        const QList<bool> full = t.visitLeadingHeads(keys, perKey, [&](int i, const RecordView &r) {
            QCOMPARE(r.asDate(QStringLiteral("Date")), dates[i]);
            seen[i] << r.asString(QStringLiteral("Recno"));
        });
        for (int i = 0; i < dates.size(); ++i) {
            const QStringList all = byDateTime(only(tasks, [&](const Task &task) { return task.date == dates[i]; }));
            QStringList expected;
            // If one of a day's first three keys ends in '3', that day shows two records while
            // full stays true.
            for (const QString &recno : all.mid(0, perKey))
                if (accept(recno))
                    expected << recno;
            QCOMPARE(seen[i], expected);
            QCOMPARE(full[i], all.size() >= perKey);
        }
        QVERIFY(!seen[0].isEmpty());
        // Reading the heads does not move the cursor.
        QCOMPARE(t.asString(QStringLiteral("Recno")), before);
    }

    void orderBy_data() { test::addEngineRows(); }
    void orderBy()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        test::TestStore ts(engine);
        addTasks(ts.store(), {{"A", kBase, QTime(9, 0), "", "Work"},
                              {"B", kBase, QTime(8, 0), "", "Home"},
                              {"C", kBase, QTime(7, 0), "", ""},
                              {"D", kBase, QTime(6, 0), "", "Home"}});
        Table q(ts.store(), QStringLiteral("dayvault"));
        // Ordering by category puts the empty one first. The two "Home" tasks follow in insertion
        // order, B then D, and "Work" comes last.
        q.setOrderBy({QStringLiteral("category")});
        q.open();
        QCOMPARE(readForward(q), QStringList({"C", "B", "D", "A"}));
        QCOMPARE(readBackward(q), QStringList({"C", "B", "D", "A"}));
        q.setOrderBy({QStringLiteral("Date"), QStringLiteral("Time")});
        // All tasks share a date, so their times decide: 6:00 D, 7:00 C, 8:00 B, 9:00 A.
        QCOMPARE(readForward(q), QStringList({"D", "C", "B", "A"}));
        q.setOrderBy({}); // natural order: as the records were added
        QCOMPARE(readForward(q), QStringList({"A", "B", "C", "D"}));
        QCOMPARE(readBackward(q), QStringList({"A", "B", "C", "D"}));
        q.setOrderBy({QStringLiteral("Date"), QStringLiteral("Time")});
        // A name that is no field is refused and never reaches the SQL.
        QVERIFY_THROWS_EXCEPTION(EngineError, q.setOrderBy({QStringLiteral("Date\"; DROP TABLE dayvault; --")}));
        // A list with one unknown name is refused as a whole, and the previous order stays in
        // force, as the next read shows.
        QVERIFY_THROWS_EXCEPTION(EngineError, q.setOrderBy({QStringLiteral("Time"), QStringLiteral("Nope")}));
        QCOMPARE(readForward(q), QStringList({"D", "C", "B", "A"}));
    }

    void paging_data() { test::addEngineRows(); }
    void paging()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        DateTimeTasks f(engine, manyTasks(1000));
        const QList<Task> &tasks = f.tasks;
        Table &t = f.t;
        const QStringList expected = byDateTime(tasks);
        QCOMPARE(t.recordCount(), 1000);
        QCOMPARE(readForward(t), expected);
        QCOMPARE(readBackward(t), expected);

        // Back and forth across chunk boundaries, from both ends.
        t.first();
        int pos = 0;
        // The steps add up to 999, the last index: 300, 200, 700, 250, 850, 1, 999, 998, 999. Each
        // position is checked along the way, across chunk edges in both directions.
        for (int step : {300, -100, 500, -450, 600, -849, 998, -1, 1}) {
            const int dir = step > 0 ? 1 : -1;
            for (int i = 0; i < std::abs(step); ++i) {
                dir > 0 ? t.next() : t.prior();
                pos += dir;
                QCOMPARE(t.asString(QStringLiteral("Recno")), expected[pos]);
            }
        }
        QCOMPARE(pos, 999);
        t.next();
        QVERIFY(t.eof());
        // From eof on record 999, 600 priors reach record 399.
        for (int i = 0; i < 600; ++i)
            t.prior();
        QCOMPARE(t.asString(QStringLiteral("Recno")), expected[399]);

        // Positioned in the middle by key, then both ways.
        QVERIFY(t.gotoKey({expected[700]}));
        t.prior();
        QCOMPARE(t.asString(QStringLiteral("Recno")), expected[699]);
        for (int i = 0; i < 300; ++i)
            t.next();
        QCOMPARE(t.asString(QStringLiteral("Recno")), expected[999]);

        // Primary key order over the same rows.
        t.setIndexName(QString());
        QStringList byKey = expected;
        byKey.sort();
        QCOMPARE(readForward(t), byKey);
        QCOMPARE(readBackward(t), byKey);
    }

    void currentKeyAndRefresh_data() { test::addEngineRows(); }
    void currentKeyAndRefresh()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        test::TestStore ts(engine);
        addTasks(ts.store(), {{"A", kBase, QTime(9, 0)}, {"C", kBase, QTime(11, 0)}});
        Table t(ts.store(), QStringLiteral("dayvault"));
        t.open();
        t.last();
        // currentKey returns the primary key of the current record, which gotoKey takes back.
        const QVariantList key = t.currentKey();
        QCOMPARE(key, QVariantList{QStringLiteral("C")});
        t.first();
        QVERIFY(t.gotoKey(key));
        QCOMPARE(t.asString(QStringLiteral("Recno")), QStringLiteral("C"));
        // A failed gotoKey leaves the cursor where it was.
        QVERIFY(!t.gotoKey({QStringLiteral("Q")}));
        QCOMPARE(t.asString(QStringLiteral("Recno")), QStringLiteral("C"));

        // Another workstation adds a record: refresh shows it, keeping the current one.
        auto other = ts.openAnother();
        Table w(*other, QStringLiteral("dayvault"));
        w.open();
        w.append();
        w.setValue(QStringLiteral("Recno"), QStringLiteral("B"));
        QVERIFY(w.post());
        t.first();
        // refresh rereads the table and keeps the current record A. The new record B then appears
        // after it, between A and C.
        t.refresh();
        QCOMPARE(t.asString(QStringLiteral("Recno")), QStringLiteral("A"));
        t.next();
        QCOMPARE(t.asString(QStringLiteral("Recno")), QStringLiteral("B"));
        QCOMPARE(t.recordCount(), 3);
    }
};

QTEST_GUILESS_MAIN(TestTableCursor)
#include "tst_tablecursor.moc"
