#include "gui/common/MonthCalendar.h"
#include "gui/common/MonthNavigator.h"
#include "gui/mainwindow/CalendarPanel.h"

#include <QSignalSpy>
#include <QtTest>

using namespace dv;

// The month grid on its own, and the four calendars kept on consecutive months.
class TestMonthCalendar : public QObject {
    Q_OBJECT

    static QDate d(int y, int m, int day) { return QDate(y, m, day); }

    struct Panel {
        CalendarPanel panel;
        Panel(const QDate &start)
        {
            panel.resize(280, 307);
            panel.resizeCalendars(); // a hidden widget gets its resize event only when shown
            panel.start(start);
        }
        QDate date(int i) const { return panel.calendar(i)->date(); }
    };

private Q_SLOTS:
    void cellGeometry_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("firstDay");
        QTest::addColumn<int>("positionOfFirst");
        // 1 March 2001 was a Thursday.
        QTest::newRow("Sunday first") << d(2001, 3, 15) << int(Qt::Sunday) << 5;
        QTest::newRow("Monday first") << d(2001, 3, 15) << int(Qt::Monday) << 4;
        // 1 April 2001 was a Sunday: first cell with Sunday first, last column with Monday first.
        QTest::newRow("first in first cell") << d(2001, 4, 2) << int(Qt::Sunday) << 1;
        QTest::newRow("first in last column") << d(2001, 4, 2) << int(Qt::Monday) << 7;
    }
    void cellGeometry()
    {
        QFETCH(QDate, date);
        QFETCH(int, firstDay);
        QFETCH(int, positionOfFirst);
        MonthCalendar cal;
        cal.resize(200, 180);
        cal.setFirstDayOfWeek(Qt::DayOfWeek(firstDay));
        cal.setDate(date);
        QCOMPARE(cal.positionOfFirst(), positionOfFirst);
        const QDate first(date.year(), date.month(), 1);
        QCOMPARE(cal.dateOfCell(positionOfFirst), first);
        QCOMPARE(cal.dateOfCell(positionOfFirst - 1), first.addDays(-1));
        QVERIFY(!cal.isInMonth(positionOfFirst - 1));
        QVERIFY(cal.isInMonth(positionOfFirst));
        QCOMPARE(cal.dayOfCell(42), first.addDays(42 - positionOfFirst).day());
        // A point inside each cell's rectangle gives that cell back.
        for (int pos : {1, positionOfFirst, 23, 42})
            QCOMPARE(cal.cellAt(cal.cellRect(pos).center()), pos);
        QCOMPARE(cal.cellAt(QPoint(-5, -5)), -1);
        QCOMPARE(cal.cellAt(QPoint(100, 2)), -1); // the month label above the cells
    }

    void settingADateEmitsItsEvents_data()
    {
        QTest::addColumn<QDate>("to");
        QTest::addColumn<int>("dates");
        QTest::addColumn<int>("months");
        QTest::addColumn<int>("years");
        QTest::newRow("same month") << d(2001, 3, 20) << 1 << 0 << 0;
        QTest::newRow("next month") << d(2001, 4, 1) << 1 << 1 << 0;
        QTest::newRow("next year") << d(2002, 3, 15) << 1 << 1 << 1;
        QTest::newRow("same day") << d(2001, 3, 15) << 0 << 0 << 0;
    }
    void settingADateEmitsItsEvents()
    {
        QFETCH(QDate, to);
        MonthCalendar cal;
        cal.setDate(d(2001, 3, 15));
        QSignalSpy dates(&cal, &MonthCalendar::dateChanged);
        QSignalSpy months(&cal, &MonthCalendar::monthChanged);
        QSignalSpy years(&cal, &MonthCalendar::yearChanged);
        cal.setDate(to);
        QTEST(int(dates.count()), "dates");
        QTEST(int(months.count()), "months");
        QTEST(int(years.count()), "years");
    }

    void clickAndDoubleClick()
    {
        MonthCalendar cal;
        cal.resize(200, 180);
        cal.setDate(d(2001, 3, 15));
        QSignalSpy clicked(&cal, &MonthCalendar::clicked);
        QSignalSpy doubled(&cal, &MonthCalendar::cellDoubleClicked);
        const int pos20 = cal.positionOfFirst() + 19;
        QTest::mouseClick(&cal, Qt::LeftButton, {}, cal.cellRect(pos20).center());
        QCOMPARE(cal.date(), d(2001, 3, 20));
        QCOMPARE(clicked.count(), 1);
        // A grey day of the neighbouring month does not change the date.
        QTest::mouseClick(&cal, Qt::LeftButton, {}, cal.cellRect(1).center());
        QCOMPARE(cal.date(), d(2001, 3, 20));
        QCOMPARE(clicked.count(), 2);
        QTest::mouseDClick(&cal, Qt::LeftButton, {}, cal.cellRect(pos20).center());
        QCOMPARE(doubled.count(), 1);
        QCOMPARE(doubled.at(0).at(0).toInt(), 20);
        QCOMPARE(doubled.at(0).at(1).toInt(), pos20);
        QCOMPARE(doubled.at(0).at(2).toBool(), true);
    }

    void alignmentKeepsReducingTheDay_data()
    {
        QTest::addColumn<QDate>("cal2");
        QTest::addColumn<QDate>("cal1");
        QTest::addColumn<QDate>("cal3");
        QTest::addColumn<QDate>("cal4");
        QTest::newRow("31 March") << d(2001, 3, 31) << d(2001, 2, 28) << d(2001, 4, 30) << d(2001, 5, 30);
        QTest::newRow("31 March leap") << d(2004, 3, 31) << d(2004, 2, 29) << d(2004, 4, 30) << d(2004, 5, 30);
        QTest::newRow("January") << d(2001, 1, 15) << d(2000, 12, 15) << d(2001, 2, 15) << d(2001, 3, 15);
    }
    void alignmentKeepsReducingTheDay()
    {
        QFETCH(QDate, cal2);
        Panel p(cal2);
        QCOMPARE(p.panel.currentCalendar(), p.panel.calendar(1));
        QCOMPARE(p.date(1), cal2);
        QTEST(p.date(0), "cal1");
        QTEST(p.date(2), "cal3");
        QTEST(p.date(3), "cal4");
    }

    void cal4CurrentInDecember()
    {
        Panel p(d(2001, 10, 10));
        p.panel.makeCurrent(p.panel.calendar(3));
        p.panel.setCurrentDate(d(2001, 12, 5));
        QCOMPARE(p.date(0).month(), 9);
        QCOMPARE(p.date(1).month(), 10);
        QCOMPARE(p.date(2).month(), 11);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(p.date(i).year(), 2001);
    }

    void commands_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("next month 31 Jan") << d(2001, 1, 31) << "nextMonth" << d(2001, 2, 28);
        QTest::newRow("prior month 31 Mar") << d(2001, 3, 31) << "priorMonth" << d(2001, 2, 28);
        QTest::newRow("next year 29 Feb") << d(2000, 2, 29) << "nextYear" << d(2001, 2, 28);
        QTest::newRow("prior year") << d(2001, 6, 1) << "priorYear" << d(2000, 6, 1);
        QTest::newRow("right on 31 Dec") << d(2001, 12, 31) << "right" << d(2002, 1, 1);
        QTest::newRow("left on 1 Jan") << d(2002, 1, 1) << "left" << d(2001, 12, 31);
        QTest::newRow("week back") << d(2001, 3, 3) << "weekBack" << d(2001, 2, 24);
    }
    void commands()
    {
        QFETCH(QDate, start);
        QFETCH(QString, command);
        QFETCH(QDate, expected);
        Panel p(start);
        QSignalSpy followed(&p.panel, &CalendarPanel::currentDateChanged);
        if (command == QLatin1String("nextMonth"))
            p.panel.nextMonth();
        else if (command == QLatin1String("priorMonth"))
            p.panel.priorMonth();
        else if (command == QLatin1String("nextYear"))
            p.panel.nextYear();
        else if (command == QLatin1String("priorYear"))
            p.panel.priorYear();
        else if (command == QLatin1String("right"))
            p.panel.moveDays(1);
        else if (command == QLatin1String("left"))
            p.panel.moveDays(-1);
        else if (command == QLatin1String("weekBack"))
            p.panel.moveDays(-7);
        QCOMPARE(p.panel.currentDate(), expected);
        // The day panel was told exactly once, with the new day.
        QCOMPARE(followed.count(), 1);
        QCOMPARE(followed.at(0).at(0).toDate(), expected);
        // The other calendars follow, in consecutive months.
        QCOMPARE(p.date(0), expected.addMonths(-1));
        QCOMPARE(p.date(2), expected.addMonths(1));
        QCOMPARE(p.date(3).month(), expected.addMonths(2).month());
        QCOMPARE(p.panel.navigator()->date(), expected);
    }

    void clickOnAnotherCalendarMakesItCurrent()
    {
        Panel p(d(2001, 3, 15));
        MonthCalendar *cal3 = p.panel.calendar(2);
        QSignalSpy followed(&p.panel, &CalendarPanel::currentDateChanged);
        const int pos = cal3->positionOfFirst() + 9; // 10 April
        QTest::mouseClick(cal3, Qt::LeftButton, {}, cal3->cellRect(pos).center());
        QCOMPARE(p.panel.currentCalendar(), cal3);
        QCOMPARE(p.panel.currentDate(), d(2001, 4, 10));
        QVERIFY(!followed.isEmpty());
        QCOMPARE(followed.last().at(0).toDate(), d(2001, 4, 10));
        QCOMPARE(cal3->outerBevel(), MonthCalendar::Bevel::Raised);
        QCOMPARE(p.panel.calendar(1)->outerBevel(), MonthCalendar::Bevel::Lowered);
        QCOMPARE(cal3->selectedBackground(), p.panel.selectedDayFill());
        QVERIFY(cal3->selectedFrame());
        QCOMPARE(p.panel.calendar(1)->selectedBackground(), p.panel.palette().color(QPalette::Button));
        QVERIFY(!p.panel.calendar(1)->selectedFrame());
        // The months stay where they were.
        QCOMPARE(p.date(0).month(), 2);
        QCOMPARE(p.date(3).month(), 5);
    }

    void todayReturnsToCal2()
    {
        Panel p(d(2001, 3, 15));
        p.panel.makeCurrent(p.panel.calendar(3));
        p.panel.setCurrentDate(d(2001, 9, 9));
        QSignalSpy followed(&p.panel, &CalendarPanel::currentDateChanged);
        p.panel.today(d(2001, 3, 15));
        QCOMPARE(p.panel.currentCalendar(), p.panel.calendar(1));
        QCOMPARE(p.panel.currentDate(), d(2001, 3, 15));
        QCOMPARE(p.date(0).month(), 2);
        QCOMPARE(p.date(3).month(), 5);
        QVERIFY(!followed.isEmpty());
        QCOMPARE(followed.last().at(0).toDate(), d(2001, 3, 15));
        QCOMPARE(p.panel.calendar(1)->outerBevel(), MonthCalendar::Bevel::Raised);
        QCOMPARE(p.panel.calendar(3)->outerBevel(), MonthCalendar::Bevel::Lowered);
    }

    void navigatorMovesTheCurrentCalendar()
    {
        Panel p(d(2001, 3, 31));
        p.panel.navigator()->stepMonths(1);
        QCOMPARE(p.panel.currentDate(), d(2001, 4, 30));
        QCOMPARE(p.date(0).month(), 3);
        QCOMPARE(p.date(3).month(), 6);
    }

    void drawingIsOffOnlyWhileAligning()
    {
        Panel p(d(2001, 3, 15));
        QVERIFY(p.panel.drawingEnabled());
        bool seenOff = false;
        connect(p.panel.calendar(0), &MonthCalendar::dateChanged, this,
                [&] { seenOff = seenOff || !p.panel.drawingEnabled(); });
        p.panel.nextMonth();
        QVERIFY(seenOff);
        QVERIFY(p.panel.drawingEnabled());
    }
};

QTEST_MAIN(TestMonthCalendar)
#include "tst_monthcalendar.moc"
