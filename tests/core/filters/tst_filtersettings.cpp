/*
 * Checks how FilterSettings loads from and saves to a SettingsStore backed by an INI file in a
 * temporary directory, with the clock fixed to 2024-03-13. Every FilterSettings first gets its
 * category and user lists from freshSettings, because stored selections are matched against those
 * entries by exact text. The cases cover the defaults when nothing is stored, every key that save
 * writes to the Filter group, a save and reload through a second store, the count-and-index form
 * of the stored lists, values that cannot be read, and a hexadecimal day number.
 */
#include "core/common/Clock.h"
#include "core/filters/FilterSettings.h"
#include "core/settings/SettingsStore.h"
#include "support/TempSettings.h"

#include <QtTest>

using namespace dv;

namespace {

// The order of selectedEntries follows this list order, not the order in which names were stored.
const QStringList kCategories{"Home", "Work", "Travel"};
// Each user entry is the initials, a tab, then the full name. The stored WhoTo values must match
// that whole text.
const QStringList kUsers{"AB\tAnn Baker", "JD\tJohn Doe", "MK\tMary Kent"};

// setUserEntries fills both the who-to and who-from lists. A fresh list starts with every entry
// ticked.
FilterSettings freshSettings()
{
    FilterSettings s;
    s.setCategoryEntries(kCategories);
    s.setUserEntries(kUsers);
    return s;
}

} // namespace

class TestFilterSettings : public QObject {
    Q_OBJECT
    QTemporaryDir m_configHome;

private Q_SLOTS:
    // XDG_CONFIG_HOME points at the temporary directory, so no settings file outside it is
    // touched. The fixed clock makes "today" 2024-03-13 for every default date.
    void initTestCase()
    {
        qputenv("XDG_CONFIG_HOME", m_configHome.path().toUtf8());
        Clock::setFixed(QDateTime(QDate(2024, 3, 13), QTime(10, 0)));
    }
    void cleanupTestCase() { Clock::reset(); }

    void defaultsWhenNothingIsStored()
    {
        TempSettings temp;
        FilterSettings s = freshSettings();
        // These flags are set to true only to show that load replaces them with stored or default
        // values.
        s.excludeDone = s.dayOfWeekFilter = s.whoToFilter = true; // overwritten by the load
        // The categories are unticked before load. With no numCat stored, load ticks all of them
        // again (checked further down).
        s.categories.selectAll(false);
        s.load(temp.store());
        QVERIFY(!s.excludeNotDone && !s.excludeDone && !s.priorityFilter && !s.privateFilter);
        QVERIFY(!s.excludeEveryone && !s.categoryFilter && !s.whoToFilter && !s.whoFromFilter);
        QVERIFY(!s.subjectFilter && !s.dateRangeFilter && !s.dayOfWeekFilter);
        QCOMPARE(s.priorityAllowed, (std::array<bool, 5>{}));
        QCOMPARE(s.weekdayAllowed, (std::array<bool, 7>{}));
        QVERIFY(s.privateOnly);
        QCOMPARE(s.subjectText, QString());
        QVERIFY(!s.subjectCaseSensitive && !s.subjectWholeWord && !s.subjectDoesNotContain);
        // The default start and end dates both equal the fixed "today" from Clock.
        QCOMPARE(s.startDate, QDate(2024, 3, 13));
        QCOMPARE(s.endDate, QDate(2024, 3, 13));
        QCOMPARE(s.whichDate, int(FilterSettings::ScheduleDate));
        QCOMPARE(s.categories.selectedEntries(), kCategories);
        QCOMPARE(s.whoTo.selectedEntries(), kUsers);
        QCOMPARE(s.whoFrom.selectedEntries(), kUsers);
    }

    void saveWritesEveryKey()
    {
        TempSettings temp;
        FilterSettings s = freshSettings();
        s.excludeNotDone = true;
        s.priorityAllowed[1] = true;
        s.subjectDoesNotContain = true;
        s.subjectText = "plan";
        // CompletionDate is written as WhichDate 3 in the expected keys.
        s.whichDate = FilterSettings::CompletionDate;
        s.startDate = QDate(2024, 1, 1);
        s.endDate = QDate(2024, 12, 31);
        s.weekdayAllowed[FilterSettings::Sunday] = true;
        // Unticking index 1 (Work) leaves two categories, written as numCat 2 with 1-based keys
        // Cat1 = Home and Cat2 = Travel.
        s.categories.setSelected(1, false);
        s.whoTo.selectAll(false);
        s.whoTo.setSelected(2, true);
        s.save(temp.store());
        // sync flushes the store to disk before a separate QSettings reads the same file.
        temp.store().sync();

        QSettings ini(temp.filePath(), QSettings::IniFormat);
        ini.beginGroup("Filter");
        // Booleans are written as 1 or 0. Priority keys are 1-based, so priorityAllowed[1] appears
        // as Priority2. Dates are day numbers: EndDate 45657 minus StartDate 45292 gives 365, the
        // days from 2024-01-01 to 2024-12-31 in a leap year.
        const QHash<QString, QString> expected{{"NotDone", "1"},        {"Done", "0"},
                                               {"PriorityFilter", "0"}, {"Priority1", "0"},
                                               {"Priority2", "1"},      {"Priority5", "0"},
                                               {"Private", "0"},        {"Everyone", "0"},
                                               {"Category", "0"},       {"numCat", "2"},
                                               {"Cat1", "Home"},        {"Cat2", "Travel"},
                                               {"numWhoTo", "1"},       {"WhoTo1", "MK\tMary Kent"},
                                               {"Subject", "0"},        {"Subjtext", "plan"},
                                               {"SubCase", "0"},        {"SubWhole", "0"},
                                               {"Contains", "1"},       {"DateRange", "0"},
                                               {"StartDate", "45292"},  {"EndDate", "45657"},
                                               {"WhichDate", "3"},      {"DayOfWeek", "0"},
                                               {"Monday", "0"},         {"Sunday", "1"}};
        // Every value is compared as text, so a number stored as 1 must read back as the string
        // "1".
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QCOMPARE(ini.value(it.key()).toString(), it.value());
        // Not kept: the who filters' switches, the private choice, the who-from list.
        for (const char *absent : {"WhoToFilter", "numWhoFrom", "WhoFrom1", "PrivateOnly"})
            QVERIFY2(!ini.contains(absent), absent);
    }

    void roundTripAndRestart()
    {
        TempSettings temp;
        FilterSettings s = freshSettings();
        s.excludeDone = true;
        s.priorityFilter = true;
        s.priorityAllowed = {true, false, true, false, true};
        s.privateFilter = true;
        s.privateOnly = false;
        s.excludeEveryone = true;
        s.categoryFilter = true;
        // Unticking Home leaves Work and Travel, and Travel keeps its place after Work as in
        // kCategories.
        s.categories.setSelected(0, false);
        s.whoToFilter = true;
        s.whoTo.setSelected(1, false);
        s.whoFromFilter = true;
        s.whoFrom.selectAll(false);
        s.subjectFilter = true;
        s.subjectText = "Review";
        s.subjectCaseSensitive = true;
        s.subjectWholeWord = true;
        s.dateRangeFilter = true;
        s.startDate = QDate(2023, 2, 1);
        s.endDate = QDate(2023, 2, 28);
        s.whichDate = FilterSettings::EditDate;
        s.dayOfWeekFilter = true;
        s.weekdayAllowed = {true, false, false, false, true, false, true};
        s.save(temp.store());
        temp.store().sync();

        // A second store opened on the same file stands in for a restart. Nothing is shared with
        // the store that saved.
        SettingsStore reopened(temp.filePath());
        FilterSettings t = freshSettings();
        t.load(reopened);
        QCOMPARE(t.excludeDone, true);
        QCOMPARE(t.priorityFilter, true);
        QCOMPARE(t.priorityAllowed, s.priorityAllowed);
        QCOMPARE(t.privateFilter, true);
        QCOMPARE(t.excludeEveryone, true);
        QCOMPARE(t.categoryFilter, true);
        QCOMPARE(t.categories.selectedEntries(), (QStringList{"Work", "Travel"}));
        QCOMPARE(t.whoTo.selectedEntries(), (QStringList{kUsers[0], kUsers[2]}));
        QCOMPARE(t.subjectFilter, true);
        QCOMPARE(t.subjectText, QString("Review"));
        QVERIFY(t.subjectCaseSensitive && t.subjectWholeWord && !t.subjectDoesNotContain);
        QCOMPARE(t.dateRangeFilter, true);
        QCOMPARE(t.startDate, QDate(2023, 2, 1));
        QCOMPARE(t.endDate, QDate(2023, 2, 28));
        QCOMPARE(t.whichDate, int(FilterSettings::EditDate));
        QCOMPARE(t.dayOfWeekFilter, true);
        QCOMPARE(t.weekdayAllowed, s.weekdayAllowed);
        // After a restart: who filters off, private only, every who-from user.
        QVERIFY(!t.whoToFilter && !t.whoFromFilter);
        QVERIFY(t.privateOnly);
        QCOMPARE(t.whoFrom.selectedEntries(), kUsers);
    }

    // numCat and numWhoTo give how many 1-based Cat and WhoTo keys to read. A missing count or -1
    // ticks every entry, and 0 ticks none. Stored texts tick only entries whose text matches
    // exactly.
    void storedSelection_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QStringList>("categories");
        QTest::addColumn<QStringList>("whoTo");
        QTest::newRow("absent: all") << QByteArray() << kCategories << kUsers;
        QTest::newRow("-1: all") << QByteArray("numCat=-1\nnumWhoTo=-1\n") << kCategories << kUsers;
        QTest::newRow("0: none") << QByteArray("numCat=0\nnumWhoTo=0\n") << QStringList() << QStringList();
        QTest::newRow("unknown texts ignored")
            << QByteArray("numCat=2\nCat1=Gone\nCat2=Travel\nnumWhoTo=1\nWhoTo1=JD\n") << QStringList{"Travel"}
            << QStringList();
        // "work" differs in case from Work and is ignored. The quoted INI value decodes its \t to
        // a tab, so it matches John Doe's full entry.
        QTest::newRow("exact text only") << QByteArray("numCat=1\nCat1=work\nnumWhoTo=1\nWhoTo1=\"JD\\tJohn Doe\"\n")
                                         << QStringList() << QStringList{kUsers[1]};
        // numCat 3 with only Cat1 present ticks just Home. numWhoTo is absent, so every user stays
        // ticked.
        QTest::newRow("count larger than the values")
            << QByteArray("numCat=3\nCat1=Home\n") << QStringList{"Home"} << kUsers;
    }
    void storedSelection()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QStringList, categories);
        QFETCH(QStringList, whoTo);
        TempSettings temp;
        // The group header is prepended so the row text can hold only keys.
        temp.setFileText("[Filter]\n" + ini);
        FilterSettings s = freshSettings();
        s.load(temp.store());
        QCOMPARE(s.categories.selectedEntries(), categories);
        QCOMPARE(s.whoTo.selectedEntries(), whoTo);
    }

    // Text where a number is expected, and numbers outside the allowed range, fall back to the
    // defaults.
    void unreadableValues_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::newRow("text") << QByteArray("Contains=yes\nWhichDate=abc\nDateRange=on\nStartDate=x\n");
        // Contains 7 and WhichDate 9 are outside their ranges, so load keeps "contains" and
        // WhichDate 0.
        QTest::newRow("out of range") << QByteArray("Contains=7\nWhichDate=9\n");
    }
    void unreadableValues()
    {
        QFETCH(QByteArray, ini);
        TempSettings temp;
        temp.setFileText("[Filter]\n" + ini);
        FilterSettings s = freshSettings();
        s.load(temp.store());
        QVERIFY(!s.subjectDoesNotContain);
        QCOMPARE(s.whichDate, 0);
        QVERIFY(!s.dateRangeFilter);
        QCOMPARE(s.startDate, QDate(2024, 3, 13));
    }

    // A day number written in hexadecimal is still read: 0xB0EC is 45292, the same value save
    // writes for 2024-01-01.
    void hexadecimalDayNumber()
    {
        TempSettings temp;
        temp.setFileText("[Filter]\nStartDate=0xB0EC\n");
        FilterSettings s = freshSettings();
        s.load(temp.store());
        QCOMPARE(s.startDate, QDate(2024, 1, 1)); // 45292
    }
};

// QTEST_GUILESS_MAIN creates a QCoreApplication, which is enough for QSettings and QTemporaryDir.
QTEST_GUILESS_MAIN(TestFilterSettings)
#include "tst_filtersettings.moc"
