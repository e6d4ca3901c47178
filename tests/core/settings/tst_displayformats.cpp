#include "core/settings/DisplayFormats.h"

#include <QtTest>

using namespace dv;

class TestDisplayFormats : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void shortDate_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("adjusted");
        QTest::newRow("two-digit year") << QStringLiteral("d.M.yy") << QStringLiteral("d.M.yyyy");
        QTest::newRow("US") << QStringLiteral("M/d/yy") << QStringLiteral("M/d/yyyy");
        QTest::newRow("four digits already") << QStringLiteral("dd.MM.yyyy") << QStringLiteral("dd.MM.yyyy");
        QTest::newRow("month name") << QStringLiteral("dd-MMM-yy") << QStringLiteral("dd-MM-yyyy");
        QTest::newRow("no year") << QStringLiteral("d MMM") << QStringLiteral("d MM");
    }
    void shortDate()
    {
        QFETCH(QString, format);
        QFETCH(QString, adjusted);
        QCOMPARE(DisplayFormats::adjustShortDateFormat(format), adjusted);
    }

    void time_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("adjusted");
        QTest::newRow("colon seconds") << QStringLiteral("HH:mm:ss") << QStringLiteral("HH:mm");
        QTest::newRow("dot seconds") << QStringLiteral("HH.mm.ss") << QStringLiteral("HH.mm");
        QTest::newRow("am/pm and zone") << QStringLiteral("h:mm:ss AP t") << QStringLiteral("h:mm AP");
        QTest::newRow("no seconds") << QStringLiteral("HH:mm") << QStringLiteral("HH:mm");
    }
    void time()
    {
        QFETCH(QString, format);
        QFETCH(QString, adjusted);
        QCOMPARE(DisplayFormats::adjustTimeFormat(format), adjusted);
    }
};

QTEST_GUILESS_MAIN(TestDisplayFormats)
#include "tst_displayformats.moc"
