// The filter on real table handles of both engines: the lists from the
// categories and users tables, the accept callback of the task and to-do
// tables, and the single-record form.

#include "core/common/Session.h"
#include "core/datastore/Table.h"
#include "core/filters/FilterAccepts.h"
#include "core/filters/FilterSettings.h"
#include "core/records/DataModule.h"
#include "support/TestRows.h"
#include "support/TestStores.h"

#include <QtTest>

using namespace dv;

namespace {

QStringList visibleKeys(Table &t)
{
    QStringList keys;
    for (t.first(); !t.eof(); t.next())
        keys.append(t.asString("Recno"));
    return keys;
}

} // namespace

class TestFilterTable : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        Session::current().currentUserId = "JD";
        Session::current().supervisor = false;
    }

    void listsInTableOrder_data() { test::addEngineRows(); }
    void listsInTableOrder()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        test::TestStore ts(engine);
        test::insertRows(ts.store(), "taskctgy",
                         {{{"Category", "Work"}}, {{"Category", "Home"}}, {{"Category", "Travel"}}});
        test::insertRows(ts.store(), "taskuser",
                         {{{"who", "MK"}, {"fullname", "Mary Kent"}},
                          {{"who", "AB "}, {"fullname", "Ann Baker"}},
                          {{"who", "JD"}, {"fullname", "John Doe"}}});
        Table cats(ts.store(), "taskctgy");
        Table users(ts.store(), "taskuser");
        cats.open();
        users.open();
        FilterSettings s;
        s.fillLists(cats, users);
        QCOMPARE(s.categories.entries(), (QStringList{"Home", "Travel", "Work"}));
        const QStringList entries{"AB\tAnn Baker", "JD\tJohn Doe", "MK\tMary Kent"};
        QCOMPARE(s.whoTo.entries(), entries);
        QCOMPARE(s.whoFrom.entries(), entries);
        QCOMPARE(s.categories.selectedCount(), 3);
        QCOMPARE(s.whoTo.selectedCount(), 3);
        QCOMPARE(s.whoFrom.selectedCount(), 3);

        // Filled anew after a category was added: the selections are lost.
        test::insertRows(ts.store(), "taskctgy", {{{"Category", "Calls"}}});
        s.fillLists(cats, users, FilterSettings::Selection::None);
        QCOMPARE(s.categories.entries(), (QStringList{"Calls", "Home", "Travel", "Work"}));
        QCOMPARE(s.categories.selectedCount(), 0);
        QCOMPARE(s.whoTo.selectedCount(), 0);
        QCOMPARE(s.whoFrom.selectedCount(), 0);
    }

    void acceptCallback_data() { test::addEngineRows(); }
    void acceptCallback()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        test::TestStore ts(engine);
        test::insertRows(ts.store(), "dayvault",
                         {{{"Recno", "T1"}, {"Date", QDate(2024, 3, 4)}, {"Who", "JD;"}, {"Subject", "Plan B"}},
                          {{"Recno", "T2"}, {"Date", QDate(2024, 3, 5)}, {"Who", "AB;"}, {"Private", true}},
                          {{"Recno", "T3"}, {"Date", QDate(2024, 4, 1)}, {"Who", "Everybody"}, {"Private", true}},
                          {{"Recno", "T4"}, {"Date", QDate(2024, 3, 6)}, {"Who", "AB;JD;"}, {"Done", true}}});
        test::insertRows(ts.store(), "tasknone",
                         {{{"Recno", "N1"}, {"Who", "JD;"}, {"AddDate", QDate(2024, 3, 1)}},
                          {{"Recno", "N2"}, {"Who", "MK;"}, {"Private", true}},
                          {{"Recno", "N3"}, {"Who", "JD;"}, {"AddDate", QDate(2023, 1, 1)}}});
        FilterSettings s;
        Table events(ts.store(), "dayvault");
        Table todos(ts.store(), "tasknone");
        events.open();
        todos.open();
        // The filter is compiled when installed: installed again after each change.
        const auto install = [&] {
            installFilter(events, &s);
            installFilter(todos, &s);
        };
        install();

        // No setting on: only others' private records are hidden.
        QCOMPARE(visibleKeys(events), (QStringList{"T1", "T3", "T4"}));
        QCOMPARE(visibleKeys(todos), (QStringList{"N1", "N3"}));
        QCOMPARE(events.recordCount(), 3);

        // A range on the schedule date limits tasks and no to-do.
        s.dateRangeFilter = true;
        s.startDate = QDate(2024, 3, 1);
        s.endDate = QDate(2024, 3, 31);
        install();
        QCOMPARE(visibleKeys(events), (QStringList{"T1", "T4"}));
        QCOMPARE(visibleKeys(todos), (QStringList{"N1", "N3"}));

        // On the add date it limits to-dos too (N1 in range, N3 not).
        s.whichDate = FilterSettings::AddDate;
        install();
        QCOMPARE(visibleKeys(todos), (QStringList{"N1"}));

        s.dateRangeFilter = false;
        s.excludeDone = true;
        install();
        QCOMPARE(visibleKeys(events), (QStringList{"T1", "T3"}));

        // The supervisor sees everybody's private records.
        s.excludeDone = false;
        Session::current().supervisor = true;
        install();
        QCOMPARE(visibleKeys(events), (QStringList{"T1", "T2", "T3", "T4"}));
    }

    // Every handle the views read through applies the filter; the others
    // see every record.
    void dataModuleHandles_data() { test::addEngineRows(); }
    void dataModuleHandles()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        test::TestStore ts(engine);
        test::insertRows(ts.store(), "dayvault",
                         {{{"Recno", "T1"}, {"Date", QDate(2024, 3, 4)}, {"Who", "JD;"}},
                          {{"Recno", "T2"}, {"Date", QDate(2024, 3, 5)}, {"Who", "AB;"}, {"Private", true}}});
        test::insertRows(ts.store(), "tasknone",
                         {{{"Recno", "N1"}, {"Who", "JD;"}}, {{"Recno", "N2"}, {"Who", "MK;"}, {"Private", true}}});
        FilterSettings s;
        DataModule dm(ts.store());
        QVERIFY(installFilter(dm, &s));
        QVERIFY(!installFilter(dm, &s)); // the same filter again: nothing to do
        dm.openAll();
        dm.tblRepeat.open();
        for (Table *t : dm.taskViews())
            QCOMPARE(visibleKeys(*t), QStringList{"T1"});
        for (Table *t : dm.todoViews())
            QCOMPARE(visibleKeys(*t), QStringList{"N1"});
        QCOMPARE(visibleKeys(dm.tblRepeat), (QStringList{"T1", "T2"}));

        // A change reaches every view at the next install; a handle in the
        // middle of an edit keeps its filter until the install after it.
        s.subjectFilter = true;
        s.subjectText = QStringLiteral("nothing like it");
        QVERIFY(dm.tblTodo.gotoKey({"N1"}));
        dm.tblTodo.edit();
        QVERIFY(installFilter(dm, &s));
        QVERIFY(dm.viewFilterKey.isEmpty());
        QCOMPARE(dm.tblTodo.state(), Table::State::Edit);
        for (Table *t : dm.taskViews())
            QVERIFY(visibleKeys(*t).isEmpty());
        dm.tblTodo.cancel();
        QVERIFY(installFilter(dm, &s));
        QVERIFY(!dm.viewFilterKey.isEmpty());
        for (Table *t : dm.todoViews())
            QVERIFY(visibleKeys(*t).isEmpty());
        dm.closeAll();
    }

    void singleRecord_data() { test::addEngineRows(); }
    void singleRecord()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        test::TestStore ts(engine);
        test::insertRows(ts.store(), "dayvault", {{{"Recno", "T1"}, {"Date", QDate(2024, 3, 4)}, {"Who", "JD;"}}});
        Table events(ts.store(), "dayvault");

        FilterSettings::setInstance(nullptr);
        events.open();
        QVERIFY(!filterAccepts(&events)); // no filter yet
        QVERIFY(filterIsActive());

        FilterSettings s;
        FilterSettings::setInstance(&s);
        QVERIFY(filterAccepts(&events));
        QVERIFY(!filterIsActive());
        QVERIFY(!filterAccepts(nullptr));
        s.excludeNotDone = true; // seen by the next evaluation at once
        QVERIFY(!filterAccepts(&events));
        QVERIFY(filterIsActive());
        s.excludeNotDone = false;
        events.close();
        QVERIFY(!filterAccepts(&events)); // a closed data set
        FilterSettings::setInstance(nullptr);
    }
};

QTEST_GUILESS_MAIN(TestFilterTable)
#include "tst_filtertable.moc"
