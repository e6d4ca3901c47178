// The filter's lists read again after a category or user changed, and the
// short state text the main window shows.
#include "core/filters/FilterSettings.h"
#include "core/filters/FilterStatus.h"

#include <QtTest>

using namespace dv;

class TestFilterLists : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row has the entries before, the ones ticked, the new entries and the ticks expected
    // after replaceEntries. If every entry was ticked, the new list comes back fully ticked.
    // Otherwise only names that survive with the same text keep their tick.
    void replaceEntriesKeepsTheChoice_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QStringList>("selectedAfter");
        QTest::newRow("a category added to a whole list is selected")
            << QStringList{"Home", "Work"} << QStringList{"Home", "Work"} << QStringList{"Calls", "Home", "Work"}
            << QStringList{"Calls", "Home", "Work"};
        QTest::newRow("a category added to a chosen few is not")
            << QStringList{"Home", "Work"} << QStringList{"Work"} << QStringList{"Calls", "Home", "Work"}
            << QStringList{"Work"};
        // Calls becomes Phone, so Calls is gone and Phone is new. Home was unticked, so the list
        // was not whole and Phone stays unticked; only Work keeps its tick.
        QTest::newRow("a renamed category loses its tick when not all were ticked")
            << QStringList{"Calls", "Home", "Work"} << QStringList{"Calls", "Work"}
            << QStringList{"Home", "Phone", "Work"} << QStringList{"Work"};
        QTest::newRow("a deleted category leaves the others as they were")
            << QStringList{"Home", "Work", "Zoo"} << QStringList{"Home", "Zoo"} << QStringList{"Home", "Zoo"}
            << QStringList{"Home", "Zoo"};
        // With zero entries, zero ticked counts as the whole list being ticked, so the new entry
        // Home comes back ticked.
        QTest::newRow("the first entries of an empty list are selected")
            << QStringList{} << QStringList{} << QStringList{"Home"} << QStringList{"Home"};
    }
    void replaceEntriesKeepsTheChoice()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, selected);
        QFETCH(QStringList, after);
        QFETCH(QStringList, selectedAfter);
        FilterPickList list;
        // Passing false starts with nothing ticked, so the ticks come only from the selected
        // column.
        list.setEntries(before, false);
        // indexOf matches the exact entry text. Every selected name in the rows is present in
        // before.
        for (const QString &s : selected)
            list.setSelected(list.indexOf(s), true);
        list.replaceEntries(after);
        QCOMPARE(list.entries(), after);
        QCOMPARE(list.selectedEntries(), selectedAfter);
    }

    // FilterSettings is built inside stateText, so each row carries only a case number: 0 leaves
    // the defaults, 1 turns on categories, 2 turns on several settings.
    void stateText_data()
    {
        QTest::addColumn<int>("settingsCase");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing on: no text") << 0 << QString();
        QTest::newRow("one setting") << 1 << QStringLiteral("Filter on: categories");
        // The expected words follow the summary's fixed order, not the order of assignment below.
        // privateOnly false makes the private setting read "non-private only".
        QTest::newRow("several, in the summary's order")
            << 2 << QStringLiteral("Filter on: done excluded, non-private only, dates, who to, subject");
    }
    void stateText()
    {
        QFETCH(int, settingsCase);
        QFETCH(QString, text);
        FilterSettings s;
        if (settingsCase == 1)
            s.categoryFilter = true;
        if (settingsCase == 2) {
            // Chained assignment sets all five flags to true in one statement.
            s.subjectFilter = s.whoToFilter = s.dateRangeFilter = s.excludeDone = s.privateFilter = true;
            s.privateOnly = false;
        }
        QCOMPARE(filterStatusText(s), text);
    }
};

// QTEST_APPLESS_MAIN runs the test without constructing any application object.
QTEST_APPLESS_MAIN(TestFilterLists)
#include "tst_filterlists.moc"
