// "Select a range of dates": the ready-made ranges on the program's clock
// and the options' first day of the week, the end-before-start rule, and
// days marked on the six-month calendar.
#include "gui/common/MonthCalendar.h"
#include "gui/filters/DateRangeDialog.h"
#include "gui/filters/RangeCalendar.h"
#include "support/FixedWorld.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using namespace dv;

namespace {
// Both helpers find the date boxes by object name and give null if there is none.
QDateEdit *startBox(DateRangeDialog &d) { return d.findChild<QDateEdit *>("dtStart"); }
QDateEdit *endBox(DateRangeDialog &d) { return d.findChild<QDateEdit *>("dtEnd"); }
} // namespace

class TestDateRangeDialog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opensOnTheGivenDates()
    {
        // FixedWorld pins the program's clock and user; the ready-made ranges are worked out from
        // that clock, here a Sunday.
        test::FixedWorld world(QDateTime(QDate(2024, 3, 17), QTime(9, 0)), QStringLiteral("AB"));
        DateRangeDialog d({QDate(2024, 1, 5), QDate(2024, 1, 9)});
        QCOMPARE(d.windowTitle(), QStringLiteral("Select a range of dates"));
        auto *presets = d.findChild<QListWidget *>("lbDateRange");
        // Fourteen entries, the free "Date range" entry among them.
        QCOMPARE(presets->count(), 14);
        // The dates given match no ready-made range, so the free entry is selected, and no day
        // count shows until the dates change.
        QCOMPARE(presets->currentItem()->text(), QStringLiteral("Date range"));
        QCOMPARE(d.dayCountText(), QString());
        QCOMPARE(d.span(), (DateSpan{QDate(2024, 1, 5), QDate(2024, 1, 9)}));
        QVERIFY(d.findChild<QLabel *>("lblNote")->text().startsWith("Click on 6-month calendar"));
    }

    // The six months are written in the window's font, and their hint names
    // the months shown and how to mark the days; Page Down and Page Up page.
    void calendarInTheWindowFontWithItsHint()
    {
        test::FixedWorld world(QDateTime(QDate(2024, 3, 17), QTime(9, 0)), QStringLiteral("AB"));
        DateRangeDialog d({QDate(2024, 1, 5), QDate(2024, 1, 9)});
        auto *calendar = d.findChild<RangeCalendar *>("calRange");
        // month(0) is the first of the six months and month(5) the last; both use the dialog's
        // font, the month names in bold.
        QCOMPARE(calendar->month(0)->cellFont().family(), d.font().family());
        QCOMPARE(calendar->month(5)->cellFont().pointSize(), d.font().pointSize());
        QVERIFY(calendar->month(0)->monthFont().bold());
        // The hint starts at the month of the start date and names six months.
        QVERIFY2(calendar->toolTip().startsWith("January 2024 to June 2024. Drag over the days"),
                 qPrintable(calendar->toolTip()));
        // Page Down moves the months shown by one; two Page Ups then go back two, into the year
        // before.
        QTest::keyClick(calendar, Qt::Key_PageDown);
        QVERIFY(calendar->toolTip().startsWith("February 2024 to July 2024."));
        QTest::keyClick(calendar, Qt::Key_PageUp);
        QTest::keyClick(calendar, Qt::Key_PageUp);
        QVERIFY(calendar->toolTip().startsWith("December 2023 to May 2024."));
        // Paging only moves the months shown; the chosen dates stay as they were.
        QCOMPARE(d.span(), (DateSpan{QDate(2024, 1, 5), QDate(2024, 1, 9)}));
    }

    // Tab goes from the ready-made ranges through the two dates and the
    // calendar to the buttons; the Alt-letters name the list and the dates.
    void keyboardOrder()
    {
        test::FixedWorld world(QDateTime(QDate(2024, 3, 17), QTime(9, 0)), QStringLiteral("AB"));
        DateRangeDialog d({QDate(2024, 1, 5), QDate(2024, 1, 9)});
        d.show();
        QApplication::setActiveWindow(&d);
        QVERIFY(QTest::qWaitForWindowActive(&d));
        // The list of ready-made ranges has focus when the dialog opens.
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("lbDateRange"));
        // In a date box Tab first goes through its day, month and year.
        QStringList order{"lbDateRange"};
        // Up to twelve Tabs, keeping only changes of focus, until seven names are found; a date
        // box keeps focus for several Tabs while it steps through its sections.
        for (int i = 0; i < 12 && order.size() < 7; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (QApplication::focusWidget()->objectName() != order.last())
                order << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(order, (QStringList{"lbDateRange", "dtStart", "dtEnd", "calRange", "btOK", "btCancel", "btHelp"}));
        // Alt+E goes to the end box and Alt+D to the list.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("dtEnd"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("lbDateRange"));
    }

    void presetsFollowTheWeekStart_data()
    {
        QTest::addColumn<bool>("weekStartsSunday");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QString>("days");
        // Today is Sunday 17 March 2024.
        QTest::newRow("this week from Monday")
            << false << "This week" << QDate(2024, 3, 11) << QDate(2024, 3, 17) << "7 days";
        QTest::newRow("this week from Sunday")
            << true << "This week" << QDate(2024, 3, 17) << QDate(2024, 3, 23) << "7 days";
        // Last month is February of a leap year: 29 days.
        QTest::newRow("last month is a leap February")
            << true << "Last month" << QDate(2024, 2, 1) << QDate(2024, 2, 29) << "29 days";
        // The third quarter is 31 + 31 + 30 = 92 days, whatever day starts the week.
        QTest::newRow("3rd quarter") << true << "3rd quarter" << QDate(2024, 7, 1) << QDate(2024, 9, 30) << "92 days";
    }
    void presetsFollowTheWeekStart()
    {
        QFETCH(bool, weekStartsSunday);
        QFETCH(QString, entry);
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(QString, days);
        test::FixedWorld world(QDateTime(QDate(2024, 3, 17), QTime(9, 0)), QStringLiteral("AB"));
        // The week-start option is set before the dialog is made.
        world.options().weekStartsSunday = weekStartsSunday;
        // Opening dates far from any ready-made range, so each choice visibly changes them.
        DateRangeDialog d({QDate(2020, 1, 1), QDate(2020, 1, 1)});
        auto *presets = d.findChild<QListWidget *>("lbDateRange");
        presets->setCurrentItem(presets->findItems(entry, Qt::MatchExactly).value(0));
        QCOMPARE(d.span(), (DateSpan{start, end}));
        QCOMPARE(d.dayCountText(), days);
        // Choosing from the list also marks the same days on the calendar.
        QCOMPARE(d.findChild<RangeCalendar *>("calRange")->selection(), (DateSpan{start, end}));
        // The calendar's weeks start on the day the options give.
        QCOMPARE(d.findChild<RangeCalendar *>("calRange")->month(0)->firstDayOfWeek(),
                 weekStartsSunday ? Qt::Sunday : Qt::Monday);
    }

    void endBeforeStartMovesToTheStart()
    {
        test::FixedWorld world(QDateTime(QDate(2024, 3, 17), QTime(9, 0)), QStringLiteral("AB"));
        DateRangeDialog d({QDate(2024, 3, 10), QDate(2024, 3, 20)});
        // An end set before the start is moved up to the start, leaving a one-day range with the
        // count text as shown.
        endBox(d)->setDate(QDate(2024, 3, 5));
        QCOMPARE(d.span(), (DateSpan{QDate(2024, 3, 10), QDate(2024, 3, 10)}));
        QCOMPARE(d.dayCountText(), QStringLiteral("1 days"));
        // A start moved past the end takes the end with it.
        startBox(d)->setDate(QDate(2024, 3, 12));
        QCOMPARE(d.span(), (DateSpan{QDate(2024, 3, 12), QDate(2024, 3, 12)}));
        endBox(d)->setDate(QDate(2024, 3, 14));
        // Both ends count: 12 to 14 is 3 days.
        QCOMPARE(d.dayCountText(), QStringLiteral("3 days"));
        QCOMPARE(d.findChild<RangeCalendar *>("calRange")->selection(),
                 (DateSpan{QDate(2024, 3, 12), QDate(2024, 3, 14)}));
    }

    void datesChangedByHandAreNoLongerThePreset()
    {
        test::FixedWorld world(QDateTime(QDate(2024, 3, 17), QTime(9, 0)), QStringLiteral("AB"));
        DateRangeDialog d({QDate(2024, 3, 10), QDate(2024, 3, 20)});
        d.choosePreset(DateRangePreset::ThisYear);
        auto *presets = d.findChild<QListWidget *>("lbDateRange");
        QCOMPARE(presets->currentItem()->text(), QStringLiteral("This year"));
        endBox(d)->setDate(QDate(2024, 6, 30));
        // Editing a date by hand drops the list back to the free entry but keeps the start the
        // preset gave.
        QCOMPARE(presets->currentItem()->text(), QStringLiteral("Date range"));
        QCOMPARE(d.span(), (DateSpan{QDate(2024, 1, 1), QDate(2024, 6, 30)}));
    }

    void daysMarkedOnTheCalendarGoToTheBoxes()
    {
        test::FixedWorld world(QDateTime(QDate(2024, 3, 17), QTime(9, 0)), QStringLiteral("AB"));
        DateRangeDialog d({QDate(2024, 3, 1), QDate(2024, 3, 1)});
        // Resized and shown, and waited for until exposed, so the month cells have real positions
        // to click on.
        d.resize(900, 600);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        auto *calendar = d.findChild<RangeCalendar *>("calRange");
        // The first month shown is the month of the start date.
        QCOMPARE(calendar->firstMonth(), QDate(2024, 3, 1));
        MonthCalendar *march = calendar->month(0);
        MonthCalendar *april = calendar->month(1);
        // Scans the 42 cells of a six-week grid, numbered from 1, skipping days of the months
        // before and after; gives a null point if the day is not found.
        const auto cellOf = [](MonthCalendar *m, int day) {
            for (int pos = 1; pos <= 42; ++pos) {
                if (m->isInMonth(pos) && m->dayOfCell(pos) == day)
                    return m->cellRect(pos).center();
            }
            return QPoint();
        };
        // Press on 28 March, drag into April, release on 2 April.
        QTest::mousePress(march, Qt::LeftButton, {}, cellOf(march, 28));
        // The move carries the April cell's global position but goes to the March widget, where
        // the press began, as a real drag is reported.
        QMouseEvent move(QEvent::MouseMove, cellOf(april, 2), april->mapToGlobal(cellOf(april, 2)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(march, &move);
        // The release point is the same global point mapped into March's own coordinates.
        const QPoint releaseLocal = march->mapFromGlobal(april->mapToGlobal(cellOf(april, 2)));
        QTest::mouseRelease(march, Qt::LeftButton, {}, releaseLocal);
        // 28 to 31 March is 4 days, plus 1 and 2 April: 6 days.
        QCOMPARE(d.span(), (DateSpan{QDate(2024, 3, 28), QDate(2024, 4, 2)}));
        QCOMPARE(d.dayCountText(), QStringLiteral("6 days"));

        // A single click marks one day; Shift+Right then widens it.
        QTest::mouseClick(april, Qt::LeftButton, {}, cellOf(april, 10));
        QCOMPARE(d.span(), (DateSpan{QDate(2024, 4, 10), QDate(2024, 4, 10)}));
        // Shift+Right on the calendar moves the end one day later.
        QTest::keyClick(calendar, Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(d.span(), (DateSpan{QDate(2024, 4, 10), QDate(2024, 4, 11)}));
    }

    void okReturnsTheDatesAndCancelNothing()
    {
        test::FixedWorld world(QDateTime(QDate(2024, 3, 17), QTime(9, 0)), QStringLiteral("AB"));
        DateRangeDialog d({QDate(2024, 3, 1), QDate(2024, 3, 2)});
        // Next year follows the fixed clock's year: the whole year after it.
        d.choosePreset(DateRangePreset::NextYear);
        d.findChild<QPushButton *>("btOK")->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.span(), (DateSpan{QDate(2025, 1, 1), QDate(2025, 12, 31)}));
        DateRangeDialog c({QDate(2024, 3, 1), QDate(2024, 3, 2)});
        // Cancel on a second dialog gives Rejected; the dates it would return are not looked at.
        c.findChild<QPushButton *>("btCancel")->click();
        QCOMPARE(c.result(), int(QDialog::Rejected));
    }
};

// QTEST_MAIN runs each test slot in order, and the data slots fill the rows of their tests.
QTEST_MAIN(TestDateRangeDialog)
#include "tst_daterangedialog.moc"
