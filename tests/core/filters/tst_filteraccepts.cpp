/*
 * Table-driven checks of filterAccepts and filterIsActive on in-memory records. Each test starts
 * from a task, or from a to-do without Date and Time, and turns on one filter setting. It then
 * sets, empties or removes one field and compares the verdict with the data row. A valid QVariant
 * in a data column means set the field, an invalid one means remove it. init resets the shared
 * Session to user JD without supervisor rights before every test, because the private-visibility
 * rule reads it. settingsWithLists supplies the category and user lists whose indexes the
 * selection rows name.
 */
#include "core/common/Session.h"
#include "core/datastore/RecordView.h"
#include "core/filters/FilterAccepts.h"
#include "core/filters/FilterSettings.h"

#include <QtTest>

using namespace dv;

namespace {

// A task of the events table as the views read it: every field present.
MapRecord task()
{
    // everySettingOn expects this record to pass every test it sets up once Private and Who are
    // changed. Each Date value here lies in March 2024, and DoneDate is invalid.
    return MapRecord{{"Recno", "2401011234567"},
                     {"Date", QDate(2024, 3, 13)}, // a Wednesday
                     {"Time", QTime(9, 0)},
                     {"Who", "JD;"},
                     {"Subject", "Plan B"},
                     {"Done", false},
                     {"Private", false},
                     {"Priority", "3 - Med"},
                     {"AddDate", QDate(2024, 3, 1)},
                     {"From", "JD"},
                     {"EditDate", QDate(2024, 3, 2)},
                     {"DoneDate", QVariant()},
                     {"Category", "Work"}};
}

// A to-do: the to-do table has no schedule date.
MapRecord todo()
{
    // A copy of the task with the two schedule fields dropped; all other fields stay the same.
    MapRecord r = task();
    r.remove("Date");
    r.remove("Time");
    return r;
}

FilterSettings settingsWithLists()
{
    FilterSettings s;
    // "Work" sits at both index 1 and index 2, which the category rows about the first equal entry
    // rely on.
    s.setCategoryEntries({"Home", "Work", "Work", "Travel"});
    // Each entry is an ID, a tab and a name, so indexes 0, 1 and 2 are AB, JD and MK.
    s.setUserEntries({"AB\tAnn Baker", "JD\tJohn Doe", "MK\tMary Kent"});
    return s;
}

} // namespace

class TestFilterAccepts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before every test function, so a test that changes the session cannot affect the next
    // one.
    void init()
    {
        Session::current().currentUserId = "JD";
        Session::current().supervisor = false;
    }

    void noSettingOn()
    {
        const FilterSettings s = settingsWithLists();
        // Default settings have every flag off, and then even a record with no fields is accepted.
        QVERIFY(!filterIsActive(s));
        QVERIFY(filterAccepts(s, task()));
        QVERIFY(filterAccepts(s, todo()));
        QVERIFY(filterAccepts(s, MapRecord{})); // a record without any field rejects nothing
    }

    void done_data()
    {
        QTest::addColumn<bool>("excludeDone");
        QTest::addColumn<bool>("excludeNotDone");
        QTest::addColumn<QVariant>("done"); // invalid: the record has no Done field
        QTest::addColumn<bool>("accepted");
        QTest::newRow("exclude done, done") << true << false << QVariant(true) << false;
        QTest::newRow("exclude done, not done") << true << false << QVariant(false) << true;
        QTest::newRow("exclude not done, not done") << false << true << QVariant(false) << false;
        QTest::newRow("exclude not done, done") << false << true << QVariant(true) << true;
        // This is a valid but null bool, so the test sets it rather than removing the field, and
        // excluding not-done items rejects it.
        QTest::newRow("exclude not done, empty Done") << false << true << QVariant(QMetaType(QMetaType::Bool)) << false;
        QTest::newRow("both, done") << true << true << QVariant(true) << false;
        // With both exclusions on, a record without a Done field still passes.
        QTest::newRow("both, no Done field") << true << true << QVariant() << true;
    }
    void done()
    {
        QFETCH(bool, excludeDone);
        QFETCH(bool, excludeNotDone);
        QFETCH(QVariant, done);
        QFETCH(bool, accepted);
        FilterSettings s;
        s.excludeDone = excludeDone;
        s.excludeNotDone = excludeNotDone;
        MapRecord r = task();
        // isValid tells removal apart from a null value, which is valid and gets stored.
        if (done.isValid())
            r.set("Done", done);
        else
            r.remove("Done");
        QCOMPARE(filterAccepts(s, r), accepted);
        // Every data row turns on at least one of the two exclusions.
        QVERIFY(filterIsActive(s));
    }

    // With every filter setting off, the private-visibility rule still runs.
    void privateVisibility_data()
    {
        QTest::addColumn<bool>("isPrivate");
        QTest::addColumn<QString>("who");
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("supervisor");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("other's private task") << true << "AB;MK;"
                                              << "JD" << false << false;
        QTest::newRow("private, on the list") << true << "AB;JD;"
                                              << "JD" << false << true;
        QTest::newRow("private for Everybody") << true << "Everybody"
                                               << "JD" << false << true;
        QTest::newRow("not private") << false << "AB;"
                                     << "JD" << false << true;
        // "JDX;" contains "JD", and the row expects that to make the private task visible to JD.
        QTest::newRow("short ID inside a longer one") << true << "JDX;"
                                                      << "JD" << false << true;
        QTest::newRow("ID without the trailing semicolon") << true << "JD"
                                                           << "JD" << false << true;
        // Matching respects case: "jd;" does not show JD the private task.
        QTest::newRow("case counts") << true << "jd;"
                                     << "JD" << false << false;
        // An empty Who hides a private task, and so does an empty current user in the next row.
        QTest::newRow("empty Who") << true << ""
                                   << "JD" << false << false;
        QTest::newRow("nobody logged in") << true << "AB;"
                                          << "" << false << false;
        // A supervisor sees a private task even when his ID is not on the list.
        QTest::newRow("supervisor sees all") << true << "AB;MK;"
                                             << "JD" << true << true;
    }
    void privateVisibility()
    {
        QFETCH(bool, isPrivate);
        QFETCH(QString, who);
        QFETCH(QString, user);
        QFETCH(bool, supervisor);
        QFETCH(bool, accepted);
        Session::current().currentUserId = user;
        Session::current().supervisor = supervisor;
        const FilterSettings s;
        MapRecord r = task();
        r.set("Private", isPrivate);
        r.set("Who", who);
        QCOMPARE(filterAccepts(s, r), accepted);
        // Removing Date turns the record into the to-do shape, and the verdict must not change.
        r.remove("Date"); // the same for to-dos
        QCOMPARE(filterAccepts(s, r), accepted);
    }

    void priority_data()
    {
        QTest::addColumn<QString>("allowed");   // one character per box, '1' = ticked
        QTest::addColumn<QVariant>("priority"); // invalid: no Priority field
        QTest::addColumn<bool>("accepted");
        QTest::newRow("allowed") << "11111" << QVariant("2 - High") << true;
        QTest::newRow("not allowed") << "10111" << QVariant("2 - High") << false;
        // The fifth box stands for "5 - None", and an empty priority is treated as None: unticking
        // that box alone hides both.
        QTest::newRow("only None unticked hides None") << "11110" << QVariant("5 - None") << false;
        QTest::newRow("only None unticked hides empty") << "11110" << QVariant("") << false;
        QTest::newRow("None ticked shows empty") << "00001" << QVariant("") << true;
        QTest::newRow("nothing ticked hides all") << "00000" << QVariant("1 - Urgent") << false;
        // A priority text that matches no box passes even when only None is ticked.
        QTest::newRow("unknown priority text passes") << "00001" << QVariant("Someday") << true;
        // Comparison is exact: "1 - urgent" matches no box, so it passes although the first box is
        // unticked.
        QTest::newRow("exact comparison") << "01111" << QVariant("1 - urgent") << true;
        // A record without a Priority field passes even with no box ticked.
        QTest::newRow("no Priority field") << "00000" << QVariant() << true;
    }
    void priority()
    {
        QFETCH(QString, allowed);
        QFETCH(QVariant, priority);
        QFETCH(bool, accepted);
        FilterSettings s;
        s.priorityFilter = true;
        // Character i of the string sets box i: '1' ticks it, anything else clears it.
        for (int i = 0; i < 5; ++i)
            s.priorityAllowed[size_t(i)] = allowed.at(i) == QLatin1Char('1');
        MapRecord r = task();
        if (priority.isValid())
            r.set("Priority", priority);
        else
            r.remove("Priority");
        QCOMPARE(filterAccepts(s, r), accepted);
    }

    void privateFilter_data()
    {
        QTest::addColumn<bool>("privateOnly");
        QTest::addColumn<bool>("isPrivate");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("private only, private") << true << true << true;
        QTest::newRow("private only, public") << true << false << false;
        QTest::newRow("public only, private") << false << true << false;
        QTest::newRow("public only, public") << false << false << true;
    }
    void privateFilter()
    {
        QFETCH(bool, privateOnly);
        QFETCH(bool, isPrivate);
        QFETCH(bool, accepted);
        FilterSettings s;
        s.privateFilter = true;
        s.privateOnly = privateOnly;
        MapRecord r = task();
        r.set("Private", isPrivate); // Who holds JD: visible to the current user
        QCOMPARE(filterAccepts(s, r), accepted);
    }

    void category_data()
    {
        QTest::addColumn<QVariant>("category");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<bool>("accepted");
        const QList<int> all{0, 1, 2, 3};
        QTest::newRow("selected") << QVariant("Travel") << QList<int>{3} << true;
        QTest::newRow("not selected") << QVariant("Home") << QList<int>{3} << false;
        // An empty category is no entry of the list, so it fails even with everything selected.
        QTest::newRow("empty category, all selected") << QVariant("") << all << false;
        QTest::newRow("not in the list") << QVariant("Other") << all << false;
        QTest::newRow("case counts") << QVariant("work") << all << false;
        // With only index 2 selected, "Work" fails, because its first equal entry (index 1) is the
        // one that counts.
        QTest::newRow("first equal entry decides") << QVariant("Work") << QList<int>{2} << false;
        QTest::newRow("first equal entry selected") << QVariant("Work") << QList<int>{1} << true;
        QTest::newRow("no Category field") << QVariant() << QList<int>{} << true;
    }
    void category()
    {
        QFETCH(QVariant, category);
        QFETCH(QList<int>, selected);
        QFETCH(bool, accepted);
        FilterSettings s = settingsWithLists();
        s.categoryFilter = true;
        // Everything is cleared first so that only the listed indexes end up selected.
        s.categories.selectAll(false);
        for (int i : selected)
            s.categories.setSelected(i, true);
        // The category test runs on a to-do, whose category fields are the same as a task's.
        MapRecord r = todo();
        if (category.isValid())
            r.set("Category", category);
        else
            r.remove("Category");
        QCOMPARE(filterAccepts(s, r), accepted);
    }

    void whoTo_data()
    {
        QTest::addColumn<QVariant>("who");
        QTest::addColumn<QList<int>>("selected"); // 0 AB, 1 JD, 2 MK
        QTest::addColumn<bool>("accepted");
        // The order of the selection does not matter; selecting JD is enough for "AB;JD;".
        QTest::newRow("selected user") << QVariant("AB;JD;") << QList<int>{2, 1} << true;
        QTest::newRow("no selected user") << QVariant("AB;JD;") << QList<int>{2} << false;
        // "Everybody" and an empty Who pass even with nobody selected, while a real user list then
        // fails.
        QTest::newRow("Everybody, nobody selected") << QVariant("Everybody") << QList<int>{} << true;
        QTest::newRow("empty, nobody selected") << QVariant("") << QList<int>{} << true;
        QTest::newRow("nobody selected hides the rest") << QVariant("JD;") << QList<int>{} << false;
        // "XABX;" contains AB, and the row expects that to count as AB.
        QTest::newRow("substring") << QVariant("XABX;") << QList<int>{0} << true;
        QTest::newRow("no Who field") << QVariant() << QList<int>{} << true;
    }
    void whoTo()
    {
        QFETCH(QVariant, who);
        QFETCH(QList<int>, selected);
        QFETCH(bool, accepted);
        FilterSettings s = settingsWithLists();
        s.whoToFilter = true;
        s.whoTo.selectAll(false);
        for (int i : selected)
            s.whoTo.setSelected(i, true);
        MapRecord r = task();
        if (who.isValid())
            r.set("Who", who);
        else
            r.remove("Who");
        QCOMPARE(filterAccepts(s, r), accepted);
    }

    void whoFrom_data()
    {
        QTest::addColumn<QVariant>("from");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("selected") << QVariant("MK") << QList<int>{2} << true;
        QTest::newRow("not selected") << QVariant("MK") << QList<int>{0, 1} << false;
        // An empty sender passes with nobody selected.
        QTest::newRow("empty sender") << QVariant("") << QList<int>{} << true;
        // Unlike Who, a From of "Everybody" gets no special treatment and fails when it is not
        // selected.
        QTest::newRow("Everybody is no exception") << QVariant("Everybody") << QList<int>{0} << false;
        QTest::newRow("no From field") << QVariant() << QList<int>{} << true;
    }
    void whoFrom()
    {
        QFETCH(QVariant, from);
        QFETCH(QList<int>, selected);
        QFETCH(bool, accepted);
        FilterSettings s = settingsWithLists();
        s.whoFromFilter = true;
        s.whoFrom.selectAll(false);
        for (int i : selected)
            s.whoFrom.setSelected(i, true);
        MapRecord r = task();
        if (from.isValid())
            r.set("From", from);
        else
            r.remove("From");
        QCOMPARE(filterAccepts(s, r), accepted);
    }

    void excludeEveryone_data()
    {
        QTest::addColumn<QString>("who");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("Everybody") << "Everybody" << false;
        QTest::newRow("a user") << "JD;" << true;
        // Only the exact text "Everybody" is excluded; "Everybody;" passes.
        QTest::newRow("only exactly Everybody") << "Everybody;" << true;
    }
    void excludeEveryone()
    {
        QFETCH(QString, who);
        QFETCH(bool, accepted);
        FilterSettings s;
        s.excludeEveryone = true;
        MapRecord r = task();
        r.set("Who", who);
        QCOMPARE(filterAccepts(s, r), accepted);
    }

    void dateRange_data()
    {
        QTest::addColumn<int>("whichDate");
        QTest::addColumn<bool>("isTodo");
        QTest::addColumn<QVariant>("value"); // of the chosen date field; invalid = removed
        QTest::addColumn<bool>("accepted");
        const QVariant inside(QDate(2024, 3, 10));
        const QVariant first(QDate(2024, 3, 1));
        const QVariant last(QDate(2024, 3, 31));
        const QVariant before(QDate(2024, 2, 29));
        const QVariant after(QDate(2024, 4, 1));
        // A valid but null date, as opposed to the invalid QVariant, which removes the field.
        const QVariant empty(QMetaType(QMetaType::QDate));
        // This date lies outside the March range, yet every row expects it to pass.
        const QVariant dayZero(QDate(1899, 12, 30));
        // The same eight cases run for each of the date choices 0 to 3, on a task.
        for (int which = 0; which < 4; ++which) {
            const QByteArray w = QByteArray::number(which);
            QTest::newRow(w + " inside") << which << false << inside << true;
            QTest::newRow(w + " start inclusive") << which << false << first << true;
            QTest::newRow(w + " end inclusive") << which << false << last << true;
            QTest::newRow(w + " before") << which << false << before << false;
            QTest::newRow(w + " after") << which << false << after << false;
            // An empty date fails the range, while a missing field passes.
            QTest::newRow(w + " empty") << which << false << empty << false;
            QTest::newRow(w + " day zero") << which << false << dayZero << true;
            QTest::newRow(w + " field missing") << which << false << QVariant() << true;
        }
        // A to-do has no schedule date, so choosing it never hides a to-do.
        QTest::newRow("schedule date never limits to-dos") << 0 << true << QVariant() << true;
        QTest::newRow("add date limits to-dos") << 1 << true << after << false;
        // An empty date with choice 3 is rejected on a to-do, just as it is on a task.
        QTest::newRow("to-do never completed") << 3 << true << empty << false;
    }
    void dateRange()
    {
        QFETCH(int, whichDate);
        QFETCH(bool, isTodo);
        QFETCH(QVariant, value);
        QFETCH(bool, accepted);
        FilterSettings s;
        s.dateRangeFilter = true;
        s.whichDate = whichDate;
        s.startDate = QDate(2024, 3, 1);
        s.endDate = QDate(2024, 3, 31);
        MapRecord r = isTodo ? todo() : task();
        // whichDate indexes WhichDateFields to give the name of the field it limits.
        const QString field = FilterSettings::WhichDateFields[size_t(whichDate)];
        // The other dates are far outside the range: only the chosen one counts.
        for (const char *other : FilterSettings::WhichDateFields) {
            // Only fields the record already has are overwritten, so the to-do does not gain a
            // Date.
            if (r.hasField(other))
                r.set(other, QDate(1999, 1, 1));
        }
        if (value.isValid())
            r.set(field, value);
        else
            r.remove(field);
        QCOMPARE(filterAccepts(s, r), accepted);
    }

    void dayOfWeek_data()
    {
        QTest::addColumn<QString>("allowed"); // Monday first
        QTest::addColumn<QVariant>("date");
        QTest::addColumn<bool>("accepted");
        // The string starts with Monday, so Wednesday 2024-03-13 is the third character and Sunday
        // the 17th the seventh.
        QTest::newRow("Wednesday allowed") << "0010000" << QVariant(QDate(2024, 3, 13)) << true;
        QTest::newRow("Wednesday not allowed") << "1101111" << QVariant(QDate(2024, 3, 13)) << false;
        QTest::newRow("Sunday allowed") << "0000001" << QVariant(QDate(2024, 3, 17)) << true;
        QTest::newRow("Monday allowed") << "1000000" << QVariant(QDate(2024, 3, 18)) << true;
        QTest::newRow("Sunday not allowed") << "1111110" << QVariant(QDate(2024, 3, 17)) << false;
        // A null date passes even when no day is ticked, and so does a to-do without Date.
        QTest::newRow("empty date") << "0000000" << QVariant(QMetaType(QMetaType::QDate)) << true;
        QTest::newRow("to-do") << "0000000" << QVariant() << true;
    }
    void dayOfWeek()
    {
        QFETCH(QString, allowed);
        QFETCH(QVariant, date);
        QFETCH(bool, accepted);
        FilterSettings s;
        s.dayOfWeekFilter = true;
        // Character i sets weekdayAllowed[i], where index 0 is Monday.
        for (int i = 0; i < 7; ++i)
            s.weekdayAllowed[size_t(i)] = allowed.at(i) == QLatin1Char('1');
        MapRecord r = task();
        if (date.isValid())
            r.set("Date", date);
        else
            r.remove("Date");
        QCOMPARE(filterAccepts(s, r), accepted);
    }

    void subject_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<bool>("doesNotContain");
        QTest::addColumn<QVariant>("subject");
        QTest::addColumn<bool>("accepted");
        // Case is ignored unless caseSensitive is set, so "lan" matches "Plan B".
        QTest::newRow("contains") << "lan" << false << false << false << QVariant("Plan B") << true;
        QTest::newRow("does not contain") << "lan" << false << false << true << QVariant("Plan B") << false;
        QTest::newRow("missing text") << "xyz" << false << false << false << QVariant("Plan B") << false;
        QTest::newRow("missing text, does not contain")
            << "xyz" << false << false << true << QVariant("Plan B") << true;
        QTest::newRow("case ignored") << "PLAN" << false << false << false << QVariant("Plan B") << true;
        QTest::newRow("case sensitive") << "PLAN" << false << true << false << QVariant("Plan B") << false;
        QTest::newRow("whole word") << "plan" << true << false << false << QVariant("Plan B") << true;
        // The semicolon ends the word, so "plan" counts as a whole word in "plan; review".
        QTest::newRow("whole word before a semicolon")
            << "plan" << true << false << false << QVariant("plan; review") << true;
        // "planning" only starts with "plan", so the whole-word search fails.
        QTest::newRow("whole word not a prefix") << "plan" << true << false << false << QVariant("planning") << false;
        QTest::newRow("whole word, case sensitive") << "plan" << true << true << false << QVariant("Plan B") << false;
        // An empty search text matches only an empty subject; "does not contain" flips both cases
        // in the rows below.
        QTest::newRow("empty text, empty subject") << "" << false << false << false << QVariant("") << true;
        QTest::newRow("empty text, a subject") << "" << false << false << false << QVariant("Plan B") << false;
        QTest::newRow("empty text, does not contain, a subject")
            << "" << false << false << true << QVariant("Plan B") << true;
        QTest::newRow("empty text, does not contain, empty subject")
            << "" << false << false << true << QVariant("") << false;
        // A record without a Subject field passes whatever the search text.
        QTest::newRow("no Subject field") << "plan" << false << false << false << QVariant() << true;
    }
    void subject()
    {
        QFETCH(QString, text);
        QFETCH(bool, wholeWord);
        QFETCH(bool, caseSensitive);
        QFETCH(bool, doesNotContain);
        QFETCH(QVariant, subject);
        QFETCH(bool, accepted);
        FilterSettings s;
        s.subjectFilter = true;
        s.subjectText = text;
        s.subjectWholeWord = wholeWord;
        s.subjectCaseSensitive = caseSensitive;
        s.subjectDoesNotContain = doesNotContain;
        MapRecord r = task();
        if (subject.isValid())
            r.set("Subject", subject);
        else
            r.remove("Subject");
        QCOMPARE(filterAccepts(s, r), accepted);
    }

    // Every setting on at once: a record passing each test is accepted, and
    // failing any single one rejects it.
    void everySettingOn_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("passes all") << "" << QVariant();
        QTest::newRow("done") << "Done" << QVariant(true);
        QTest::newRow("priority") << "Priority" << QVariant("1 - Urgent");
        QTest::newRow("public") << "Private" << QVariant(false);
        QTest::newRow("category") << "Category" << QVariant("Home");
        QTest::newRow("who to") << "Who" << QVariant("JD;");
        QTest::newRow("who from") << "From" << QVariant("AB");
        QTest::newRow("everybody") << "Who" << QVariant("Everybody");
        QTest::newRow("date") << "EditDate" << QVariant(QDate(2024, 5, 1));
        QTest::newRow("weekday") << "Date" << QVariant(QDate(2024, 3, 14));
        QTest::newRow("subject") << "Subject" << QVariant("Lunch");
    }
    void everySettingOn()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        FilterSettings s = settingsWithLists();
        s.excludeDone = true;
        s.priorityFilter = true;
        // With the first box off, "1 - Urgent" fails, while the task's "3 - Med" passes.
        s.priorityAllowed = {false, true, true, true, true};
        s.privateFilter = true;
        s.privateOnly = true;
        s.excludeEveryone = true;
        s.categoryFilter = true;
        // Home is turned off, so the task's "Work" passes and "Home" fails.
        s.categories.setSelected(0, false);
        s.whoToFilter = true;
        // JD is turned off, so "JD;MK;" still passes through MK, while "JD;" alone fails.
        s.whoTo.setSelected(1, false);
        s.whoFromFilter = true;
        // AB is turned off, so the task's From JD passes and "AB" fails.
        s.whoFrom.setSelected(0, false);
        s.subjectFilter = true;
        s.subjectText = "plan";
        s.subjectWholeWord = true;
        s.dateRangeFilter = true;
        // The task's EditDate, 2024-03-02, lies in the range; 2024-05-01 does not.
        s.whichDate = FilterSettings::EditDate;
        s.startDate = QDate(2024, 3, 1);
        s.endDate = QDate(2024, 3, 31);
        s.dayOfWeekFilter = true;
        // The task's Date is a Wednesday; the row with Thursday 2024-03-14 is expected to fail.
        s.weekdayAllowed[FilterSettings::Wednesday] = true;
        QVERIFY(filterIsActive(s));

        MapRecord r = task();
        // Private must be true for the private-only setting, and Who must hold JD so the current
        // user can see the record and MK so it passes the who-to test without JD.
        r.set("Private", true);
        r.set("Who", "JD;MK;");
        if (!field.isEmpty())
            r.set(field, value);
        // Only the row that changes no field may be accepted.
        QCOMPARE(filterAccepts(s, r), field.isEmpty());
    }

    void isActive_data()
    {
        QTest::addColumn<int>("setting");
        for (int i = 0; i < 11; ++i)
            QTest::newRow(QByteArray::number(i)) << i;
    }
    void isActive()
    {
        QFETCH(int, setting);
        FilterSettings s;
        // The eleven flags here match the eleven data rows. Each one switched on alone must make
        // filterIsActive true.
        bool *flags[] = {&s.excludeDone,    &s.excludeNotDone,  &s.privateFilter,  &s.priorityFilter,
                         &s.categoryFilter, &s.whoToFilter,     &s.whoFromFilter,  &s.excludeEveryone,
                         &s.subjectFilter,  &s.dateRangeFilter, &s.dayOfWeekFilter};
        QVERIFY(!filterIsActive(s));
        *flags[setting] = true;
        QVERIFY(filterIsActive(s));
    }
};

QTEST_GUILESS_MAIN(TestFilterAccepts)
#include "tst_filteraccepts.moc"
