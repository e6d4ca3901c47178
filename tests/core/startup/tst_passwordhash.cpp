#include "core/startup/PasswordHash.h"

#include <QtTest>

using namespace dv;

class TestPasswordHash : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void emptyPasswordStoresNothing()
    {
        QCOMPARE(hashPassword(QString()), QString());
        QVERIFY(isPasswordHash(QString()));
    }

    void hashIsArgon2idAndSalted()
    {
        const QString a = hashPassword(QStringLiteral("secret"));
        const QString b = hashPassword(QStringLiteral("secret"));
        QVERIFY(a.startsWith(QLatin1String("$argon2id$")));
        QVERIFY(!a.contains(QLatin1String("secret")));
        QVERIFY(a != b); // a fresh salt every time
        QVERIFY(isPasswordHash(a));
    }

    void verify_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("admitted");
        const QString hash = hashPassword(QStringLiteral("tiger 7"));
        QTest::newRow("right text") << hash << QStringLiteral("tiger 7") << true;
        QTest::newRow("wrong text") << hash << QStringLiteral("tiger") << false;
        QTest::newRow("empty typed") << hash << QString() << false;
        QTest::newRow("upper case never matches") << hash << QStringLiteral("TIGER 7") << false;
        QTest::newRow("no password, any text") << QString() << QStringLiteral("whatever") << true;
        QTest::newRow("no password, empty text") << QString() << QString() << true;
        QTest::newRow("clear text stored is refused")
            << QStringLiteral("tiger 7") << QStringLiteral("tiger 7") << false;
        QTest::newRow("damaged hash") << QStringLiteral("$argon2id$v=19$broken") << QStringLiteral("x") << false;
        QTest::newRow("unicode") << hashPassword(QStringLiteral("grüße")) << QStringLiteral("grüße") << true;
    }
    void verify()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, admitted);
        QCOMPARE(verifyPassword(typed, stored), admitted);
    }
};

QTEST_GUILESS_MAIN(TestPasswordHash)
#include "tst_passwordhash.moc"
