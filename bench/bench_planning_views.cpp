// The planning views on the scale store (1,000,000 tasks over twenty years,
// 50 users, 1,000 holiday rules):
// - the year view: twelve month calendars coloured from the store and
//   painted (every in-month day: its holidays for the user and its marking
//   status);
// - the activity grid: one month's tasks for everybody read, placed in
//   half-hour slots with the days' holiday shades, and the grid painted.
// Each beside its floor: the same rows read by prepared SQLite statements
// through the C API in the same run.
#include "BenchSupport.h"
#include "ScaleData.h"
#include "core/common/Session.h"
#include "core/datastore/DayCount.h"
#include "core/filters/FilterAccepts.h"
#include "core/filters/FilterSettings.h"
#include "core/options/Options.h"
#include "core/records/DataModule.h"
#include "core/settings/SettingsStore.h"
#include "gui/common/MonthCalendar.h"
#include "gui/planning/ActivityGridView.h"
#include "gui/planning/YearView.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTableView>
#include <QTemporaryDir>

#include <cstring>
#include <memory>

using namespace dv;

namespace {

// The store's last year: done tasks before it, a third done in it.
QDate shownDay(const bench::ScaleSpec &spec) { return spec.firstDay.addYears(spec.years - 1).addDays(70); }

struct Views {
    bench::SharedScaleStore scale;
    QTemporaryDir settingsDir;
    SettingsStore settings{settingsDir.filePath(QStringLiteral("settings.ini"))};
    DataModule data{*scale.store};
    FilterSettings filter;
    std::unique_ptr<YearView> year;
    std::unique_ptr<ActivityGridView> grid;

    Views()
    {
        SettingsStore::setInstance(&settings);
        Session::current().currentUserId = bench::userId(7);
        FilterSettings::setInstance(&filter);
        installFilter(data, &filter);
        data.openAll();
        year = std::make_unique<YearView>(YearView::Context{.colorHandle = &data.tblColorEvents,
                                                            .holidays = &data.tblHoliday,
                                                            .date = shownDay(scale.spec),
                                                            .pickDate = {},
                                                            .editFilter = {}});
        year->resize(1000, 760); // every part of a calendar shows
        year->show();
        grid = std::make_unique<ActivityGridView>(ActivityGridView::Context{.data = &data, .editFilter = {}});
        grid->showMonth(shownDay(scale.spec));
        grid->resize(900, 700);
        grid->show();
    }
    ~Views()
    {
        grid.reset();
        year.reset();
        FilterSettings::setInstance(nullptr);
        SettingsStore::setInstance(nullptr);
    }

    void paintYear(QImage &image)
    {
        QPainter p(&image);
        for (int m = 1; m <= 12; ++m) {
            MonthCalendar *cal = year->calendar(m);
            cal->render(&p, cal->pos());
        }
    }
    void paintGrid(QImage &image)
    {
        QPainter p(&image);
        grid->grid()->render(&p);
    }
};

// Made once and never destroyed: it must not outlive the application object.
Views &views()
{
    static Views *v = new Views;
    return *v;
}

sqlite3 *openFloor()
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(Store::sqliteFileName(views().scale.folder).toUtf8().constData(), &db, SQLITE_OPEN_READONLY,
                    nullptr);
    return db;
}

// The year's floor: per month the holiday rules of the month and its
// neighbours, per day the day's tasks in time order up to the first visible
// pending one.
int yearFloorPass(sqlite3 *db, int year, const QByteArray &user)
{
    sqlite3_stmt *tasks = nullptr;
    sqlite3_stmt *holidays = nullptr;
    sqlite3_prepare_v2(db, "SELECT Done, Private, Who FROM dayvault WHERE Date = ? ORDER BY Date, Time, dv_rowid", -1,
                       &tasks, nullptr);
    sqlite3_prepare_v2(
        db,
        "SELECT Holiday, Global, Who, Fixed, FixStart, FixEnd, Floating, Nth, DayOfWeek, Imonth, "
        "MonthDay, \"Until\", QUntil FROM taskhol WHERE Imonth BETWEEN ? AND ? ORDER BY Imonth, dv_rowid",
        -1, &holidays, nullptr);
    int found = 0;
    for (QDate day(year, 1, 1); day.year() == year; day = day.addDays(1)) {
        if (day.day() == 1) {
            sqlite3_bind_int(holidays, 1, day.month() - 1);
            sqlite3_bind_int(holidays, 2, day.month() + 1);
            while (sqlite3_step(holidays) == SQLITE_ROW)
                found += sqlite3_column_int(holidays, 3);
            sqlite3_reset(holidays);
        }
        sqlite3_bind_int(tasks, 1, dayNumber(day));
        while (sqlite3_step(tasks) == SQLITE_ROW) {
            const bool priv = sqlite3_column_int(tasks, 1) != 0;
            const char *who = reinterpret_cast<const char *>(sqlite3_column_text(tasks, 2));
            const bool visible = !priv || (who && std::strstr(who, user.constData()));
            if (visible && sqlite3_column_int(tasks, 0) == 0) {
                ++found;
                break;
            }
        }
        sqlite3_reset(tasks);
    }
    sqlite3_finalize(tasks);
    sqlite3_finalize(holidays);
    return found;
}

// The month's floor: every task of the month (and of the evening before) in
// date and time order, with the fields the grid shows, placed into slots.
int monthFloorPass(sqlite3 *db, const QDate &month, const QByteArray &user)
{
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT Date, Time, Duration, Done, Private, Who, Category, Subject FROM dayvault "
                       "WHERE Date BETWEEN ? AND ? ORDER BY Date, Time, dv_rowid",
                       -1, &st, nullptr);
    const QDate first(month.year(), month.month(), 1);
    const int firstDay = dayNumber(first);
    sqlite3_bind_int(st, 1, firstDay - 1);
    sqlite3_bind_int(st, 2, firstDay + first.daysInMonth() - 1);
    std::vector<char> slots(size_t(first.daysInMonth() * 48), 0);
    int rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const bool priv = sqlite3_column_int(st, 4) != 0;
        const char *who = reinterpret_cast<const char *>(sqlite3_column_text(st, 5));
        if (priv && !(who && std::strstr(who, user.constData())))
            continue;
        benchmark::DoNotOptimize(sqlite3_column_text(st, 6));
        benchmark::DoNotOptimize(sqlite3_column_text(st, 7));
        const long long start = (sqlite3_column_int(st, 0) - firstDay) * 1440LL + sqlite3_column_int(st, 1) / 60000;
        const long long end = start + std::max(sqlite3_column_int(st, 2), 1);
        for (long long s = std::max(0LL, start / 30); s <= (end - 1) / 30 && s < (long long)slots.size(); ++s)
            slots[size_t(s)] = slots[size_t(s)] ? '*' : (sqlite3_column_int(st, 3) ? 'd' : 'n');
        ++rows;
    }
    sqlite3_finalize(st);
    return rows;
}

void BM_YearViewTwelveCalendars(benchmark::State &state)
{
    Views &v = views();
    QImage image(v.year->size(), QImage::Format_ARGB32_Premultiplied);
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state)
        v.paintYear(image);
    const double ours = double(timer.nsecsElapsed()) / double(state.iterations());
    sqlite3 *db = openFloor();
    const QByteArray user = bench::userId(7).toUtf8();
    const int year = v.year->shownYear();
    constexpr int kFloorPasses = 10;
    timer.restart();
    for (int i = 0; i < kFloorPasses; ++i)
        benchmark::DoNotOptimize(yearFloorPass(db, year, user));
    const double floorNs = double(timer.nsecsElapsed()) / kFloorPasses;
    sqlite3_close(db);
    state.counters["floor_ms"] = floorNs / 1e6;
    state.counters["x_floor"] = ours / floorNs;
}
BENCHMARK(BM_YearViewTwelveCalendars)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(bench::scaled(5, 1))
    ->ReportAggregatesOnly(true);

void BM_ActivityGridMonthEverybody(benchmark::State &state)
{
    Views &v = views();
    QImage image(v.grid->grid()->size(), QImage::Format_ARGB32_Premultiplied);
    QElapsedTimer timer;
    timer.start();
    // Argument 1: another month each time (rows not yet in the store's
    // page cache), as a user paging through the months meets them.
    const bool moving = state.range(0) == 1;
    const QDate shown = shownDay(v.scale.spec);
    int step = 0;
    for (auto _ : state) {
        if (moving)
            v.grid->showMonth(shown.addMonths(-(++step % 120)));
        else
            v.grid->build();
        v.paintGrid(image);
    }
    const double ours = double(timer.nsecsElapsed()) / double(state.iterations());
    sqlite3 *db = openFloor();
    const QByteArray user = bench::userId(7).toUtf8();
    constexpr int kFloorPasses = 10;
    int rows = 0;
    timer.restart();
    for (int i = 0; i < kFloorPasses; ++i)
        rows = monthFloorPass(db, moving ? shown.addMonths(-(120 + i)) : shown, user);
    v.grid->showMonth(shown);
    const double floorNs = double(timer.nsecsElapsed()) / kFloorPasses;
    sqlite3_close(db);
    state.counters["tasks"] = rows;
    state.counters["floor_ms"] = floorNs / 1e6;
    state.counters["x_floor"] = ours / floorNs;
}
BENCHMARK(BM_ActivityGridMonthEverybody)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(bench::scaled(5, 1))
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return bench::runBenchmarks(&argc, argv);
}
