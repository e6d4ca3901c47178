/*
 * Tests MoveForward, which lists a user's past open tasks as candidates and moves the chosen ones
 * to a target date. Each test loads the same ten Events rows into a store for every engine, under
 * a FixedWorld that fixes the clock and the user. It then takes candidates for a Choice and checks
 * either that list or what move() reports. The last test uses a second connection to hold, change
 * and delete rows between the preview and the move. Outcome lists those held, changed and gone
 * tasks apart from the moved count.
 */
#include "core/datastore/Table.h"
#include "core/planning/MoveForward.h"
#include "core/records/Tables.h"
#include "support/FixedWorld.h"
#include "support/TestRows.h"
#include "support/TestStores.h"

#include <QtTest>

using namespace dv;
namespace F = Fields::Events;

namespace {

// The same date is given to FixedWorld as "now" and to each Choice as the target.
const QDate kToday(2026, 3, 18);

// One fixture task. An empty master means the task is not part of a series.
struct Row {
    Row(const char *recno, const QDate &date, const char *who, bool done = false, bool isPrivate = false,
        const char *master = "")
        : recno(QLatin1String(recno)), date(date), who(QLatin1String(who)), done(done), isPrivate(isPrivate),
          master(QLatin1String(master))
    {}
    QString recno;
    QDate date;
    QString who;
    bool done;
    bool isPrivate;
    QString master;
};

void addTasks(Store &store, const QList<Row> &rows)
{
    QList<test::Fields> fields;
    // Every row shares the time 08:15, a fixed edit stamp and an alarm at 08:00 on the task's
    // date, so the move test can check that these stay as they were.
    for (const Row &r : rows)
        fields << test::Fields{{F::Recno, r.recno},
                               {F::Date, r.date},
                               {F::Time, QTime(8, 15)},
                               {F::Who, r.who},
                               {F::Done, r.done},
                               {F::Private, r.isPrivate},
                               {F::MasterRecno, r.master.isEmpty() ? QVariant() : QVariant(r.master)},
                               {F::Subject, QStringLiteral("Subject ") + r.recno},
                               {F::EditDate, QDate(2026, 1, 2)},
                               {F::EditTime, QTime(7, 0)},
                               {F::EditWho, QStringLiteral("XY")},
                               {F::AlarmDate, r.date},
                               {F::AlarmTime, QTime(8, 0)}};
    // The rows are inserted in one call after the list is built.
    test::insertRows(store, TableNames::Events, fields);
}

QStringList recnos(const QList<MoveForward::Candidate> &list)
{
    QStringList keys;
    for (const MoveForward::Candidate &c : list)
        keys << c.recno;
    return keys;
}

// The office's tasks: only T1 and T2 are JD's own past open ones.
QList<Row> office()
{
    return {
        {"T1", kToday.addDays(-1), "JD;"},                     // yesterday
        {"T2", kToday.addDays(-40), "JD;"},                    // long ago
        {"T3", kToday, "JD;"},                                 // today: never
        {"T4", kToday.addDays(-2), "JD;AB;"},                  // shared
        {"T5", kToday.addDays(-2), "AB;"},                     // someone else's
        {"T6", kToday.addDays(-2), "JD;", true},               // done
        {"T7", kToday.addDays(-3), "JD;", false, true},        // private
        {"T8", kToday.addDays(-3), "JD;", false, false, "T8"}, // a series member
        {"T9", kToday.addDays(-3), "Everybody"},               // for everybody
        {"T10", kToday.addDays(5), "JD;"},                     // future
    };
}

} // namespace

// Moving a user's own past open tasks to today.
class TestMoveForward : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void candidates_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("privateOnly");
        QTest::addColumn<bool>("repeating");
        QTest::addColumn<QStringList>("expected");
        for (const QString &engine : test::engines()) {
            const QByteArray e = engine.toLatin1();
            // Candidates come oldest first: T2 (-40 days), then T7 (-3), then T1 (-1). Tasks for
            // today or later, shared, others', done and for-everybody tasks are left out, and T8
            // joins only when repeating is set.
            QTest::newRow(e + ": own past open tasks") << engine << false << false << QStringList{"T2", "T7", "T1"};
            QTest::newRow(e + ": with series") << engine << false << true << QStringList{"T2", "T7", "T8", "T1"};
            QTest::newRow(e + ": private only") << engine << true << false << QStringList{"T7"};
        }
    }
    void candidates()
    {
        QFETCH(QString, engine);
        QFETCH(bool, privateOnly);
        QFETCH(bool, repeating);
        DV_REQUIRE_ENGINE(engine);
        test::FixedWorld world(QDateTime(kToday, QTime(10, 0)), QStringLiteral("JD"));
        test::TestStore ts(engine);
        addTasks(ts.store(), office());
        // The fields are given in order: the user, the target date, and the privateOnly and
        // repeating flags from the data row.
        const MoveForward::Choice choice{QStringLiteral("JD"), kToday, privateOnly, repeating};
        QTEST(recnos(MoveForward::candidates(ts.store(), choice)), "expected");
    }

    void moveChangesOnlyTheDate_data() { test::addEngineRows(); }
    void moveChangesOnlyTheDate()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        test::FixedWorld world(QDateTime(kToday, QTime(10, 0)), QStringLiteral("JD"));
        test::TestStore ts(engine);
        addTasks(ts.store(), office());
        const MoveForward::Choice choice{QStringLiteral("JD"), kToday, false, false};
        const QList<MoveForward::Candidate> preview = MoveForward::candidates(ts.store(), choice);
        QCOMPARE(preview.size(), 3);
        // The first two lines of the preview ticked: exactly those move.
        const MoveForward::Outcome outcome = MoveForward::move(ts.store(), preview.mid(0, 2), choice);
        QCOMPARE(outcome.moved, 2);
        QVERIFY(outcome.allMoved());

        Table t(ts.store(), TableNames::Events);
        t.open();
        for (const char *key : {"T2", "T7"}) {
            QVERIFY(t.findKey({QString::fromLatin1(key)}));
            // Only the date changes. Time, edit date and editor keep their stored values, and the
            // alarm date stays before today.
            QCOMPARE(t.asDate(F::Date), kToday);
            QCOMPARE(t.asTime(F::Time), QTime(8, 15));
            QCOMPARE(t.asDate(F::EditDate), QDate(2026, 1, 2));
            QCOMPARE(t.asString(F::EditWho), QStringLiteral("XY"));
            QVERIFY(t.asDate(F::AlarmDate) < kToday);
        }
        QVERIFY(t.findKey({"T1"}));
        // T1 was not passed to move(), so it keeps yesterday's date.
        QCOMPARE(t.asDate(F::Date), kToday.addDays(-1));
        // What is left to move is what was not ticked.
        QCOMPARE(recnos(MoveForward::candidates(ts.store(), choice)), QStringList{"T1"});
    }

    void heldChangedAndGoneTasksAreReported_data() { test::addEngineRows(); }
    void heldChangedAndGoneTasksAreReported()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        test::FixedWorld world(QDateTime(kToday, QTime(10, 0)), QStringLiteral("JD"));
        test::TestStore ts(engine);
        addTasks(ts.store(), office());
        const MoveForward::Choice choice{QStringLiteral("JD"), kToday, false, true};
        const QList<MoveForward::Candidate> preview = MoveForward::candidates(ts.store(), choice);
        QCOMPARE(recnos(preview), (QStringList{"T2", "T7", "T8", "T1"}));

        // Another workstation edits T7, has done T8 and deleted T1 meanwhile.
        auto other = ts.openAnother();
        // The second connection works as another user on another desk.
        other->setIdentity(QStringLiteral("AB"), QStringLiteral("DESK2"));
        Table theirs(*other, TableNames::Events);
        theirs.open();
        QVERIFY(theirs.findKey({"T8"}));
        theirs.edit();
        theirs.setValue(F::Done, true);
        QVERIFY(theirs.post());
        QVERIFY(theirs.findKey({"T1"}));
        theirs.remove();
        QVERIFY(theirs.findKey({"T7"}));
        // T7 is left in edit on the other connection while move() runs and is released only by
        // cancel() further down.
        theirs.edit();

        const MoveForward::Outcome outcome = MoveForward::move(ts.store(), preview, choice);
        // Only T2 moves. T7 is held by the open edit, T8 is now done so it counts as changed, and
        // T1 was deleted so it counts as gone.
        QCOMPARE(outcome.moved, 1);
        QCOMPARE(recnos(outcome.held), QStringList{"T7"});
        // A held entry still carries the date and subject from the preview.
        QCOMPARE(outcome.held.first().date, kToday.addDays(-3));
        QCOMPARE(outcome.held.first().subject, QStringLiteral("Subject T7"));
        QCOMPARE(recnos(outcome.changed), QStringList{"T8"});
        QCOMPARE(recnos(outcome.gone), QStringList{"T1"});
        theirs.cancel();

        Table t(ts.store(), TableNames::Events);
        t.open();
        QVERIFY(t.findKey({"T2"}));
        QCOMPARE(t.asDate(F::Date), kToday);
        QVERIFY(t.findKey({"T7"}));
        // The held task keeps its old date.
        QCOMPARE(t.asDate(F::Date), kToday.addDays(-3));
    }
};

QTEST_GUILESS_MAIN(TestMoveForward)
#include "tst_moveforward.moc"
