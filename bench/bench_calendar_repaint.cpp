// Repainting the main window's four month calendars: every visible day cell
// costs one holiday evaluation and one day status (an index seek and a read
// over that day's tasks), on a store of 1,000,000 tasks over twenty years
// and 1,000 holiday rules. The floor is the same reads done by prepared
// SQLite statements through the C API.
//
// The store is generated once into $DV_BENCH_DATA/calendar (default
// /tmp/dayvault-bench-calendar) and reused by later runs. With
// $DV_BENCH_ALIAS set, the calendars read that alias of the engine
// configuration instead (a PostgreSQL database filled with the same kind of
// data beforehand); the SQLite floor is then not measured. A smoke run
// (BenchSupport.h) uses 2,000 tasks and 20 holiday rules in
// $DV_BENCH_DATA/calendar-smoke.
#include "BenchSupport.h"
#include "DayMarkFloor.h"
#include "ScaleData.h"
#include "core/common/Session.h"
#include "core/datastore/DayCount.h"
#include "core/datastore/Store.h"
#include "core/filters/FilterAccepts.h"
#include "core/filters/FilterSettings.h"
#include "core/holidays/HolidayFinder.h"
#include "core/options/Options.h"
#include "core/records/DataModule.h"
#include "core/records/Tables.h"
#include "gui/common/MonthCalendar.h"
#include "gui/mainwindow/CalendarPanel.h"
#include "gui/mainwindow/DayMarker.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include <cstring>
#include <memory>

using namespace dv;

namespace {

const int kTasks = bench::scaled(1000000, 2000);
const int kHolidays = bench::scaled(1000, 20);
constexpr int kUsers = 50;
const QDate kFirstDay(2010, 1, 1);
const QDate kLastDay(2029, 12, 31);
const QDate kShown(2020, 3, 15); // cal2's day: February to May 2020 on screen

// A folder of its own: the store of the other benchmarks has no holiday rules.
QString dataFolder() { return bench::dataFolder(QStringLiteral("calendar")); }

AliasSettings aliasSettings() { return bench::folderAlias(dataFolder()); }

void exec(sqlite3 *db, const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        qFatal("%s: %s", sql, error);
    }
}

int countRows(sqlite3 *db, const char *table)
{
    sqlite3_stmt *st = nullptr;
    const QByteArray sql = QByteArray("SELECT count(*) FROM ") + table;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
        return -1;
    const int n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
    sqlite3_finalize(st);
    return n;
}

QString userId(int i) { return QStringLiteral("U%1").arg(i, 2, 10, QLatin1Char('0')); }

void bindText(sqlite3_stmt *st, int column, const QByteArray &text)
{
    sqlite3_bind_text(st, column, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

// Runs one insert statement `rows` times; bind(st, i) binds row i.
template<typename Bind>
void insertRows(sqlite3 *db, const char *sql, int rows, Bind bind)
{
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        qFatal("prepare: %s", sqlite3_errmsg(db));
    for (int i = 0; i < rows; ++i) {
        bind(st, i);
        if (sqlite3_step(st) != SQLITE_DONE)
            qFatal("insert: %s", sqlite3_errmsg(db));
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
}

// Tasks spread evenly over the twenty years, in the order an office adds
// them; a third done, a tenth private, most for one user.
void generateTasks(sqlite3 *db)
{
    QRandomGenerator rng(42);
    const int firstDay = dayNumber(kFirstDay);
    const int days = int(kFirstDay.daysTo(kLastDay)) + 1;
    const QStringList categories{"Office", "Sales", "Calls", "Meetings", "Admin", "Travel"};
    insertRows(db,
               "INSERT INTO dayvault (Recno, Date, Time, Who, Subject, Done, Private, Priority, Category, "
               "Alarm, \"From\") VALUES (?,?,?,?,?,?,?,?,?,?,?)",
               kTasks, [&](sqlite3_stmt *st, int i) {
                   const int user = int(rng.bounded(kUsers));
                   const bool everybody = rng.bounded(20) == 0;
                   const QByteArray category = categories.at(int(rng.bounded(categories.size()))).toUtf8();
                   bindText(st, 1, QStringLiteral("bench%1").arg(i, 7, 10, QLatin1Char('0')).toUtf8());
                   sqlite3_bind_int(st, 2, firstDay + int(rng.bounded(days)));
                   sqlite3_bind_int(st, 3, int(rng.bounded(24 * 4)) * 15 * 60 * 1000);
                   bindText(st, 4, everybody ? QByteArray("Everybody") : (userId(user) + QLatin1Char(';')).toUtf8());
                   bindText(st, 5, QStringLiteral("Task %1").arg(i).toUtf8());
                   sqlite3_bind_int(st, 6, rng.bounded(3) == 0 ? 1 : 0);
                   sqlite3_bind_int(st, 7, rng.bounded(10) == 0 ? 1 : 0);
                   sqlite3_bind_text(st, 8, "3 - Med", -1, SQLITE_STATIC);
                   bindText(st, 9, category);
                   sqlite3_bind_int(st, 10, rng.bounded(8) == 0 ? 1 : 0);
                   bindText(st, 11, userId(user).toUtf8());
               });
}

// A thousand rules of every kind: one-time spans (vacations), annual days
// and floating days, for everybody or for one user, some ended.
void generateHolidays(sqlite3 *db)
{
    QRandomGenerator rng(7);
    insertRows(db,
               "INSERT INTO taskhol (Recno, Holiday, Global, Who, Fixed, FixStart, FixEnd, Floating, Nth, "
               "DayOfWeek, Imonth, MonthDay, \"Until\", QUntil) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
               kHolidays, [&](sqlite3_stmt *st, int i) {
                   const bool global = rng.bounded(4) == 0;
                   const QByteArray who =
                       global ? QByteArray("Everybody") : (userId(int(rng.bounded(kUsers))) + u';').toUtf8();
                   const int kind = int(rng.bounded(3)); // 0 one time, 1 specific day, 2 floating
                   const QDate start = kFirstDay.addDays(rng.bounded(int(kFirstDay.daysTo(kLastDay))));
                   const int month = kind == 0 ? start.month() : int(rng.bounded(12)) + 1;
                   const int nth = int(rng.bounded(5)) + 1;
                   const int weekday = int(rng.bounded(7)) + 1;
                   const int monthDay = kind == 0   ? start.day()
                                        : kind == 1 ? int(rng.bounded(28)) + 1
                                                    : (nth - 1) * 7 + weekday;
                   bindText(st, 1, QStringLiteral("hol%1").arg(i).toUtf8());
                   bindText(st, 2, QStringLiteral("Holiday %1").arg(i).toUtf8());
                   sqlite3_bind_int(st, 3, global ? 1 : 0);
                   bindText(st, 4, who);
                   sqlite3_bind_int(st, 5, kind == 0 ? 1 : 0);
                   sqlite3_bind_int(st, 6, dayNumber(start));
                   sqlite3_bind_int(st, 7, dayNumber(start.addDays(rng.bounded(14))));
                   sqlite3_bind_int(st, 8, kind == 2 ? 1 : 0);
                   sqlite3_bind_int(st, 9, nth);
                   sqlite3_bind_int(st, 10, weekday);
                   sqlite3_bind_int(st, 11, month);
                   sqlite3_bind_int(st, 12, monthDay);
                   sqlite3_bind_int(st, 13, dayNumber(kLastDay));
                   sqlite3_bind_int(st, 14, rng.bounded(5) == 0 ? 1 : 0);
               });
}

void ensureStore()
{
    const QString folder = dataFolder();
    const QString file = Store::sqliteFileName(folder);
    if (QFile::exists(file)) {
        sqlite3 *db = nullptr;
        sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        const bool complete = countRows(db, "dayvault") == kTasks && countRows(db, "taskhol") == kHolidays;
        sqlite3_close(db);
        if (complete)
            return;
        QDir(folder).removeRecursively();
    }
    QDir().mkpath(folder);
    createOfficeStore(aliasSettings());
    sqlite3 *db = nullptr;
    sqlite3_open(file.toUtf8().constData(), &db);
    exec(db, "BEGIN IMMEDIATE");
    generateTasks(db);
    generateHolidays(db);
    exec(db, "COMMIT");
    exec(db, "ANALYZE");
    sqlite3_close(db);
}

// The program's own pieces: the calendars, the day marker on the colour
// handle and the shared holiday handle, the filter with nothing switched on
// (the private rule still runs for every record).
QString benchAlias() { return qEnvironmentVariable("DV_BENCH_ALIAS"); }

struct Calendars {
    std::unique_ptr<Store> store =
        benchAlias().isEmpty() ? openOfficeStore(aliasSettings()) : openOfficeStore(benchAlias());
    DataModule data{*store};
    FilterSettings filter;
    CalendarPanel panel;
    DayMarker marker{panel};
    QImage image{QSize(280, 307), QImage::Format_ARGB32_Premultiplied};

    Calendars()
    {
        Session::current().currentUserId = userId(7);
        FilterSettings::setInstance(&filter);
        installFilter(data, &filter);
        data.openAll();
        marker.setColorHandle(&data.tblColorEvents);
        marker.setHolidayHandle(&data.tblHoliday);
        marker.setOptionsReady(true);
        panel.setCellPainter(&marker);
        panel.resize(280, 307);
        panel.resizeCalendars();
        panel.start(kShown);
    }
    ~Calendars() { FilterSettings::setInstance(nullptr); }

    void repaint()
    {
        QPainter p(&image);
        for (int i = 0; i < 4; ++i) {
            MonthCalendar *cal = panel.calendar(i);
            cal->render(&p, cal->pos());
        }
    }

    // The dates the four calendars mark: the in-month days.
    QList<QDate> visibleDays() const
    {
        QList<QDate> days;
        for (int i = 0; i < 4; ++i) {
            const QDate d = panel.calendar(i)->date();
            for (int day = 1; day <= d.daysInMonth(); ++day)
                days << QDate(d.year(), d.month(), day);
        }
        return days;
    }
};

// Made once and never destroyed: it must not outlive the application object.
Calendars &calendars()
{
    static Calendars *c = new Calendars;
    return *c;
}

// Registered only without DV_BENCH_ALIAS: it reads the generated SQLite store.
void BM_RepaintFloorSqlite(benchmark::State &state)
{
    bench::DayMarkFloor floor(Store::sqliteFileName(dataFolder()));
    const QList<QDate> days = calendars().visibleDays();
    const QByteArray user = userId(7).toUtf8();
    for (auto _ : state)
        benchmark::DoNotOptimize(floor.pass(days, user));
}

// Argument 0: every marking on (the default options); 1: task marking only;
// 2: holidays only.
void BM_RepaintFourCalendars(benchmark::State &state)
{
    Calendars &c = calendars();
    Options &o = Options::current();
    o.colorHolidays = state.range(0) != 1;
    o.colorDone = o.colorNotDone = state.range(0) != 2;
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state)
        c.repaint();
    const double ours = double(timer.nsecsElapsed()) / double(state.iterations());
    state.SetLabel(state.range(0) == 0 ? "all marking" : state.range(0) == 1 ? "tasks only" : "holidays only");
    if (!benchAlias().isEmpty())
        return;
    // The floor for the same cells, measured in the same run, and the ratio.
    bench::DayMarkFloor floor(Store::sqliteFileName(dataFolder()));
    const QList<QDate> days = c.visibleDays();
    const QByteArray user = userId(7).toUtf8();
    constexpr int kFloorPasses = 20;
    timer.restart();
    for (int i = 0; i < kFloorPasses; ++i)
        benchmark::DoNotOptimize(floor.pass(days, user));
    const double floorNs = double(timer.nsecsElapsed()) / kFloorPasses;
    state.counters["cells"] = double(days.size());
    state.counters["floor_ms"] = floorNs / 1e6;
    state.counters["x_floor"] = ours / floorNs;
}
BENCHMARK(BM_RepaintFourCalendars)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(bench::scaled(9, 1))
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (benchAlias().isEmpty()) {
        ensureStore();
        benchmark::RegisterBenchmark("BM_RepaintFloorSqlite", BM_RepaintFloorSqlite)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(bench::scaled(9, 1))
            ->ReportAggregatesOnly(true);
    }
    return bench::runBenchmarks(&argc, argv);
}
