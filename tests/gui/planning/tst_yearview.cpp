// The year view: twelve calendars of one year, moved through by keys and
// buttons, coloured like the main window's calendars, every picked date
// handed to the main window.
#include "core/options/Options.h"
#include "core/settings/SettingsStore.h"
#include "gui/common/MonthCalendar.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/planning/YearView.h"
#include "support/ModalScript.h"
#include "support/OfficeFixture.h"

#include <QPushButton>
#include <QtTest>

using namespace dv;

namespace {

// Shorthand so dates read as year, month, day.
QDate d(int y, int m, int day) { return QDate(y, m, day); }

// Builds the view on the fixture's colour and holiday tables, opening on date; each date it hands
// out through pickDate is appended to picked, which must outlive the view. The 900×720 size is the
// large layout in layoutFollowsTheSize.
std::unique_ptr<YearView> openYear(OfficeFixture &office, const QDate &date, QList<QDate> *picked)
{
    DataModule &dm = office.data();
    auto view =
        std::make_unique<YearView>(YearView::Context{.colorHandle = &dm.tblColorEvents,
                                                     .holidays = &dm.tblHoliday,
                                                     .date = date,
                                                     .pickDate = [picked](const QDate &day) { picked->append(day); },
                                                     .editFilter = [] { return false; }});
    view->resize(900, 720);
    view->show();
    return view;
}

// The fill of a day's cell as painted (its left edge, clear of the number
// and of the corner mark).
QColor cellFill(MonthCalendar *cal, const QDate &date)
{
    // Scans the 42 cells of a six-week grid for the date among the month's own days, then reads
    // the pixel two right of that cell's left edge at mid-height; a date outside the month yields
    // an invalid QColor.
    const QImage image = cal->grab().toImage();
    for (int pos = 1; pos <= 42; ++pos) {
        if (cal->isInMonth(pos) && cal->dateOfCell(pos) == date) {
            const QRect r = cal->cellRect(pos);
            return image.pixelColor(r.left() + 2, r.center().y());
        }
    }
    return {};
}

} // namespace

class TestYearView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opensOnTheMainWindowsDate()
    {
        OfficeFixture office(d(2001, 3, 15));
        QList<QDate> picked;
        auto view = openYear(office, d(2001, 3, 15), &picked);
        QCOMPARE(view->objectName(), QStringLiteral("TfrmYear"));
        QCOMPARE(view->windowTitle(), QStringLiteral("Yearly calendar for 2001"));
        // All twelve calendars show the year of the given date, one month each in order.
        for (int m = 1; m <= 12; ++m) {
            QCOMPARE(view->calendar(m)->year(), 2001);
            QCOMPARE(view->calendar(m)->month(), m);
        }
        // The date's month is the current calendar.
        QCOMPARE(view->currentCalendar(), view->calendar(3));
        QCOMPARE(view->selectedDate(), d(2001, 3, 15));
        // The window asks to stay on top.
        QVERIFY(view->windowFlags() & Qt::WindowStaysOnTopHint);
        for (const char *name : {"btPrior", "btNext", "btFilter", "btClose"})
            QVERIFY2(view->findChild<QPushButton *>(QLatin1String(name)), name);
    }

    void keys_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QDate>("selected");
        QTest::addColumn<int>("currentMonth");
        QTest::addColumn<QString>("title");
        const QString y2001 = QStringLiteral("Yearly calendar for 2001");
        // A move that would leave the year does nothing, a move across a month end changes the
        // current calendar, and Page Down and Page Up go to another month or, from December or
        // January, to another year.
        QTest::newRow("Right on 31 March goes to 1 April in the April calendar")
            << d(2001, 3, 31) << QList<int>{Qt::Key_Right} << d(2001, 4, 1) << 4 << y2001;
        QTest::newRow("Right on 31 December does nothing")
            << d(2001, 12, 31) << QList<int>{Qt::Key_Right} << d(2001, 12, 31) << 12 << y2001;
        QTest::newRow("Left on 1 January does nothing")
            << d(2001, 1, 1) << QList<int>{Qt::Key_Left} << d(2001, 1, 1) << 1 << y2001;
        QTest::newRow("Down across the month end")
            << d(2001, 1, 28) << QList<int>{Qt::Key_Down} << d(2001, 2, 4) << 2 << y2001;
        QTest::newRow("Up across the month start")
            << d(2001, 2, 3) << QList<int>{Qt::Key_Up} << d(2001, 1, 27) << 1 << y2001;
        QTest::newRow("Up in the first week of January does nothing")
            << d(2001, 1, 5) << QList<int>{Qt::Key_Up} << d(2001, 1, 5) << 1 << y2001;
        QTest::newRow("Page Down in November selects 1 December")
            << d(2001, 11, 20) << QList<int>{Qt::Key_PageDown} << d(2001, 12, 1) << 12 << y2001;
        QTest::newRow("Page Down in December shows the next year on 1 December")
            << d(2001, 12, 20) << QList<int>{Qt::Key_PageDown} << d(2002, 12, 1) << 12
            << QStringLiteral("Yearly calendar for 2002");
        QTest::newRow("Page Up keeps the previous calendar's own day")
            << d(2001, 3, 15) << QList<int>{Qt::Key_PageUp} << d(2001, 2, 1) << 2 << y2001;
        QTest::newRow("Page Up in January shows the year before")
            << d(2001, 1, 15) << QList<int>{Qt::Key_PageUp} << d(2000, 1, 15) << 1
            << QStringLiteral("Yearly calendar for 2000");
        QTest::newRow("Left, Page Up, Page Down end on the 1st")
            << d(2001, 6, 30) << QList<int>{Qt::Key_Left, Qt::Key_PageUp, Qt::Key_PageDown} << d(2001, 6, 1) << 6
            << y2001;
    }
    void keys()
    {
        QFETCH(QDate, start);
        QFETCH(QList<int>, keys);
        OfficeFixture office(start);
        QList<QDate> picked;
        auto view = openYear(office, start, &picked);
        for (int key : keys)
            QTest::keyClick(view->currentCalendar(), Qt::Key(key));
        QTEST(view->selectedDate(), "selected");
        QTEST(view->currentCalendar()->month(), "currentMonth");
        QTEST(view->windowTitle(), "title");
        // Every key press hands the selected date to the main window.
        QCOMPARE(picked.size(), keys.size());
        QCOMPARE(picked.last(), view->selectedDate());
        // Keys pressed while a button has the focus reach the window first.
        QTest::keyClick(view->findChild<QPushButton *>(QStringLiteral("btFilter")), Qt::Key_Right);
        QCOMPARE(picked.size(), keys.size() + 1);
    }

    void priorAndNextKeepTheDays()
    {
        OfficeFixture office(d(2000, 2, 29));
        QList<QDate> picked;
        auto view = openYear(office, d(2000, 2, 29), &picked);
        view->findChild<QPushButton *>(QStringLiteral("btPrior"))->click();
        QCOMPARE(view->windowTitle(), QStringLiteral("Yearly calendar for 1999"));
        // Prior keeps the month and day where it can: 29 February 2000 has no match in 1999 and
        // becomes the 28th.
        QCOMPARE(view->selectedDate(), d(1999, 2, 28)); // no 29 February in 1999
        // The July calendar sits on its 1st.
        QCOMPARE(view->calendar(7)->date(), d(1999, 7, 1));
        view->findChild<QPushButton *>(QStringLiteral("btNext"))->click();
        view->findChild<QPushButton *>(QStringLiteral("btNext"))->click();
        // Two Next steps reach 2001 still on 28 February, and the last pick is that date.
        QCOMPARE(view->selectedDate(), d(2001, 2, 28));
        QCOMPARE(view->currentCalendar(), view->calendar(2));
        QCOMPARE(picked.last(), d(2001, 2, 28));
    }

    void colours_data()
    {
        // One row per store engine from the test helper.
        QTest::addColumn<QString>("engine");
        for (const QString &engine : test::engines())
            QTest::newRow(qPrintable(engine)) << engine;
    }
    void colours()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        OfficeFixture office(d(2001, 3, 15), QTime(10, 0), engine);
        // Seeds a day of done tasks, a mixed day, a plain holiday, a holiday with a pending task,
        // and a December task.
        office.addTask(d(2001, 4, 10), QTime(9, 0), QStringLiteral("Done"), true);
        office.addTask(d(2001, 4, 11), QTime(9, 0), QStringLiteral("Open"), false);
        office.addTask(d(2001, 4, 11), QTime(10, 0), QStringLiteral("Done too"), true);
        office.addHoliday(QStringLiteral("Spring Day"), d(2001, 4, 12));
        office.addHoliday(QStringLiteral("Work Day"), d(2001, 4, 13));
        office.addTask(d(2001, 4, 13), QTime(9, 0), QStringLiteral("On a holiday"), false);
        office.addTask(d(2001, 12, 24), QTime(9, 0), QStringLiteral("Christmas Eve"), false);
        const Options &o = Options::current();
        QList<QDate> picked;
        auto view = openYear(office, d(2001, 3, 15), &picked);
        MonthCalendar *april = view->calendar(4);
        // The button face is the fill of a day with nothing on it.
        const QColor face = april->palette().color(QPalette::Button);
        QCOMPARE(cellFill(april, d(2001, 4, 10)), o.doneBack);
        // The 11th mixes a pending and a done task and takes the not-done colour.
        QCOMPARE(cellFill(april, d(2001, 4, 11)), o.notDoneBack);
        QCOMPARE(cellFill(april, d(2001, 4, 12)), o.holidayBack);
        QCOMPARE(cellFill(april, d(2001, 4, 13)), o.notDoneBack); // the task wins over the holiday
        QCOMPARE(cellFill(april, d(2001, 4, 14)), face);
        // December is coloured too, not only the months near the start date.
        QCOMPARE(cellFill(view->calendar(12), d(2001, 12, 24)), o.notDoneBack);
        // The selected day of another calendar shows its marking; the current
        // calendar's keeps the selection colour.
        QTest::keyClick(view->currentCalendar(), Qt::Key_PageDown);
        // Page Down moves the selection to 1 April, making April current.
        QCOMPARE(view->selectedDate(), d(2001, 4, 1));
        QVERIFY(cellFill(april, d(2001, 4, 1)) != face);
        // 15 March has no task, so in the March calendar, no longer current, it shows the plain
        // face.
        QCOMPARE(cellFill(view->calendar(3), d(2001, 3, 15)), face);
    }

    void layoutFollowsTheSize_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("header");
        QTest::addColumn<bool>("labels");
        QTest::addColumn<int>("fontSize"); // 0: the options' calendar font size
        // Shrinking the window drops the weekday header, then uses smaller cell fonts, then drops
        // the labels too.
        QTest::newRow("large") << QSize(900, 720) << true << true << 0;
        QTest::newRow("default size") << QSize(449, 336) << false << true << 0;
        QTest::newRow("small") << QSize(449, 240) << false << true << 6;
        QTest::newRow("very small") << QSize(400, 150) << false << false << 4;
    }
    void layoutFollowsTheSize()
    {
        QFETCH(QSize, size);
        QFETCH(int, fontSize);
        OfficeFixture office(d(2001, 3, 15));
        QList<QDate> picked;
        auto view = openYear(office, d(2001, 3, 15), &picked);
        view->resize(size);
        // Lets the resize be laid out before the calendars are measured.
        QCoreApplication::processEvents();
        // Each calendar is a quarter of the width plus one: at 900 pixels, 226 wide at x 0, 225,
        // 450 and 675, three rows deep.
        const int width = view->width() / 4 + 1;
        for (int m = 1; m <= 12; ++m) {
            MonthCalendar *cal = view->calendar(m);
            QTEST(cal->showWeekdayHeader(), "header");
            QTEST(cal->showLabels(), "labels");
            QCOMPARE(cal->cellFont().pointSize(), fontSize ? fontSize : Options::current().calendarFont.pointSize());
            QCOMPARE(cal->width(), width);
            // Neighbours overlap by a pixel; rows are a pixel apart.
            QCOMPARE(cal->x(), ((m - 1) % 4) * (width - 1));
            QCOMPARE(cal->y(), ((m - 1) / 4) * (cal->height() + 1));
        }
    }

    void clickPicksAndDoubleClickCloses()
    {
        OfficeFixture office(d(2001, 3, 15));
        QList<QDate> picked;
        auto view = openYear(office, d(2001, 3, 15), &picked);
        // Mouse positions need the window shown and laid out.
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        // Walks the cells to the month's own given day, which must exist, and returns its centre.
        const auto cellOf = [](MonthCalendar *cal, int day) {
            int pos = 1;
            while (!(cal->isInMonth(pos) && cal->dayOfCell(pos) == day))
                ++pos;
            return cal->cellRect(pos).center();
        };
        QTest::mouseClick(view->calendar(8), Qt::LeftButton, {}, cellOf(view->calendar(8), 9));
        // A single click picks 9 August, makes August current and leaves the window open.
        QCOMPARE(view->currentCalendar(), view->calendar(8));
        QCOMPARE(picked, QList<QDate>{d(2001, 8, 9)});
        QVERIFY(view->isVisible());
        QTest::mouseDClick(view->calendar(5), Qt::LeftButton, {}, cellOf(view->calendar(5), 20));
        QCOMPARE(picked.last(), d(2001, 5, 20));
        // A double click picks 20 May and closes the view as accepted.
        QVERIFY(!view->isVisible());
        QCOMPARE(view->result(), int(QDialog::Accepted));
    }

    void placementIsKept()
    {
        OfficeFixture office(d(2001, 3, 15));
        QList<QDate> picked;
        {
            auto view = openYear(office, d(2001, 3, 15), &picked);
            // Starts at the size openYear set.
            QCOMPARE(view->size(), QSize(900, 720));
            view->resize(640, 480);
            view->move(120, 90);
            // Escape closes the view; its new size is then found in the root properties.
            QTest::keyClick(view->currentCalendar(), Qt::Key_Escape);
            QVERIFY(!view->isVisible());
        }
        SettingsStore &s = office.settings();
        QCOMPARE(s.readProperty(RootProperties::YearWidth), 640);
        QCOMPARE(s.readProperty(RootProperties::YearHeight), 480);
        DataModule &dm = office.data();
        // A view built with empty callbacks still opens at the stored 640×480.
        YearView again({.colorHandle = &dm.tblColorEvents,
                        .holidays = &dm.tblHoliday,
                        .date = d(2001, 3, 15),
                        .pickDate = {},
                        .editFilter = {}});
        QCOMPARE(again.size(), QSize(640, 480));
    }

    // Through the main window's command: a key and a double click move the
    // main window's calendars, and the double click closes the view.
    void picksDriveTheMainWindow()
    {
        OfficeFixture office(d(2001, 3, 15));
        office.show();
        // The script runs inside the modal year view opened by menYear.
        test::ModalScript script({[](QWidget *w) {
            auto *view = qobject_cast<YearView *>(w);
            QVERIFY(view);
            QVERIFY(QTest::qWaitForWindowExposed(view));
            // Right picks 16 March before the double click picks 20 May.
            QTest::keyClick(view->currentCalendar(), Qt::Key_Right);
            MonthCalendar *may = view->calendar(5);
            int pos = 1;
            while (!(may->isInMonth(pos) && may->dayOfCell(pos) == 20))
                ++pos;
            QTest::mouseDClick(may, Qt::LeftButton, {}, may->cellRect(pos).center());
        }});
        office.trigger(QStringLiteral("menYear"));
        QCOMPARE(script.seen, QStringList{QStringLiteral("TfrmYear:Yearly calendar for 2001")});
        // The main window follows the last pick.
        QCOMPARE(office.window().currentDate(), d(2001, 5, 20));
    }
};

QTEST_MAIN(TestYearView)
#include "tst_yearview.moc"
