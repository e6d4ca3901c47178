#include "core/common/Clock.h"
#include "core/common/Recno.h"

#include <QtTest>

#include <unordered_set>

using namespace dv;

class TestRecno : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { Clock::reset(); }

    void keyShape()
    {
        Clock::setFixed(QDateTime(QDate(2026, 3, 7), QTime(12, 17, 47, 250)));
        static const QRegularExpression shape(
            QStringLiteral("^260307(\\d{6})(0|[1-9]\\d{0,4})(0|[1-9]\\d{0,4})(0|[1-9]\\d{0,4})(0|[1-9]\\d{0,4})$"));
        // Four numbers run together cannot be split apart unambiguously, so the
        // pattern is checked on many keys; each number has at most five digits
        // and no leading zero.
        for (int i = 0; i < 200; ++i) {
            const QString key = makeRecno();
            QVERIFY2(key.size() >= 16 && key.size() <= 32, qPrintable(key));
            QVERIFY2(shape.match(key).hasMatch(), qPrintable(key));
            // 12:17:47.250 is 0.5123524 of the day.
            QCOMPARE(key.mid(6, 6), QString("123524"));
        }
    }

    void timePart_data()
    {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QString>("expected");
        QTest::newRow("midnight") << QDateTime(QDate(2001, 1, 2), QTime(0, 0)) << "010102000000";
        QTest::newRow("noon") << QDateTime(QDate(1999, 12, 31), QTime(12, 0)) << "991231000000";
        QTest::newRow("6am") << QDateTime(QDate(2026, 11, 30), QTime(6, 0)) << "261130500000";
        QTest::newRow("one second") << QDateTime(QDate(2026, 1, 1), QTime(0, 0, 1)) << "260101000116";
        QTest::newRow("last instant rounds up")
            << QDateTime(QDate(2026, 1, 1), QTime(23, 59, 59, 999)) << "260101000000";
    }
    void timePart()
    {
        QFETCH(QDateTime, moment);
        QFETCH(QString, expected);
        QCOMPARE(recnoTimePart(moment), expected);
    }

    void randomNumbersStayInRange()
    {
        int lowest = 99999;
        int highest = -1;
        for (int i = 0; i < 200000; ++i) {
            const int n = recnoRandomNumber();
            lowest = std::min(lowest, n);
            highest = std::max(highest, n);
        }
        QVERIFY(lowest >= 0);
        QVERIFY(highest <= 99998);
        QVERIFY(highest > 99000); // the whole range is drawn from
    }

    // Keys made in a tight loop share the moment; the random part alone must
    // keep them apart.
    void keysInALoopAreDistinct()
    {
        Clock::setFixed(QDateTime(QDate(2026, 3, 7), QTime(9, 0)));
        std::unordered_set<std::string> keys;
        for (int i = 0; i < 100000; ++i)
            keys.insert(makeRecno().toStdString());
        QCOMPARE(keys.size(), size_t(100000));
    }
};

QTEST_GUILESS_MAIN(TestRecno)
#include "tst_recno.moc"
