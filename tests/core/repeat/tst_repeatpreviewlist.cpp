/*
 * Tests RepeatPreviewList, which turns a repeat series into preview lines and reports problems
 * through the prompter. The ScriptedPrompter made in each test records what the list shows, so
 * tests read it back through texts() and shown(). generate fills the lines, refusing over-long
 * ranges and capping the count; removeRows, replaceWithEdited and markHolidays then change the
 * lines in place, and static helpers make the count and holiday messages.
 */
#include "core/common/Prompter.h"
#include "core/repeat/RepeatPreviewList.h"

#include <QtTest>

using namespace dv;

namespace {

// The last column is a fixed "rel", so expected lines depend only on the date.
RepeatPreview::LineBuilder builder()
{
    return RepeatPreview::LineBuilder(QStringLiteral("M/d/yyyy"), QLocale::c(),
                                      [](const QDate &) { return QStringLiteral("rel"); });
}

RepeatSettings daily(int every = 1)
{
    RepeatSettings s;
    s.pattern = RepeatPattern::Daily;
    s.every = every;
    return s;
}

// The exact error text the list shows when a generation yields no dates.
const QString kNoDates = QStringLiteral("No dates were generated.  Check your starting/ending dates and selections.");

} // namespace

class TestRepeatPreviewList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void generateFillsLines()
    {
        ScriptedPrompter prompter;
        RepeatPreviewList list(builder());
        // 6 March is the master and is left out, leaving two lines and no prompt.
        QVERIFY(list.generate(daily(), QDate(2001, 3, 5), QDate(2001, 3, 7), QDate(2001, 3, 6)));
        QCOMPARE(list.lines(), (QStringList{"3/5/2001\tMon\trel", "3/7/2001\tWed\trel"}));
        QVERIFY(prompter.texts().isEmpty());
        QCOMPARE(RepeatPreviewList::countText(list.count()), QStringLiteral("Number of dates: 2"));
    }

    void rangeOverTwentyYearsLeavesTheList()
    {
        ScriptedPrompter prompter;
        RepeatPreviewList list(builder());
        list.generate(daily(), QDate(2001, 3, 5), QDate(2001, 3, 6), QDate());
        const QStringList before = list.lines();
        // A range one day past the limit makes generate return false, shows one error and leaves
        // the earlier lines untouched.
        QVERIFY(!list.generate(daily(), QDate(2001, 3, 5), QDate(2001, 3, 5).addDays(7401), QDate()));
        QCOMPARE(list.lines(), before);
        QCOMPARE(prompter.texts(Prompter::Kind::Error), QStringList{"Date range exceeds 20 years!"});
    }

    void noDates_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QDate>("master");
        QTest::newRow("end before start") << QDate(2001, 3, 5) << QDate(2001, 3, 4) << QDate();
        // A range holding only the master date yields no dates; generate still returns true but
        // shows the no-dates error.
        QTest::newRow("only the master date") << QDate(2001, 3, 5) << QDate(2001, 3, 5) << QDate(2001, 3, 5);
    }
    void noDates()
    {
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(QDate, master);
        ScriptedPrompter prompter;
        RepeatPreviewList list(builder());
        QVERIFY(list.generate(daily(), start, end, master));
        QVERIFY(list.isEmpty());
        QCOMPARE(prompter.texts(Prompter::Kind::Error), QStringList{kNoDates});
    }

    // A full list warns once, silently, keeps what it holds and drops the
    // rest of that generation; the next generation starts afresh.
    void fullListWarnsOnce()
    {
        ScriptedPrompter prompter;
        // The second argument caps the number of lines; 31 daily dates hit a cap of 5.
        RepeatPreviewList list(builder(), 5);
        QVERIFY(list.generate(daily(), QDate(2001, 3, 1), QDate(2001, 3, 31), QDate()));
        QCOMPARE(list.count(), 5);
        QCOMPARE(list.lines().last(), QStringLiteral("3/5/2001\tMon\trel"));
        // Only one warning is shown for the whole generation, and it plays no sound.
        QCOMPARE(prompter.shown().size(), std::size_t(1));
        QCOMPARE(prompter.shown().front().kind, Prompter::Kind::Warning);
        QCOMPARE(prompter.shown().front().text,
                 QStringLiteral("Maximum capacity of listbox reached ... unable to preview all dates."));
        QVERIFY(!prompter.shown().front().sound);

        prompter.clear();
        // Every 10 days over March gives 1, 11, 21 and 31: four lines under the cap, so no
        // warning, and the new generation replaces the old lines.
        QVERIFY(list.generate(daily(10), QDate(2001, 3, 1), QDate(2001, 3, 31), QDate()));
        QCOMPARE(list.count(), 4);
        QVERIFY(prompter.texts().isEmpty());
    }

    void removeRows()
    {
        RepeatPreviewList list(builder());
        list.generate(daily(), QDate(2001, 3, 1), QDate(2001, 3, 6), QDate());
        // Indices refer to the rows before removal, with duplicates and out-of-range indices
        // ignored: rows 0, 2 and 4 of 1 to 6 March go, leaving the 2nd, 4th and 6th.
        list.removeRows({4, 0, 4, 2, 99});
        QCOMPARE(list.dates(), (QList<QDate>{QDate(2001, 3, 2), QDate(2001, 3, 4), QDate(2001, 3, 6)}));
    }

    void editLine_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("line");
        QTest::newRow("a date") << "4/1/2001" << true << "4/1/2001\tEdited date";
        // A typed date is accepted even when it lies outside the generated range.
        QTest::newRow("outside the range is fine") << "1/1/1999" << true << "1/1/1999\tEdited date";
        // A rejected entry shows "Invalid date" and leaves the line, holiday marker included, as
        // it was.
        QTest::newRow("no date") << "4/31/2001" << false << "**3/2/2001\tFri\trel";
        QTest::newRow("text") << "soon" << false << "**3/2/2001\tFri\trel";
    }
    void editLine()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(QString, line);
        ScriptedPrompter prompter;
        RepeatPreviewList list(builder());
        list.generate(daily(), QDate(2001, 3, 1), QDate(2001, 3, 3), QDate());
        // Marks 2 March so row 1 carries the marker; an accepted edit replaces the whole line and
        // drops it.
        list.markHolidays([](const QDate &d) { return d.day() == 2 ? QStringLiteral("Feast") : QString(); });
        QCOMPARE(list.replaceWithEdited(1, typed), accepted);
        QCOMPARE(list.lines().at(1), line);
        QCOMPARE(prompter.texts(Prompter::Kind::Error), accepted ? QStringList{} : QStringList{"Invalid date"});
    }

    void markHolidays()
    {
        RepeatPreviewList list(builder());
        list.generate(daily(), QDate(2001, 3, 1), QDate(2001, 3, 5), QDate());
        const auto lookup = [](const QDate &d) { return d.day() % 2 ? QStringLiteral("Off") : QString(); };
        // The lookup names a holiday on odd days, so 1, 3 and 5 March are marked: three lines.
        QCOMPARE(list.markHolidays(lookup), 3);
        // Checking again counts the same lines and does not double the marker.
        QCOMPARE(list.markHolidays(lookup), 3);
        QCOMPARE(list.lines().at(0), QStringLiteral("**3/1/2001\tThu\trel"));
        QCOMPARE(list.lines().at(1), QStringLiteral("3/2/2001\tFri\trel"));
        // Marking changes only line text; the five dates are still read back.
        QCOMPARE(list.dates().size(), 5);
        QCOMPARE(RepeatPreviewList::holidayCountText(3),
                 QStringLiteral("There were 3 dates matching holidays.  Right click on a selected date to view the "
                                "holidays for the date."));
        QCOMPARE(RepeatPreviewList::holidayCountText(0), QStringLiteral("None of the dates matched a holiday"));
    }
};

QTEST_GUILESS_MAIN(TestRepeatPreviewList)
#include "tst_repeatpreviewlist.moc"
