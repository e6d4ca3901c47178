/*
 * Checks computeCalendarLayout, which takes a width, a split height, a navigator height and an
 * optional font size, and returns four calendar rectangles, a navigator rectangle and flags for
 * what the calendars show. The sizes rows vary only the split height, with width 280, navigator 22
 * and font 8. As the split shrinks, the navigator, then the header and raised labels, then the
 * labels themselves drop away. placement checks the 2x2 grid for the default split of 307.
 */
#include "core/calendar/CalendarLayout.h"

#include <QtTest>

using namespace dv;

class TestCalendarLayout : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sizes_data()
    {
        QTest::addColumn<int>("split2");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("nav");
        QTest::addColumn<bool>("header");
        QTest::addColumn<bool>("labels");
        QTest::addColumn<bool>("raised");
        QTest::addColumn<int>("fontSize");
        // Navigator 22 high; the options' calendar font is 8 point.
        QTest::newRow("default 307") << 307 << 140 << true << true << true << true << 8;
        QTest::newRow("small: nav hidden") << 200 << 97 << false << false << true << true << 8;
        QTest::newRow("60 high") << 125 << 60 << false << false << true << false << 6;
        QTest::newRow("45 high") << 95 << 45 << false << false << false << false << 4;
        QTest::newRow("50 high") << 105 << 50 << false << false << false << false << 6;
    }
    void sizes()
    {
        QFETCH(int, split2);
        // Only split2 is fetched by hand; QTEST looks up every other expected column of the row by
        // name.
        const CalendarLayout l = computeCalendarLayout(280, split2, 22, 8);
        QTEST(l.calendars[0].height(), "height");
        QTEST(l.navigatorVisible, "nav");
        QTEST(l.showWeekdayHeader, "header");
        QTEST(l.showLabels, "labels");
        QTEST(l.raisedLabels, "raised");
        QTEST(l.fontSize, "fontSize");
        // In every row the lowered cell bevel follows the weekday header, so it needs no column of
        // its own.
        QCOMPARE(l.loweredCellBevel, l.showWeekdayHeader);
    }
    void placement()
    {
        const CalendarLayout l = computeCalendarLayout(280, 307, 22, 8);
        QCOMPARE(l.calendars[0], QRect(0, 0, 139, 140));
        // The columns share one pixel: the first is 139 wide from x 0, and the second starts at
        // 138. The rows below overlap the same way, at y 139.
        QCOMPARE(l.calendars[1], QRect(138, 0, 139, 140));
        QCOMPARE(l.calendars[2], QRect(0, 139, 139, 140));
        QCOMPARE(l.calendars[3], QRect(138, 139, 139, 140));
        // The navigator sits below the lower calendars and must end inside the 307 split.
        QVERIFY(l.navigator.top() >= l.calendars[2].bottom());
        QVERIFY(l.navigator.bottom() < 307);
    }
    // With no font size given, fontSize stays 0.
    void withoutOptionsTheFontStays() { QCOMPARE(computeCalendarLayout(280, 307, 22, std::nullopt).fontSize, 0); }
};

QTEST_GUILESS_MAIN(TestCalendarLayout)
#include "tst_calendarlayout.moc"
