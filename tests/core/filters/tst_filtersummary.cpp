/*
 * Checks filterSummaryLines, which fills a string list with one or more lines for each active
 * filter setting, in a detailed or a compact form. Each data row holds a Setup function that
 * changes a FilterSettings already given three categories and three users; lines applies it and
 * compares the whole output. The locale is fixed to US English and the short date format to
 * M/d/yyyy, so dates read like 3/1/2024. Groups always appear in one fixed order, whatever order
 * the flags were set in.
 */
#include "core/common/DateFormats.h"
#include "core/filters/FilterAccepts.h"
#include "core/filters/FilterSettings.h"

#include <QtTest>

#include <functional>

using namespace dv;

using Setup = std::function<void(FilterSettings &)>;
// The metatype declaration lets a std::function be stored in a QTest data column and fetched with
// QFETCH.
Q_DECLARE_METATYPE(Setup)

class TestFilterSummary : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Set once before any row, so every date in the expected lines uses the same format.
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        setShortDateFormat("M/d/yyyy");
    }

    void lines_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<bool>("detailed");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("nothing on") << Setup([](FilterSettings &) {}) << true
                                    << QStringList{"Filters are not activated"};
        // The Not done line comes before the Done line.
        QTest::newRow("done states") << Setup([](FilterSettings &s) { s.excludeDone = s.excludeNotDone = true; })
                                     << true << QStringList{"Filter out Not done tasks", "Filter out Done tasks"};
        // Indices 0 and 2 select priorities 1 and 3. Each selected label is followed by a space,
        // which leaves a trailing space.
        QTest::newRow("priorities") << Setup([](FilterSettings &s) {
            s.priorityFilter = true;
            s.priorityAllowed = {true, false, true, false, false};
        }) << true << QStringList{"Priority filtered by : 1 - Urgent 3 - Med "};
        // priorityAllowed defaults to all false, which gives the placeholder text even in compact
        // form.
        QTest::newRow("no priority") << Setup([](FilterSettings &s) { s.priorityFilter = true; }) << false
                                     << QStringList{"Priority filtered by : ** Nothing selected **"};
        QTest::newRow("private") << Setup([](FilterSettings &s) { s.privateFilter = true; }) << true
                                 << QStringList{"Private tasks"};
        QTest::newRow("public") << Setup([](FilterSettings &s) {
            s.privateFilter = true;
            s.privateOnly = false;
        }) << true << QStringList{"Public tasks (non-private)"};
        // which picks the date: 0 scheduled, 1 added, 2 edited, 3 completed. Only scheduled says
        // "Daily tasks". Equal start and end dates print "on" with one date instead of "from ...
        // thru".
        const auto range = [](int which, QDate start, QDate end) {
            return Setup([=](FilterSettings &s) {
                s.dateRangeFilter = true;
                s.whichDate = which;
                s.startDate = start;
                s.endDate = end;
            });
        };
        QTest::newRow("scheduled from thru") << range(0, QDate(2024, 3, 1), QDate(2024, 3, 31)) << true
                                             << QStringList{"Daily tasks scheduled from 3/1/2024 thru 3/31/2024"};
        QTest::newRow("added on") << range(1, QDate(2024, 3, 5), QDate(2024, 3, 5)) << true
                                  << QStringList{"Tasks and to-do's added on 3/5/2024"};
        // The range crosses a year, and compact form gives the same single line as detailed.
        QTest::newRow("edited") << range(2, QDate(2023, 12, 31), QDate(2024, 1, 2)) << false
                                << QStringList{"Tasks and to-do's edited from 12/31/2023 thru 1/2/2024"};
        QTest::newRow("completed") << range(3, QDate(2024, 2, 29), QDate(2024, 2, 29)) << true
                                   << QStringList{"Tasks and to-do's completed on 2/29/2024"};
        // Index 0 is Monday and index 6 is Sunday, so true at 0, 2 and 6 gives Mon Wed Sun.
        QTest::newRow("weekdays") << Setup([](FilterSettings &s) {
            s.dayOfWeekFilter = true;
            s.weekdayAllowed = {true, false, true, false, false, false, true};
        }) << true << QStringList{"Daily tasks on Mon Wed Sun "};
        // Unticking Work leaves Home and Travel, joined by "; " in parentheses on an indented
        // second line.
        QTest::newRow("categories") << Setup([](FilterSettings &s) {
            s.categoryFilter = true;
            s.categories.setSelected(1, false);
        }) << true << QStringList{"Categories filtered by : ", "   (Home; Travel)"};
        QTest::newRow("no category") << Setup([](FilterSettings &s) {
            s.categoryFilter = true;
            s.categories.selectAll(false);
        }) << false << QStringList{"Categories filtered by : ", "   ()"};
        // Shared by both forms. Detailed prints each full entry on its own indented line. Compact
        // keeps only the initials before the tab, each followed by ";".
        const Setup whoTo([](FilterSettings &s) {
            s.whoToFilter = true;
            s.whoTo.setSelected(1, false);
        });
        QTest::newRow("who to, detailed")
            << whoTo << true << QStringList{"Who To filtered by : ", "   AB\tAnn Baker", "   MK\tMary Kent"};
        QTest::newRow("who to, compact") << whoTo << false << QStringList{"Who To filtered by : ", "   AB;MK;"};
        QTest::newRow("everyone") << Setup([](FilterSettings &s) { s.excludeEveryone = true; }) << true
                                  << QStringList{"Tasks to everyone excluded"};
        const Setup whoFrom([](FilterSettings &s) {
            s.whoFromFilter = true;
            s.whoFrom.selectAll(false);
            s.whoFrom.setSelected(1, true);
        });
        QTest::newRow("who from, detailed")
            << whoFrom << true << QStringList{"Who From filtered by : ", "   JD\tJohn Doe"};
        QTest::newRow("who from, compact") << whoFrom << false << QStringList{"Who From filtered by : ", "   JD;"};
        // Builds a subject setup with the text "plan" and the three options given.
        const auto subject = [](bool notContain, bool whole, bool cs) {
            return Setup([=](FilterSettings &s) {
                s.subjectFilter = true;
                s.subjectText = "plan";
                s.subjectDoesNotContain = notContain;
                s.subjectWholeWord = whole;
                s.subjectCaseSensitive = cs;
            });
        };
        QTest::newRow("subject contains") << subject(false, false, false) << true
                                          << QStringList{"Subject filtered by : ", "   Subject contains \"plan\""};
        QTest::newRow("subject does not contain, whole word")
            << subject(true, true, false) << true
            << QStringList{"Subject filtered by : ", "   Subject does not contain \"plan\"", "   (Whole word)"};
        // With case sensitivity alone, its line has four leading spaces. When both options are on,
        // they share one line with three spaces.
        QTest::newRow("subject, case sensitive")
            << subject(false, false, true) << true
            << QStringList{"Subject filtered by : ", "   Subject contains \"plan\"", "    (Case sensitive)"};
        QTest::newRow("subject, both") << subject(false, true, true) << false
                                       << QStringList{"Subject filtered by : ", "   Subject contains \"plan\"",
                                                      "   (Whole word) (Case sensitive)"};
        // Every flag is set in the reverse of the output order, to show the groups come out in a
        // fixed order. Empty lists give "   ()" for categories and a bare "   " for each who list
        // in compact form. An empty subject prints as "".
        QTest::newRow("order of the groups")
            << Setup([](FilterSettings &s) {
                   s.subjectFilter = true;
                   s.whoFromFilter = true;
                   s.excludeEveryone = true;
                   s.whoToFilter = true;
                   s.categoryFilter = true;
                   s.dayOfWeekFilter = true;
                   s.dateRangeFilter = true;
                   s.startDate = s.endDate = QDate(2024, 1, 1);
                   s.privateFilter = true;
                   s.priorityFilter = true;
                   s.excludeDone = true;
                   s.excludeNotDone = true;
                   s.weekdayAllowed.fill(true);
                   s.priorityAllowed.fill(true);
                   s.categories.selectAll(false);
                   s.whoTo.selectAll(false);
                   s.whoFrom.selectAll(false);
               })
            << false
            << QStringList{
                   "Filter out Not done tasks",
                   "Filter out Done tasks",
                   "Priority filtered by : 1 - Urgent 2 - High 3 - Med 4 - Low 5 - None ",
                   "Private tasks",
                   "Daily tasks scheduled on 1/1/2024",
                   "Daily tasks on Mon Tue Wed Thu Fri Sat Sun ",
                   "Categories filtered by : ",
                   "   ()",
                   "Who To filtered by : ",
                   "   ",
                   "Tasks to everyone excluded",
                   "Who From filtered by : ",
                   "   ",
                   "Subject filtered by : ",
                   "   Subject contains \"\"",
               };
    }
    void lines()
    {
        QFETCH(Setup, setup);
        QFETCH(bool, detailed);
        QFETCH(QStringList, expected);
        // A new FilterSettings is built for each row, and its lists are filled before setup, so
        // index 1 always means Work or John Doe.
        FilterSettings s;
        s.setCategoryEntries({"Home", "Work", "Travel"});
        s.setUserEntries({"AB\tAnn Baker", "JD\tJohn Doe", "MK\tMary Kent"});
        setup(s);
        // The list starts non-empty to show that filterSummaryLines replaces the contents rather
        // than appending.
        QStringList lines{"left over"};
        filterSummaryLines(s, detailed, lines);
        QCOMPARE(lines, expected);
    }
};

QTEST_GUILESS_MAIN(TestFilterSummary)
#include "tst_filtersummary.moc"
