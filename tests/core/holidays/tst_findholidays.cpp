// Which holidays fall on a date, read from a real holiday table on both
// engines.

#include "core/common/Session.h"
#include "core/datastore/Table.h"
#include "core/holidays/HolidayFinder.h"
#include "core/holidays/HolidayRule.h"
#include "support/TestStores.h"

#include <QtTest>

#include <map>
#include <memory>

using namespace dv;

namespace {

struct Holiday {
    QString recno{};
    QString name{};
    // One of: a span, a specific day, a floating day.
    QDate fixStart{}, fixEnd{};
    int month = 0, monthDay = 0, nth = 0, weekday = 0;
    bool floating = false;
    QDate until{}; // valid: QUntil on
    QString who{}; // empty: global
};

Holiday span(const char *recno, const char *name, QDate start, QDate end)
{
    return {.recno = QLatin1String(recno), .name = QLatin1String(name), .fixStart = start, .fixEnd = end};
}

Holiday specific(const char *recno, const char *name, int month, int day)
{
    return {.recno = QLatin1String(recno), .name = QLatin1String(name), .month = month, .monthDay = day};
}

Holiday floating(const char *recno, const char *name, int month, int nth, int weekday)
{
    return {.recno = QLatin1String(recno),
            .name = QLatin1String(name),
            .month = month,
            .nth = nth,
            .weekday = weekday,
            .floating = true};
}

// Saves the holidays as the holiday editor does: through a handle with the
// save rules.
void addHolidays(Store &store, const QList<Holiday> &holidays)
{
    Table t(store, QStringLiteral("taskhol"));
    t.beforePost = [](Table &table) { applyHolidaySaveRules(table); };
    t.open();
    for (const Holiday &h : holidays) {
        t.append();
        t.setValue("Recno", h.recno);
        t.setValue("Holiday", h.name);
        const bool fixed = h.fixStart.isValid();
        t.setValue("Fixed", fixed);
        if (fixed) {
            t.setValue("FixStart", h.fixStart);
            t.setValue("FixEnd", h.fixEnd);
        } else {
            t.setValue("Imonth", h.month);
            t.setValue("MonthDay", h.monthDay);
        }
        t.setValue("Floating", h.floating);
        t.setValue("Nth", h.nth);
        t.setValue("DayOfWeek", h.weekday);
        t.setValue("QUntil", h.until.isValid());
        if (h.until.isValid())
            t.setValue("Until", h.until);
        t.setValue("Global", h.who.isEmpty());
        t.setValue("Who", h.who);
        QVERIFY(t.post());
    }
}

// Independent weekday arithmetic (Sakamoto): 0 = Sunday .. 6 = Saturday.
int weekdayOf(int y, int m, int d)
{
    static const int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (m < 3)
        y -= 1;
    return (y + y / 4 - y / 100 + y / 400 + t[m - 1] + d) % 7;
}

} // namespace

class TestFindHolidays : public QObject {
    Q_OBJECT
    std::map<QString, std::unique_ptr<test::TestStore>> m_caseStores;

    // One store per engine with the holidays of the cases, made once.
    Store &caseStore(const QString &engine)
    {
        auto &ts = m_caseStores[engine];
        if (!ts) {
            ts = std::make_unique<test::TestStore>(engine);
            Holiday newYear = specific("H10", "New Year", 1, 1);
            newYear.until = QDate(2003, 1, 1);
            Holiday vacation = span("H20", "Vacation", QDate(2024, 8, 5), QDate(2024, 8, 16));
            vacation.who = "JD;MK;";
            Holiday travel = span("H33", "Travel", QDate(2024, 12, 24), QDate(2024, 12, 27));
            travel.who = "JD;";
            addHolidays(ts->store(), {
                                         span("H01", "Winter break", QDate(2024, 1, 20), QDate(2024, 2, 17)),
                                         span("H02", "Year end", QDate(2023, 12, 28), QDate(2024, 1, 3)),
                                         span("H03", "Bridge day", QDate(2024, 7, 5), QDate(2024, 7, 5)),
                                         floating("H04", "Last Friday", 3, 5, 6),
                                         floating("H05", "Fourth Friday", 3, 4, 6),
                                         specific("H06", "Leap day", 2, 29),
                                         newYear,
                                         vacation,
                                         specific("H31", "Christmas", 12, 25),
                                         specific("H32", "Company party", 12, 25),
                                         travel,
                                     });
        }
        return ts->store();
    }

private Q_SLOTS:
    void cleanupTestCase() { m_caseStores.clear(); }

    void init()
    {
        Session::current().currentUserId = "JD";
        Session::current().supervisor = false;
    }

    void cases_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QStringList>("all"); // name, tab, Who
        for (const QString &engine : test::engines()) {
            const auto row = [&](const char *name) -> QTestData & {
                return QTest::newRow(qPrintable(engine + ": " + name)) << engine;
            };
            const auto g = [](const char *n) { return QString::fromLatin1(n) + "\tEverybody"; };
            row("span into the next month")
                << "AB" << QDate(2024, 2, 10) << "Winter break" << QStringList{g("Winter break")};
            row("span, its last day") << "AB" << QDate(2024, 2, 17) << "Winter break" << QStringList{g("Winter break")};
            row("span, the day after") << "AB" << QDate(2024, 2, 18) << "" << QStringList{};
            row("span over the year end") << "AB" << QDate(2024, 1, 2) << "Year end" << QStringList{g("Year end")};
            row("span over the year end, December")
                << "AB" << QDate(2023, 12, 31) << "Year end" << QStringList{g("Year end")};
            row("one day only") << "AB" << QDate(2024, 7, 5) << "Bridge day" << QStringList{g("Bridge day")};
            row("last Friday of March") << "AB" << QDate(2024, 3, 29) << "Last Friday" << QStringList{g("Last Friday")};
            row("fourth Friday of March")
                << "AB" << QDate(2024, 3, 22) << "Fourth Friday" << QStringList{g("Fourth Friday")};
            row("29 February 2000") << "AB" << QDate(2000, 2, 29) << "Leap day" << QStringList{g("Leap day")};
            row("no 29 February in 1900") << "AB" << QDate(1900, 3, 1) << "" << QStringList{};
            row("no 29 February in 2001") << "AB" << QDate(2001, 2, 28) << "" << QStringList{};
            row("until, the last day") << "AB" << QDate(2003, 1, 1) << "New Year" << QStringList{g("New Year")};
            row("until, a year later") << "AB" << QDate(2004, 1, 1) << "" << QStringList{};
            row("listed user JD") << "JD" << QDate(2024, 8, 12) << "Vacation" << QStringList{"Vacation\tJD;MK;"};
            row("listed user MK") << "MK" << QDate(2024, 8, 12) << "Vacation" << QStringList{"Vacation\tJD;MK;"};
            row("user not listed") << "AB" << QDate(2024, 8, 12) << "" << QStringList{};
            row("substring of a listed ID")
                << "D" << QDate(2024, 8, 12) << "Vacation" << QStringList{"Vacation\tJD;MK;"};
            row("two on one day, in table order")
                << "AB" << QDate(2024, 12, 25) << "Christmas" << QStringList{g("Christmas"), g("Company party")};
            row("three on one day, a user's own") << "JD" << QDate(2024, 12, 25) << "Christmas"
                                                  << QStringList{g("Christmas"), g("Company party"), "Travel\tJD;"};
            row("nothing") << "AB" << QDate(2024, 6, 3) << "" << QStringList{};
        }
    }
    void cases()
    {
        QFETCH(QString, engine);
        QFETCH(QString, user);
        QFETCH(QDate, date);
        QFETCH(QString, first);
        QFETCH(QStringList, all);
        DV_REQUIRE_ENGINE(engine);
        Table holidays(caseStore(engine), QStringLiteral("taskhol"));
        holidays.open();

        QCOMPARE(findHolidays(holidays, user, true, nullptr, date), first);
        QStringList list{"kept"};
        const QString last = findHolidays(holidays, user, false, &list, date);
        QCOMPARE(list, QStringList{"kept"} + all);
        QCOMPARE(last, all.isEmpty() ? QString() : all.last().section('\t', 0, 0));
        QCOMPARE(countHolidays(holidays, user, date), int(all.size()));
        // The stop-at-first form fills no list.
        QStringList untouched;
        findHolidays(holidays, user, true, &untouched, date);
        QVERIFY(untouched.isEmpty());
    }

    void assigneeHoliday_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("assignees");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("holiday");
        for (const QString &engine : test::engines()) {
            const auto row = [&](const char *name) -> QTestData & {
                return QTest::newRow(qPrintable(engine + ": " + name)) << engine;
            };
            row("Everybody means the current user") << "Everybody"
                                                    << "JD"
                                                    << "Vacation";
            row("first assignee with a holiday") << "AB;MK;JD;"
                                                 << "MK"
                                                 << "Vacation";
            row("nobody on holiday") << "AB;XY;"
                                     << ""
                                     << "";
            row("text after the last semicolon is no assignee") << "AB;JD"
                                                                << ""
                                                                << "";
            row("empty list") << ""
                              << ""
                              << "";
        }
    }
    void assigneeHoliday()
    {
        QFETCH(QString, engine);
        QFETCH(QString, assignees);
        QFETCH(QString, user);
        QFETCH(QString, holiday);
        DV_REQUIRE_ENGINE(engine);
        test::TestStore ts(engine);
        Holiday vacation = span("H20", "Vacation", QDate(2024, 8, 5), QDate(2024, 8, 16));
        vacation.who = "JD;MK;";
        addHolidays(ts.store(), {vacation});
        Table holidays(ts.store(), QStringLiteral("taskhol"));
        holidays.open();
        const AssigneeHoliday found = findAssigneeHoliday(holidays, assignees, QDate(2024, 8, 12));
        QCOMPARE(found.userId, user);
        QCOMPARE(found.holiday, holiday);
    }

    void saveRules_data() { test::addEngineRows(); }
    void saveRules()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        test::TestStore ts(engine);
        Holiday memorial = floating("H1", "Memorial Day", 5, 5, 2);
        memorial.monthDay = 3; // whatever the editor left: recomputed on save
        Holiday own = specific("H2", "Birthday", 9, 14);
        own.who = "JD;";
        Holiday trip = span("H3", "Trip", QDate(2024, 10, 30), QDate(2024, 11, 2));
        addHolidays(ts.store(), {memorial, own, trip});

        Table t(ts.store(), QStringLiteral("taskhol"));
        t.open();
        QVERIFY(t.findKey({5, "H1"}));
        QCOMPARE(t.asInteger("MonthDay"), 4 * 7 + 2);
        QCOMPARE(t.asString("Who"), QString("Everybody"));
        QVERIFY(t.findKey({9, "H2"}));
        QCOMPARE(t.asString("Who"), QString("JD;"));
        QCOMPARE(t.asInteger("MonthDay"), 14);
        // A one-time holiday files under the month and day of its start.
        QVERIFY(t.findKey({10, "H3"}));
        QCOMPARE(t.asInteger("MonthDay"), 30);
    }

    // The rules are kept between calls, yet every change shows at once:
    // through another handle, from another workstation, inside a write
    // transaction that is then rolled back.
    void seesEveryChange_data() { test::addEngineRows(); }
    void seesEveryChange()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        test::TestStore ts(engine);
        addHolidays(ts.store(), {specific("H1", "Christmas", 12, 25)});
        Table holidays(ts.store(), QStringLiteral("taskhol"));
        holidays.open();
        const QDate christmas(2024, 12, 25), boxingDay(2024, 12, 26);
        const auto find = [&](QDate d) { return findHolidays(holidays, "AB", true, nullptr, d); };
        QCOMPARE(find(christmas), QString("Christmas"));
        QCOMPARE(find(boxingDay), QString());

        addHolidays(ts.store(), {specific("H2", "Boxing Day", 12, 26)});
        QCOMPARE(find(boxingDay), QString("Boxing Day"));

        const std::unique_ptr<Store> other = ts.openAnother();
        {
            Table t(*other, QStringLiteral("taskhol"));
            t.open();
            QVERIFY(t.findKey({12, "H1"}));
            t.edit();
            t.setValue("Holiday", "Xmas");
            QVERIFY(t.post());
        }
        QCOMPARE(find(christmas), QString("Xmas"));
        {
            Table t(*other, QStringLiteral("taskhol"));
            t.open();
            QVERIFY(t.findKey({12, "H2"}));
            t.remove();
        }
        QCOMPARE(find(boxingDay), QString());

        {
            HolidayLookupBatch batch(holidays);
            int days = 0;
            for (QDate d(2024, 11, 1); d <= QDate(2025, 1, 31); d = d.addDays(1))
                days += find(d).isEmpty() ? 0 : 1;
            QCOMPARE(days, 1);
        }
        addHolidays(*other, {specific("H3", "New Year", 1, 1)});
        QCOMPARE(find(QDate(2025, 1, 1)), QString("New Year"));

        try {
            ts.store().write([&] {
                addHolidays(ts.store(), {specific("H4", "Boxing Day", 12, 26)});
                QCOMPARE(find(boxingDay), QString("Boxing Day"));
                throw std::runtime_error("rolled back");
            });
        } catch (const std::runtime_error &) {}
        QCOMPARE(find(boxingDay), QString());
        QCOMPARE(find(christmas), QString("Xmas"));
    }

    // On a server, transactions may commit their change-log ids out of
    // order: a holiday change committed after a later id was seen still
    // shows.
    void seesLateCommit()
    {
        DV_REQUIRE_ENGINE(QStringLiteral("postgres"));
        test::TestStore ts(QStringLiteral("postgres"));
        addHolidays(ts.store(), {specific("H1", "Christmas", 12, 25)});
        const std::unique_ptr<Store> writer = ts.openAnother();
        const std::unique_ptr<Store> other = ts.openAnother();
        Table holidays(ts.store(), QStringLiteral("taskhol"));
        holidays.open();
        const QDate boxingDay(2024, 12, 26);
        writer->write([&] {
            addHolidays(*writer, {specific("H2", "Boxing Day", 12, 26)}); // takes its id first
            addHolidays(*other, {specific("H3", "New Year", 1, 1)});      // a later id, committed now
            QCOMPARE(findHolidays(holidays, "AB", true, nullptr, boxingDay), QString());
        });
        QCOMPARE(findHolidays(holidays, "AB", true, nullptr, boxingDay), QString("Boxing Day"));
    }

    // Real public holidays for every year from 1990 to 2060, against dates
    // worked out here with plain arithmetic.
    void publicHolidays_data() { test::addEngineRows(); }
    void publicHolidays()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        test::TestStore ts(engine);
        addHolidays(ts.store(), {floating("T", "Thanksgiving", 11, 4, 5), floating("M", "Memorial Day", 5, 5, 2),
                                 specific("I", "Independence Day", 7, 4)});
        Table holidays(ts.store(), QStringLiteral("taskhol"));
        holidays.open();
        for (int y = 1990; y <= 2060; ++y) {
            const int thanksgiving = 1 + (4 - weekdayOf(y, 11, 1) + 7) % 7 + 21;
            const int memorial = 31 - (weekdayOf(y, 5, 31) - 1 + 7) % 7;
            const QString ctx = QString::number(y);
            for (int d = 1; d <= 30; ++d) {
                QCOMPARE(findHolidays(holidays, "AB", true, nullptr, QDate(y, 11, d)),
                         d == thanksgiving ? QString("Thanksgiving") : QString());
            }
            for (int d = 1; d <= 31; ++d) {
                QCOMPARE(findHolidays(holidays, "AB", true, nullptr, QDate(y, 5, d)),
                         d == memorial ? QString("Memorial Day") : QString());
            }
            QCOMPARE(findHolidays(holidays, "AB", true, nullptr, QDate(y, 7, 4)), QString("Independence Day"));
            QCOMPARE(findHolidays(holidays, "AB", true, nullptr, QDate(y, 7, 3)), QString());
            QVERIFY2(thanksgiving >= 22 && thanksgiving <= 28, qPrintable(ctx));
            QVERIFY2(memorial >= 25, qPrintable(ctx));
        }
    }
};

QTEST_GUILESS_MAIN(TestFindHolidays)
#include "tst_findholidays.moc"
