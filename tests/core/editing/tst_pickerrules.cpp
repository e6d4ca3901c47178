/*
 * Checks the pure rules behind the date and time pickers: ruler pixels to times and back,
 * five-minute snapping, key steps, the limits of a minutes value, popup placement and the clock
 * face's geometry. Each slot calls the functions directly with fixed numbers, so no window is
 * shown and the GUI-less test main is enough.
 */
#include "core/editing/ClockFace.h"
#include "core/editing/MinutesValue.h"
#include "core/editing/PopupPlacement.h"
#include "core/editing/TimeRuler.h"

#include <QtTest>

using namespace dv;
using namespace dv::TimeRuler;

class TestPickerRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The rows fix the ruler's scale: 0:00 at x = 8 and 1:00 at x = 28 make 20 pixels an hour, so
    // each pixel is 3 minutes. Then x = 218 is 210 pixels, 630 minutes, 10:30, and x = 15 is 21
    // minutes, which snaps to 20. x = 487 gives 23:57, which snaps up to 24:00 and is expected
    // back as 0:00.
    void rulerPositionToTime_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::newRow("left margin") << 0 << 0 << 0;
        QTest::newRow("0:00 at x=8") << 8 << 0 << 0;
        QTest::newRow("3 minutes round up to 0:05") << 9 << 0 << 5;
        QTest::newRow("x=28 is 1:00") << 28 << 1 << 0;
        QTest::newRow("57 minutes go to the next hour") << 27 << 1 << 0;
        QTest::newRow("21 minutes snap down to 20") << 15 << 0 << 20;
        QTest::newRow("10:30") << 218 << 10 << 30;
        QTest::newRow("rightmost usable 487 wraps 23:57 to 0:00") << 487 << 0 << 0;
        QTest::newRow("past the end of the day") << 489 << 24 << 0;
    }
    void rulerPositionToTime()
    {
        QFETCH(int, x);
        QFETCH(int, hour);
        QFETCH(int, minute);
        QCOMPARE(xToTime(x), (HourMinute{hour, minute}));
    }

    void fiveMinuteSteps()
    {
        // Every minute the ruler can produce (multiples of 3) lands on a
        // five-minute step no more than three minutes away.
        for (int m = 0; m <= 60; m += 3) {
            const int snapped = adjustTo5Minutes(m);
            QVERIFY2(snapped % 5 == 0, qPrintable(QString::number(m)));
            QVERIFY2(qAbs(snapped - m) <= 3 || (m == 0 && snapped == 0), qPrintable(QString::number(m)));
        }
        // A minute the ruler cannot produce still snaps to the nearest step.
        QCOMPARE(adjustTo5Minutes(1), 0);
    }

    // timeToX puts each time one pixel left of the x that xToTime reads as that time, 7 for 0:00
    // and 217 for 10:30. pointerFits accepts 7 through 487 and refuses the columns just outside
    // them.
    void timeToPosition()
    {
        QCOMPARE(timeToX(10, 30), 217);
        QCOMPARE(timeToX(0, 0), 7);
        QVERIFY(pointerFits(timeToX(0, 0)));
        QVERIFY(pointerFits(487));
        QVERIFY(!pointerFits(488));
        QVERIFY(!pointerFits(6));
        // 23:59 is the last time of day and must still be drawable.
        QVERIFY(pointerFits(timeToX(23, 59)));
    }

    // Up moves 10:59 to 11:00 and Down moves 11:00 to 10:00, while the Page keys move a whole hour
    // and keep the minute. A step that would leave the day keeps the time unchanged, and seconds
    // are dropped first, so 8:00:42 goes to 8:01.
    void keys_data()
    {
        QTest::addColumn<QTime>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QTime>("to");
        QTest::newRow("Up at 10:59") << QTime(10, 59) << int(TimeKey::Up) << QTime(11, 0);
        QTest::newRow("Up at 23:59 stays") << QTime(23, 59) << int(TimeKey::Up) << QTime(23, 59);
        QTest::newRow("Down at 11:00") << QTime(11, 0) << int(TimeKey::Down) << QTime(10, 0);
        QTest::newRow("Down at 0:00 stays") << QTime(0, 0) << int(TimeKey::Down) << QTime(0, 0);
        QTest::newRow("Page Up keeps the minute") << QTime(9, 17) << int(TimeKey::PageUp) << QTime(10, 17);
        QTest::newRow("Page Up at 23:10 stays") << QTime(23, 10) << int(TimeKey::PageUp) << QTime(23, 10);
        QTest::newRow("Page Down at 0:30 stays") << QTime(0, 30) << int(TimeKey::PageDown) << QTime(0, 30);
        QTest::newRow("seconds dropped") << QTime(8, 0, 42) << int(TimeKey::Up) << QTime(8, 1);
    }
    void keys()
    {
        QFETCH(QTime, from);
        QFETCH(int, key);
        QFETCH(QTime, to);
        QCOMPARE(stepTime(from, TimeKey(key)), to);
    }

    // The two ends differ: an upward step that would pass 720 is refused, so 700 + 60 stays 700,
    // while a downward one is cut at 0, so 30 - 60 gives 0.
    void minutesSteps_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("result");
        QTest::newRow("+hr on 700 does nothing") << 700 << 60 << 700;
        QTest::newRow("+min on 700") << 700 << 1 << 701;
        QTest::newRow("+min up to 12 hours") << 719 << 1 << 720;
        QTest::newRow("+min past 12 hours") << 720 << 1 << 720;
        QTest::newRow("-hr on 0") << 0 << -60 << 0;
        QTest::newRow("-min on 0") << 0 << -1 << 0;
        QTest::newRow("-hr on 30 floors at 0") << 30 << -60 << 0;
    }
    void minutesSteps()
    {
        QFETCH(int, value);
        QFETCH(int, delta);
        QFETCH(int, result);
        QCOMPARE(MinutesValue::step(value, delta), result);
    }

    // At y 740 a 203-high dialog placed under the box would pass the bottom of the 768-pixel
    // screen. It therefore goes above the box at 740 - 203 and is pushed left to 1024 - 348 - 1.
    // Otherwise it sits just under the box, one pixel right of the box's left edge.
    void placement_data()
    {
        QTest::addColumn<QRect>("box");
        QTest::addColumn<QPoint>("datePos");
        QTest::addColumn<QPoint>("timePos");
        // Screen 1024 x 768, dialogs 348 x 203 (date) and the time dialog
        // the same size for simplicity.
        QTest::newRow("room below and right") << QRect(100, 100, 120, 22) << QPoint(101, 123) << QPoint(338, 123);
        QTest::newRow("bottom-right corner: above, flush right")
            << QRect(900, 740, 120, 22) << QPoint(1024 - 348 - 1, 740 - 203) << QPoint(338, 740 - 203);
        QTest::newRow("exactly fits below") << QRect(10, 500, 120, 22) << QPoint(11, 523) << QPoint(338, 523);
    }
    void placement()
    {
        QFETCH(QRect, box);
        QFETCH(QPoint, datePos);
        QFETCH(QPoint, timePos);
        const QRect screen(0, 0, 1024, 768);
        const QSize dialog(348, 203);
        QCOMPARE(PopupPlacement::forDate(screen, box, dialog), datePos);
        QCOMPARE(PopupPlacement::forTime(screen, box, dialog), timePos);
    }

    // The minute hand turns 6 degrees a minute, so :15 is 90. The hour hand turns 30 degrees an
    // hour on a 12-hour dial plus half a degree a minute, so 15:30 is 90 + 15.
    void clockHands()
    {
        QCOMPARE(ClockFace::minuteAngle(QTime(10, 15)), 90.0);
        QCOMPARE(ClockFace::hourAngle(QTime(15, 30)), 105.0);
        QCOMPARE(ClockFace::hourAngle(QTime(0, 0)), 0.0);
    }
    // The radius is half the smaller side, so 60 gives 30. QRect's centre rounds down for even
    // widths, hence the +1 on the 12-wide top mark. With m = 12 its ring lies 100 - 14 + 6 = 92
    // from the centre, so top + 6 must be 8.
    void clockMarks()
    {
        const ClockFace small(QSize(70, 60)); // R = 30 < 48: marks of 6
        QCOMPARE(small.radius, 30);
        QCOMPARE(small.markSize, 6);
        const ClockFace large(QSize(200, 200)); // R = 100: marks of 12
        QCOMPARE(large.markSize, 12);
        const QVector<QRect> marks = large.marks();
        QCOMPARE(marks.size(), 12);
        // 12 o'clock straight above the centre on the ring R - (m+2) + m/2.
        QCOMPARE(marks[0].center().x() + 1, 100);
        QCOMPARE(marks[0].width(), 12);
        QCOMPARE(marks[1].width(), 4);
        QCOMPARE(marks[0].top() + 6, 100 - (100 - 14 + 6));
    }
};

QTEST_GUILESS_MAIN(TestPickerRules)
#include "tst_pickerrules.moc"
