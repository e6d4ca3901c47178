/*
 * Tests the time, duration and date pickers on their own and through the date and time boxes that
 * open them. init() fixes the clock for every test and cleanup() resets it, so Home and a box with
 * no date land on a known day and time. showDateDialog and showTimeDialog block in a modal loop,
 * so each test first queues its steps on the dialog with whenModal. MemoryLink keeps a linked
 * field in memory and counts writes, so a test can tell an accepted but unchanged pick from one
 * that wrote.
 */
#include "core/common/Clock.h"
#include "core/editing/FieldLink.h"
#include "gui/editing/DatePickerDialog.h"
#include "gui/editing/DateTimeBoxes.h"
#include "gui/editing/DurationDialog.h"
#include "gui/editing/PopupDialogs.h"
#include "gui/editing/TimePopup.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTimeEdit>
#include <QTimer>
#include <QtTest>
#include <functional>

using namespace dv;

namespace {

// A field held in memory, counting the writes the pickers make.
class MemoryLink : public FieldLink {
public:
    explicit MemoryLink(QVariant v) : value(std::move(v)) {}
    QVariant read() const override { return value; }
    void write(const QVariant &v) override
    {
        value = v;
        // The count lets tests show that an unchanged or cancelled pick writes nothing.
        ++writes;
    }
    QVariant value;
    int writes = 0;
};

// Runs `act` on the modal dialog as soon as it is shown.
void whenModal(std::function<void(QDialog *)> act)
{
    // A zero-delay timer fires only once an event loop runs, which here is the modal dialog's loop
    // after the blocking call has shown it. whenModal must therefore be called before that call. A
    // failed QVERIFY here returns from this lambda only.
    QTimer::singleShot(0, [act] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        act(dialog);
    });
}

} // namespace

class TestPickers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { Clock::setFixed(QDateTime(QDate(2026, 3, 11), QTime(14, 20, 33))); }
    void cleanup() { Clock::reset(); }

    void pointerSitsAtTheTime()
    {
        TimePopup dialog;
        dialog.setTime(QTime(10, 30));
        auto *line = dialog.findChild<QLabel *>("imLine");
        auto *top = dialog.findChild<QLabel *>("imTop");
        QVERIFY(line && top);
        // 10:30 is 630 minutes, and at three minutes per pixel that is 210. Adding 7 gives 217
        // past the ruler start at 8. The top marker's x is that 217 plus 3, without the ruler's 8.
        QCOMPARE(line->x(), 8 + 217); // the ruler starts at 8
        QCOMPARE(top->x(), 217 + 3);
    }

    void clickOnRuler_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("label");
        // x=8 is midnight at the ruler start, and 20 pixels further is one hour. One pixel past
        // the start already reads 0:05. The afternoon row is 302 pixels, or 906 minutes, and reads
        // 15:05, so clicks land on five-minute steps.
        QTest::newRow("x=8") << 8 << QTime(0, 0) << "12:00a";
        QTest::newRow("x=9") << 9 << QTime(0, 5) << "12:05a";
        QTest::newRow("x=28") << 28 << QTime(1, 0) << "01:00a";
        QTest::newRow("x=487") << 487 << QTime(0, 0) << "12:00a";
        QTest::newRow("afternoon") << 8 + 15 * 20 + 2 << QTime(15, 5) << "03:05p";
    }
    void clickOnRuler()
    {
        QFETCH(int, x);
        QFETCH(QTime, time);
        QFETCH(QString, label);
        TimePopup dialog;
        dialog.setTime(QTime(12, 0));
        dialog.show();
        auto *timeLabel = dialog.findChild<QLabel *>("pnlTime");
        QTest::mousePress(dialog.ruler(), Qt::LeftButton, {}, QPoint(x, 20));
        QCOMPARE(dialog.time(), time);
        // The time label shows in 12-hour form with an a or p suffix only while the button is
        // held, and it hides on release.
        QVERIFY(timeLabel->isVisible());
        QCOMPARE(timeLabel->text(), label);
        QTest::mouseRelease(dialog.ruler(), Qt::LeftButton, {}, QPoint(x, 20));
        QVERIFY(!timeLabel->isVisible());
    }

    void keys_data()
    {
        QTest::addColumn<QTime>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QTime>("to");
        // Up goes to the next whole hour and Down to the previous one, while Page Up adds an hour
        // and keeps the minutes. Neither passes midnight, so Up at 23:59 and Page Down at 0:30
        // leave the time alone.
        QTest::newRow("Up at 10:59") << QTime(10, 59) << int(Qt::Key_Up) << QTime(11, 0);
        QTest::newRow("Up at 23:59") << QTime(23, 59) << int(Qt::Key_Up) << QTime(23, 59);
        QTest::newRow("Down at 11:00") << QTime(11, 0) << int(Qt::Key_Down) << QTime(10, 0);
        QTest::newRow("Page Down at 0:30") << QTime(0, 30) << int(Qt::Key_PageDown) << QTime(0, 30);
        QTest::newRow("Page Up") << QTime(8, 40) << int(Qt::Key_PageUp) << QTime(9, 40);
        QTest::newRow("Home takes the current time") << QTime(8, 40) << int(Qt::Key_Home) << QTime(14, 20);
    }
    void keys()
    {
        QFETCH(QTime, from);
        QFETCH(int, key);
        QFETCH(QTime, to);
        TimePopup dialog;
        dialog.setTime(from);
        dialog.show();
        auto *box = dialog.findChild<QTimeEdit *>("dtTime");
        box->setFocus();
        QTest::keyClick(box, Qt::Key(key));
        QCOMPARE(dialog.time(), to);
        // The pointer follows the new time by the same rule: 8 for the ruler, plus minutes over 3,
        // plus 7.
        QCOMPARE(dialog.findChild<QLabel *>("imLine")->x(), 8 + (to.hour() * 60 + to.minute()) / 3 + 7);
    }

    void minutesPickerBounds()
    {
        DurationDialog picker;
        picker.setValue(700);
        // An hour more would pass the picker's upper limit, and the step is refused outright
        // rather than clamped, while a single minute still fits.
        picker.hourUp();
        QCOMPARE(picker.value(), 700);
        picker.minuteUp();
        QCOMPARE(picker.value(), 701);
        // The box spells the value out: 701 minutes is 11 hours 41 minutes. At zero, both down
        // steps leave the value at 0.
        QCOMPARE(picker.findChild<QLineEdit *>("Edit1")->text(), QString("11 hrs 41 min"));
        picker.setValue(0);
        picker.hourDown();
        picker.minuteDown();
        QCOMPARE(picker.value(), 0);
    }

    void minutesPickerPresets()
    {
        DurationDialog picker;
        picker.setValue(45);
        picker.show();
        auto *list = picker.findChild<QListWidget *>("ListBox1");
        QCOMPARE(list->currentItem()->text(), QString("45 min"));
        // 60 minutes read "1 hr " (trailing space): no preset matches.
        picker.setValue(60);
        picker.hide();
        picker.show();
        QVERIFY(!list->currentItem());
        QListWidgetItem *twoHours = list->findItems("2 hrs", Qt::MatchExactly).first();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(twoHours).center());
        QCOMPARE(picker.value(), 120);
        // Typing into the box is not read.
        QTest::keyClicks(picker.findChild<QLineEdit *>("Edit1"), "9");
        QCOMPARE(picker.value(), 120);
    }

    void datePickerSpinnersAndHolidays()
    {
        DatePickerDialog picker;
        // The lookup names one day and returns an empty string for every other day.
        picker.calendar()->setHolidayLookup(
            [](const QDate &d) { return d == QDate(2026, 12, 25) ? QStringLiteral("Christmas") : QString(); });
        picker.setDate(QDate(2026, 11, 25));
        picker.show();
        auto *month = picker.findChild<QLabel *>("pnlMonth");
        auto *when = picker.findChild<QLabel *>("pnlWhen");
        auto *holiday = picker.findChild<QPushButton *>("sbHoliday");
        QCOMPARE(picker.findChild<QLabel *>("pnlYear")->text(), QString("2026"));
        // On a day with no holiday the pnlWhen label shows and the holiday button is hidden.
        // Stepping onto the named day swaps the two.
        QVERIFY(when->isVisible());
        QVERIFY(!holiday->isVisible());
        picker.monthDown(); // down goes forward
        QCOMPARE(picker.date(), QDate(2026, 12, 25));
        QCOMPARE(month->text(), QLocale().toString(QDate(2026, 12, 1), "MMMM"));
        QVERIFY(!when->isVisible());
        QVERIFY(holiday->isVisible());
        picker.monthUp();
        picker.monthUp();
        QCOMPARE(picker.date(), QDate(2026, 10, 25));
        picker.yearUp();
        QCOMPARE(picker.date(), QDate(2027, 10, 25));
        // Home acts on key release and jumps to the fixed clock's day, which pnlWhen then calls
        // Today.
        QTest::keyRelease(picker.calendar(), Qt::Key_Home);
        QCOMPARE(picker.date(), QDate(2026, 3, 11));
        QCOMPARE(when->text(), QString("Today"));
    }

    void datePickerKeptOnScreenInTheCorner()
    {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget host;
        host.setWindowFlags(Qt::FramelessWindowHint);
        // The host window sits in the bottom right corner of the available screen area, so a
        // picker opened below the box would not fit.
        host.setGeometry(screen.right() - 130, screen.bottom() - 30, 130, 30);
        auto *box = new DateBox(&host);
        box->setGeometry(0, 4, 120, 22);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        const QRect boxRect(box->mapToGlobal(QPoint(0, 0)), box->size());
        QPoint shownAt;
        whenModal([&](QDialog *d) {
            shownAt = d->pos();
            d->reject();
        });
        QVERIFY(!showDateDialog(box));
        // The picker is pulled left so its right side stays on screen, 348 plus 1 pixels in from
        // the right edge. It opens 203 pixels above the box instead of below it. Rejecting makes
        // showDateDialog return false.
        QCOMPARE(shownAt, QPoint(screen.x() + screen.width() - 348 - 1, boxRect.y() - 203));
    }

    void dateBoxLinkedAndFree()
    {
        QWidget host;
        auto *box = new DateBox(&host);
        auto link = std::make_unique<MemoryLink>(QDate(2026, 5, 4));
        MemoryLink *field = link.get();
        box->setLink(std::move(link));

        // The start date again: field, edit state and tag untouched.
        whenModal([](QDialog *d) { d->accept(); });
        QVERIFY(showDateDialog(box));
        // Accepting the date the box already holds writes nothing and leaves tag() at 0.
        QCOMPARE(field->writes, 0);
        QCOMPARE(box->tag(), 0);

        whenModal([](QDialog *d) {
            static_cast<DatePickerDialog *>(d)->monthDown();
            d->accept();
        });
        QVERIFY(showDateDialog(box));
        QCOMPARE(field->writes, 1);
        QCOMPARE(field->value.toDate(), QDate(2026, 6, 4));
        // A changed date is written through the link exactly once, and tag() moves to 1.
        QCOMPARE(box->tag(), 1);

        // A free box with no date opens on today and takes the text.
        auto *free = new DateBox(&host);
        QDate shown;
        whenModal([&](QDialog *d) {
            shown = static_cast<DatePickerDialog *>(d)->date();
            d->accept();
        });
        QVERIFY(showDateDialog(free));
        QCOMPARE(shown, QDate(2026, 3, 11));
        // With no link and no date, the picker opens on the fixed clock's day, and accepting puts
        // that day into the box.
        QCOMPARE(free->date(), QDate(2026, 3, 11));
    }

    void timeBoxes()
    {
        QWidget host;
        auto *free = new TimeBox(&host);
        free->setTime(QTime(9, 5));
        QTime shown;
        whenModal([&](QDialog *d) {
            auto *popup = static_cast<TimePopup *>(d);
            shown = popup->time();
            popup->setTime(QTime(16, 45));
            popup->accept();
        });
        QVERIFY(showTimeDialog(free));
        // A box without a link opens the popup on its own time and takes the time that was
        // accepted.
        QCOMPARE(shown, QTime(9, 5));
        QCOMPARE(free->time(), QTime(16, 45));

        auto *bound = new TimeBox(&host);
        auto link = std::make_unique<MemoryLink>(QTime(8, 0));
        MemoryLink *field = link.get();
        bound->setLink(std::move(link));
        whenModal([](QDialog *d) { d->reject(); });
        QVERIFY(!showTimeDialog(bound));
        // A cancelled popup returns false and writes nothing. An accepted new time is written once
        // through the link and sets tag() to 1.
        QCOMPARE(field->writes, 0);
        whenModal([](QDialog *d) {
            static_cast<TimePopup *>(d)->setTime(QTime(8, 30));
            d->accept();
        });
        QVERIFY(showTimeDialog(bound));
        QCOMPARE(field->value.toTime(), QTime(8, 30));
        QCOMPARE(bound->tag(), 1);
    }
};

QTEST_MAIN(TestPickers)
#include "tst_pickers.moc"
