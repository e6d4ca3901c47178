// The history of a text box: most recent first, no repeats, 25 at most, and
// the count and item values in the settings store.
#include "core/settings/SettingsStore.h"
#include "core/settings/TextHistory.h"
#include "support/TempSettings.h"

#include <QtTest>

using namespace dv;

class TestTextHistory : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void newestFirstWithoutRepeats()
    {
        TextHistory h(QStringLiteral("txtSearch"), QStringLiteral("txtSubject"));
        h.add(QStringLiteral("lunch"));
        h.add(QStringLiteral("plan"));
        h.add(QString()); // nothing kept
        h.add(QStringLiteral("lunch"));
        QCOMPARE(h.items(), (QStringList{"lunch", "plan"}));
        QVERIFY(h.remove(QStringLiteral("plan")));
        QVERIFY(!h.remove(QStringLiteral("plan")));
        QCOMPARE(h.items(), (QStringList{"lunch"}));
    }

    void keepsTwentyFiveAndStoresThem()
    {
        TempSettings temp;
        TextHistory h(QStringLiteral("txtSearch"), QStringLiteral("txtSubject"));
        for (int i = 1; i <= 30; ++i)
            h.add(QStringLiteral("text %1").arg(i));
        QCOMPARE(h.items().size(), 25);
        QCOMPARE(h.items().first(), QStringLiteral("text 30"));
        QCOMPARE(h.items().last(), QStringLiteral("text 6"));
        h.save(temp.store());
        QCOMPARE(temp.store().readInteger("txtSearch", "txtSubject_Count", -1), 25);
        QCOMPARE(temp.store().readString("txtSearch", "txtSubject_Item0"), QStringLiteral("text 30"));
        QCOMPARE(temp.store().readString("txtSearch", "txtSubject_Item24"), QStringLiteral("text 6"));

        TextHistory again(QStringLiteral("txtSearch"), QStringLiteral("txtSubject"));
        again.load(temp.store());
        QCOMPARE(again.items(), h.items());
        // Another box's history in the same section is its own.
        TextHistory other(QStringLiteral("txtSearch"), QStringLiteral("txtSearch"));
        other.load(temp.store());
        QVERIFY(other.items().isEmpty());
    }

    void unreadableCountGivesAnEmptyHistory()
    {
        TempSettings temp;
        temp.setFileText("[txtSearch]\ntxtSubject_Count=lots\ntxtSubject_Item0=lunch\n");
        TextHistory h(QStringLiteral("txtSearch"), QStringLiteral("txtSubject"));
        h.load(temp.store());
        QVERIFY(h.items().isEmpty());
    }
};

QTEST_APPLESS_MAIN(TestTextHistory)
#include "tst_texthistory.moc"
