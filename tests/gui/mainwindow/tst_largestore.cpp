// A store of thousands of tasks: the main window and its grids read what they
// show, never a whole table.
#include "core/datastore/Store.h"
#include "core/datastore/Table.h"
#include "core/filters/FilterAccepts.h"
#include "core/filters/FilterSettings.h"
#include "core/records/DataModule.h"
#include "core/records/Tables.h"
#include "gui/common/RecordGridModel.h"
#include "gui/common/RecordGridView.h"
#include "gui/mainwindow/DayPanel.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/startup/AppContext.h"
#include "support/FixedWorld.h"
#include "support/TempSettings.h"
#include "support/TestStores.h"

#include <QtTest>

using namespace dv;

namespace {
constexpr int kDays = 400;
constexpr int kTasksPerDay = 10;
const QDate kFirstDay(2025, 9, 1);

// kTasksPerDay tasks of user ABC on each of kDays days from kFirstDay.
void fillTasks(Store &store)
{
    const TableDef &def = *store.tableDef(TableNames::Events);
    namespace F = Fields::Events;
    int n = 0;
    store.insertRows(TableNames::Events, [&](QVariantList &row) {
        if (n == kDays * kTasksPerDay)
            return false;
        row.resize(def.fields.size());
        row[def.fieldIndex(F::Recno)] = QStringLiteral("T%1").arg(n, 6, 10, QLatin1Char('0'));
        row[def.fieldIndex(F::Date)] = kFirstDay.addDays(n / kTasksPerDay);
        row[def.fieldIndex(F::Time)] = QTime(8 + n % kTasksPerDay, 0);
        row[def.fieldIndex(F::Who)] = QStringLiteral("ABC;");
        row[def.fieldIndex(F::Subject)] = QStringLiteral("Task %1").arg(n);
        row[def.fieldIndex(F::Done)] = false;
        ++n;
        return true;
    });
}
} // namespace

class TestLargeStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // As the program starts: the window is made first and takes the data
    // module at its first showing, with the view filter installed. It reads
    // the selected day, the to-do list and the calendars' marks, not the
    // events table.
    void openingReadsTheShownDayNotTheTable()
    {
        const QDate today = kFirstDay.addDays(200);
        test::FixedWorld world(QDateTime(today, QTime(10, 0)), QStringLiteral("ABC"));
        TempSettings settings;
        test::TestStore ts(QStringLiteral("sqlite"));
        fillTasks(ts.store());
        FilterSettings filter;
        FilterSettings::setInstance(&filter);
        {
            DataModule dm(ts.store());
            installFilter(dm, &filter);
            dm.openAll();
            AppContext context;
            context.store = &ts.store();
            context.dataModule = &dm;
            MainWindow w(context);
            const qint64 before = ts.store().rowsRead();
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            const qint64 read = ts.store().rowsRead() - before;

            QCOMPARE(w.currentDate(), today);
            QCOMPARE(w.dayPanel()->model()->rowCount(), kTasksPerDay);
            // Four months of day marks read at most a few rows a day; the
            // table holds 4,000.
            QVERIFY2(read < 1000, qPrintable(QStringLiteral("%1 rows read").arg(read)));
        }
        FilterSettings::setInstance(nullptr);
    }

    // A grid over a long list reads it a screenful at a time and further
    // rows when they are wanted; the handle's current record stays put.
    void gridReadsFurtherRowsAsTheyAreWanted()
    {
        test::FixedWorld world(QDateTime(kFirstDay, QTime(10, 0)), QStringLiteral("ABC"));
        TempSettings settings;
        test::TestStore ts(QStringLiteral("sqlite"));
        fillTasks(ts.store());
        Table events(ts.store(), TableNames::Events);
        events.setIndexName(IndexNames::DateTime);
        events.open();
        events.setRange(kFirstDay, kFirstDay.addDays(49)); // 500 tasks
        QVERIFY(events.findKey({kFirstDay, QTime(9, 0)}));
        const QVariantList current = events.currentKey();

        RecordGridModel model(RecordGridModel::RowStyle::Day);
        model.setColumns({QStringLiteral("Subject\t30\tSubject")});
        model.setTable(&events);
        model.reload();
        QCOMPARE(model.rowCount(), RecordGridModel::kRowsPerFetch);
        QVERIFY(model.canFetchMore());
        QCOMPARE(events.currentKey(), current);

        model.fetchMore();
        QCOMPARE(model.rowCount(), 2 * RecordGridModel::kRowsPerFetch);
        QCOMPARE(model.fieldValue(RecordGridModel::kRowsPerFetch, Fields::Events::Subject).toString(),
                 QStringLiteral("Task %1").arg(RecordGridModel::kRowsPerFetch));

        // Selecting a row not yet read reads up to it, and no further than the list.
        QVERIFY(model.fetchUntilKey({QStringLiteral("T000499")}));
        QCOMPARE(model.rowCount(), 500);
        QVERIFY(!model.canFetchMore());
        QVERIFY(!model.fetchUntilKey({QStringLiteral("T000500")}));
        QCOMPARE(events.currentKey(), current);
    }
};

QTEST_MAIN(TestLargeStore)
#include "tst_largestore.moc"
