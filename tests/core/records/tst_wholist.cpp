/*
 * Checks the who-list helpers against table rows: parseWhoList splits a list into its
 * semicolon-ended entries, isOnWhoList tests whether a user ID is on a list, and
 * privateRecordVisible combines that membership with two flags. Each *_data slot adds named rows
 * whose columns the matching slot reads back with QFETCH.
 */
#include "core/records/WhoList.h"

#include <QtTest>

using namespace dv;

class TestWhoList : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parse_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("two users") << "AB;JD;" << QStringList{"AB", "JD"};
        // The word Everybody on its own yields no entries; membership treats it apart from the
        // parsed entries.
        QTest::newRow("Everybody") << "Everybody" << QStringList{};
        QTest::newRow("empty") << "" << QStringList{};
        // An entry counts only when a semicolon closes it, so a lone ID with no semicolon parses
        // to nothing.
        QTest::newRow("no trailing semicolon") << "JD" << QStringList{};
        QTest::newRow("text after the last semicolon") << "AB;JD" << QStringList{"AB"};
        // Two semicolons in a row give an empty entry that is kept, not dropped.
        QTest::newRow("empty entry") << "AB;;" << QStringList{"AB", ""};
    }
    void parse()
    {
        QFETCH(QString, list);
        QFETCH(QStringList, entries);
        QCOMPARE(parseWhoList(list), entries);
    }

    void membership_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("member");
        QTest::newRow("named") << "AB;JD;"
                               << "JD" << true;
        QTest::newRow("not named") << "AB;JD;"
                                   << "MK" << false;
        QTest::newRow("Everybody") << "Everybody"
                                   << "MK" << true;
        QTest::newRow("empty list") << ""
                                    << "MK" << false;
        // Membership matches the ID anywhere in the list text, so "D" is found inside "JDX;" even
        // though no entry equals it.
        QTest::newRow("short ID inside a longer one") << "JDX;"
                                                      << "D" << true;
        // Unlike parseWhoList, which returns nothing for "JD", membership still finds the ID here.
        QTest::newRow("without the semicolon") << "JD"
                                               << "JD" << true;
        QTest::newRow("case counts") << "jd;"
                                     << "JD" << false;
        // An empty ID matches only through Everybody, never through a named list.
        QTest::newRow("empty ID") << "AB;"
                                  << "" << false;
        QTest::newRow("empty ID, Everybody") << "Everybody"
                                             << "" << true;
    }
    void membership()
    {
        QFETCH(QString, list);
        QFETCH(QString, user);
        QFETCH(bool, member);
        QCOMPARE(isOnWhoList(list, user), member);
        // With the first flag true and the last false, visibility follows list membership exactly;
        // the next two lines show that either setting the last flag or clearing the first makes
        // the record visible whatever the list holds.
        QCOMPARE(privateRecordVisible(true, list, user, false), member);
        QVERIFY(privateRecordVisible(true, list, user, true));
        QVERIFY(privateRecordVisible(false, list, user, false));
    }
};

QTEST_GUILESS_MAIN(TestWhoList)
#include "tst_wholist.moc"
