// Writing through a table on both engines: hook order, post errors, cancel,
// delete, empty fields, text cut to the field size, values of every kind.

#include "core/datastore/EngineError.h"
#include "core/datastore/Table.h"
#include "core/records/Tables.h"
#include "support/TestStores.h"

#include <QtTest>

using namespace dv;

namespace {

// Appends one record with only Category set and requires the post to succeed. QVERIFY inside this
// void helper returns only from the helper, so a failed post is recorded but the calling test
// keeps running.
void addCategory(Table &t, const QString &name)
{
    t.append();
    t.setValue(QStringLiteral("Category"), name);
    QVERIFY(t.post());
}

// Opens a second, independent Table on the same store and counts its records. Inside a hook this
// shows what is already stored, not the caller's pending record. For example, the count is 0 in
// beforePost of the first insert and 1 in its afterPost.
int countIn(Store &store, const QString &table)
{
    Table t(store, table);
    t.open();
    return t.recordCount();
}

} // namespace

class TestTableEdit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Adds one row per engine, which fills the "engine" column read by QFETCH below.
    void hookOrder_data() { test::addEngineRows(); }
    void hookOrder()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        test::TestStore ts(engine);
        Table t(ts.store(), QStringLiteral("taskctgy"));
        QStringList log;
        // Logs the state the table is in when the hook fires, and fills AddWho. The check after
        // append shows that the hook has run and that the value is readable before any post.
        t.onNewRecord = [&](Table &tb) {
            log << QStringLiteral("new:%1").arg(int(tb.state()));
            tb.setValue(QStringLiteral("AddWho"), QStringLiteral("AB"));
        };
        // The count comes from a separate table, so a 0 here proves the new record is not yet
        // stored when beforePost runs.
        t.beforePost = [&](Table &tb) {
            log << QStringLiteral("before:%1:%2")
                       .arg(tb.asString(QStringLiteral("Category")))
                       .arg(countIn(ts.store(), QStringLiteral("taskctgy")));
        };
        // Logs the state after the post as well; the expected trace requires Browse here, so the
        // post has already left Insert or Edit.
        t.afterPost = [&](Table &tb) {
            log << QStringLiteral("after:%1:%2:%3")
                       .arg(tb.asString(QStringLiteral("Category")))
                       .arg(countIn(ts.store(), QStringLiteral("taskctgy")))
                       .arg(int(tb.state()));
        };
        t.beforeDelete = [&](Table &tb) {
            log << QStringLiteral("beforeDelete:") + tb.asString(QStringLiteral("Category"));
        };
        // The table reference is unused, because only the stored count matters after a delete.
        t.afterDelete = [&](Table &) {
            log << QStringLiteral("afterDelete:%1").arg(countIn(ts.store(), QStringLiteral("taskctgy")));
        };
        t.open();
        t.append();
        QCOMPARE(t.asString(QStringLiteral("AddWho")), QStringLiteral("AB")); // the hook ran after append
        t.setValue(QStringLiteral("Category"), QStringLiteral("Work"));
        QVERIFY(t.post());
        t.edit();
        t.setValue(QStringLiteral("Category"), QStringLiteral("Home"));
        QVERIFY(t.post());
        t.remove();
        // Expected trace: new record in Insert, then before:Work:0 and after:Work:1 in Browse. The
        // edit logs before:Home:1, because an edit does not change the count. The delete ends at
        // 0. onNewRecord appears once, so edit() does not fire it.
        const int insert = int(Table::State::Insert), browse = int(Table::State::Browse);
        QCOMPARE(log,
                 QStringList({QStringLiteral("new:%1").arg(insert), "before:Work:0",
                              QStringLiteral("after:Work:1:%1").arg(browse), "before:Home:1",
                              QStringLiteral("after:Home:1:%1").arg(browse), "beforeDelete:Home", "afterDelete:0"}));
    }

    // Two rows per engine: the post-error hook either reports the error as handled (returns true)
    // or lets it propagate (returns false).
    void postErrors_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("handled");
        for (const QString &e : test::engines()) {
            QTest::newRow(qPrintable(e + ": handled by the hook")) << e << true;
            QTest::newRow(qPrintable(e + ": not handled")) << e << false;
        }
    }
    void postErrors()
    {
        QFETCH(QString, engine);
        QFETCH(bool, handled);
        DV_REQUIRE_ENGINE(engine);
        test::TestStore ts(engine);
        Table t(ts.store(), QStringLiteral("taskctgy"));
        t.open();
        addCategory(t, QStringLiteral("Work"));
        addCategory(t, QStringLiteral("Home"));
        QList<EngineErrorCode> seen;
        bool afterPostRan = false;
        t.afterPost = [&](Table &) { afterPostRan = true; };
        // The return value decides the outcome. With true, post() returns false; with false, the
        // same EngineError is thrown out of post(). Either way the code is recorded in seen.
        t.onPostError = [&](Table &, const EngineError &e) {
            seen << e.code();
            return handled;
        };

        // A new record duplicating a key.
        t.append();
        t.setValue(QStringLiteral("Category"), QStringLiteral("Work"));
        // Work already exists, so this insert must hit a key violation.
        if (handled) {
            QVERIFY(!t.post());
        } else {
            try {
                t.post();
                QFAIL("no key violation");
            } catch (const EngineError &e) {
                QCOMPARE(e.code(), EngineErrorCode::KeyViolation);
            }
        }
        // The hook ran exactly once, with KeyViolation, whichever mode was chosen.
        QCOMPARE(seen, QList<EngineErrorCode>{EngineErrorCode::KeyViolation});
        // A failed post must not run afterPost; it only runs after the corrected post further
        // down.
        QVERIFY(!afterPostRan);
        // The failed record keeps its state and its typed values, so the caller can change the key
        // and post again. That post brings the count to 3: Work, Home and Leisure.
        QCOMPARE(t.state(), Table::State::Insert); // stays open for a correction
        QCOMPARE(t.asString(QStringLiteral("Category")), QStringLiteral("Work"));
        t.setValue(QStringLiteral("Category"), QStringLiteral("Leisure"));
        QVERIFY(t.post());
        QVERIFY(afterPostRan);

        // An edit renaming a key onto another one.
        QVERIFY(t.findKey({QStringLiteral("Home")}));
        t.edit();
        t.setValue(QStringLiteral("Category"), QStringLiteral("Work"));
        if (handled)
            QVERIFY(!t.post());
        else
            QVERIFY_THROWS_EXCEPTION(EngineError, t.post());
        // A rejected edit also stays in Edit. cancel() then restores Home, and nothing was added
        // or lost.
        QCOMPARE(t.state(), Table::State::Edit);
        t.cancel();
        QCOMPARE(t.asString(QStringLiteral("Category")), QStringLiteral("Home"));
        QCOMPARE(t.recordCount(), 3);
    }

    void cancelAndAutoPost_data() { test::addEngineRows(); }
    // Covers explicit cancel and the automatic post or drop that happens when the cursor moves
    // away from a pending record.
    void cancelAndAutoPost()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        test::TestStore ts(engine);
        Table t(ts.store(), QStringLiteral("taskctgy"));
        // AddWho filled here counts as a default, so a new record holding only this value is
        // treated as unchanged when the cursor moves.
        t.onNewRecord = [](Table &tb) { tb.setValue(QStringLiteral("AddWho"), QStringLiteral("AB")); };
        t.open();
        addCategory(t, QStringLiteral("B"));
        t.edit();
        t.setValue(QStringLiteral("Category"), QStringLiteral("Z"));
        // Cancelling an edit returns to Browse and discards the typed Z, so the stored B is read
        // back.
        t.cancel();
        QCOMPARE(t.state(), Table::State::Browse);
        QCOMPARE(t.asString(QStringLiteral("Category")), QStringLiteral("B"));
        t.append();
        t.setValue(QStringLiteral("Category"), QStringLiteral("C"));
        // Cancelling an append discards the new record entirely, so the count stays at 1.
        t.cancel();
        QCOMPARE(t.recordCount(), 1);

        // Moving on saves a changed record and drops one that only has its defaults.
        t.append();
        t.first();
        QCOMPARE(t.recordCount(), 1);
        t.append();
        t.setValue(QStringLiteral("Category"), QStringLiteral("A"));
        // Category was changed, so first() posts the record first. It then lands on A, which sorts
        // before B.
        t.first();
        QCOMPARE(t.state(), Table::State::Browse);
        QCOMPARE(t.recordCount(), 2);
        QCOMPARE(t.asString(QStringLiteral("Category")), QStringLiteral("A"));
    }

    void removeMovesOn_data() { test::addEngineRows(); }
    // Checks where the cursor lands after a delete and that a delete-while-walking loop
    // terminates.
    void removeMovesOn()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        test::TestStore ts(engine);
        Table t(ts.store(), QStringLiteral("taskctgy"));
        t.open();
        for (const char *c : {"A", "B", "C", "D"})
            addCategory(t, QLatin1String(c));
        QVERIFY(t.findKey({QStringLiteral("B")}));
        // Deleting B moves the cursor to the following record, C, and eof stays false.
        t.remove();
        QCOMPARE(t.asString(QStringLiteral("Category")), QStringLiteral("C"));
        QVERIFY(!t.eof());
        t.last();
        // Deleting D, the last record, leaves the cursor on the new last record, C, with eof set.
        t.remove(); // the last one: on the new last record, at the end
        QVERIFY(t.eof());
        QCOMPARE(t.asString(QStringLiteral("Category")), QStringLiteral("C"));
        // The usual loop that deletes while walking ends.
        int steps = 0;
        // The body calls no next(), because remove() itself advances. With A and C left, two
        // removes empty the table. steps caps the loop at 10, so an eof that never turns true
        // fails the test instead of hanging.
        for (t.first(); !t.eof() && steps < 10; ++steps)
            t.remove();
        QVERIFY(t.isEmpty());
        QCOMPARE(t.recordCount(), 0);
    }

    // Crosses every engine with six dayvault fields of different kinds: text, integer, boolean,
    // date, time and memo.
    void emptyFields_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("field");
        for (const QString &e : test::engines())
            for (const char *f : {"Who", "Duration", "Alarm", "AlarmDate", "AlarmTime", "Description"})
                QTest::newRow(qPrintable(e + u':' + QLatin1String(f))) << e << QString::fromLatin1(f);
    }
    void emptyFields()
    {
        QFETCH(QString, engine);
        QFETCH(QString, field);
        DV_REQUIRE_ENGINE(engine);
        test::TestStore ts(engine);
        Table t(ts.store(), QStringLiteral("dayvault"));
        t.open();
        t.append();
        t.setValue(QStringLiteral("Recno"), QStringLiteral("R1"));
        // An empty string is accepted for every field kind and stored as null, not as a zero or a
        // blank value.
        t.setValue(field, QStringLiteral("")); // empty text empties any field
        QVERIFY(t.post());
        // Reads back through a new Table, so the result comes from the store, not from the
        // writer's buffer.
        Table r(ts.store(), QStringLiteral("dayvault"));
        r.open();
        // The upper-cased name still matches, so hasField ignores case.
        QVERIFY(r.hasField(field.toUpper()));
        QVERIFY(r.value(field).isNull());
        QVERIFY(r.isNull(field));
        QCOMPARE(r.asString(field), QString());
        // Each typed accessor maps a null to its neutral value: an empty string, 0, false, or an
        // invalid date or time.
        QCOMPARE(r.asInteger(field), 0);
        QCOMPARE(r.asBoolean(field), false);
        QVERIFY(!r.asDate(field).isValid());
        QVERIFY(!r.asTime(field).isValid());
        QVERIFY(!r.hasField(QStringLiteral("NoSuchField")));
    }

    // "input" is what setValue receives; "stored" is what value() must return. Text input is
    // converted to the field's type, so "2026-12-13" becomes a QDate, "9:30" becomes QTime(9, 30),
    // "True" becomes true and "15" becomes 15.
    void valuesRoundTrip_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("input");
        QTest::addColumn<QVariant>("stored");
        for (const QString &e : test::engines()) {
            const QByteArray p = e.toLatin1() + ": ";
            QTest::newRow(p + "date") << e << "dayvault"
                                      << "Date" << QVariant(QDate(2026, 12, 13)) << QVariant(QDate(2026, 12, 13));
            QTest::newRow(p + "date text")
                << e << "dayvault"
                << "Date" << QVariant(QStringLiteral("2026-12-13")) << QVariant(QDate(2026, 12, 13));
            QTest::newRow(p + "old date") << e << "dayvault"
                                          << "Date" << QVariant(QDate(1899, 12, 30)) << QVariant(QDate(1899, 12, 30));
            QTest::newRow(p + "time ms") << e << "dayvault"
                                         << "Time" << QVariant(QTime(23, 59, 58, 125))
                                         << QVariant(QTime(23, 59, 58, 125));
            QTest::newRow(p + "midnight") << e << "dayvault"
                                          << "Time" << QVariant(QTime(0, 0)) << QVariant(QTime(0, 0));
            QTest::newRow(p + "time text") << e << "dayvault"
                                           << "Time" << QVariant(QStringLiteral("9:30")) << QVariant(QTime(9, 30));
            QTest::newRow(p + "yes") << e << "dayvault"
                                     << "Done" << QVariant(true) << QVariant(true);
            QTest::newRow(p + "no") << e << "dayvault"
                                    << "Done" << QVariant(false) << QVariant(false);
            QTest::newRow(p + "yes text") << e << "dayvault"
                                          << "Done" << QVariant(QStringLiteral("True")) << QVariant(true);
            QTest::newRow(p + "integer") << e << "dayvault"
                                         << "Duration" << QVariant(-90) << QVariant(-90);
            QTest::newRow(p + "integer text") << e << "dayvault"
                                              << "AlarmLeadMin" << QVariant(QStringLiteral("15")) << QVariant(15);
            QTest::newRow(p + "memo") << e << "dayvault"
                                      << "Description"
                                      << QVariant(QStringLiteral("<p>Zeile 1 \u00e4\u00f6\u00fc \u20ac</p>\n") +
                                                  QString(5000, u'x'))
                                      << QVariant(QStringLiteral("<p>Zeile 1 \u00e4\u00f6\u00fc \u20ac</p>\n") +
                                                  QString(5000, u'x'));
            QTest::newRow(p + "quote in text") << e << "dayvault"
                                               << "Subject" << QVariant(QStringLiteral("O'Brien \"x\"; --"))
                                               << QVariant(QStringLiteral("O'Brien \"x\"; --"));
            // Text longer than its field is cut to the field's size, counted
            // in characters; memos are not cut.
            const QString users25 = QStringLiteral("ABC;").repeated(25);
            QTest::newRow(p + "Who of 101 cut") << e << "dayvault"
                                                << "Who" << QVariant(users25 + u'X') << QVariant(users25);
            QTest::newRow(p + "Who of 25 users fits") << e << "dayvault"
                                                      << "Who" << QVariant(users25) << QVariant(users25);
            // A 23-character holiday Recno is stored as its first 22 characters.
            QTest::newRow(p + "holiday key of 23 cut") << e << "taskhol"
                                                       << "Recno" << QVariant(QStringLiteral("K").repeated(22) + u'Z')
                                                       << QVariant(QStringLiteral("K").repeated(22));
            // Four non-ASCII characters are cut to three. The limit counts characters, not encoded
            // bytes, which would run to twice as many.
            QTest::newRow(p + "umlauts count as characters")
                << e << "dayvault"
                << "From" << QVariant(QStringLiteral("\u00c4\u00d6\u00dc\u00df"))
                << QVariant(QStringLiteral("\u00c4\u00d6\u00dc"));
            QTest::newRow(p + "memo is not cut")
                << e << "dayvault"
                << "DoneNotes" << QVariant(QString(3000, u'm')) << QVariant(QString(3000, u'm'));
        }
    }
    // Checks the value after setValue, after post, and through a second connection. The inner
    // block destroys the writing table before the read.
    void valuesRoundTrip()
    {
        QFETCH(QString, engine);
        QFETCH(QString, table);
        QFETCH(QString, field);
        QFETCH(QVariant, input);
        QFETCH(QVariant, stored);
        DV_REQUIRE_ENGINE(engine);
        test::TestStore ts(engine);
        {
            Table t(ts.store(), table);
            t.open();
            t.append();
            t.setValue(QStringLiteral("Recno"), QStringLiteral("R1"));
            t.setValue(field, input);
            // Conversion and cutting already happen in setValue, before any post.
            QCOMPARE(t.value(field), stored);
            QVERIFY(t.post());
            QCOMPARE(t.value(field), stored);
        }
        // A separate connection proves the value reached the store rather than a cache held by the
        // first connection.
        auto other = ts.openAnother();
        Table r(*other, table);
        r.open();
        QCOMPARE(r.value(field), stored);
    }

    void badValues_data() { test::addEngineRows(); }
    // Each bad call must throw EngineError rather than return a status.
    void badValues()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        test::TestStore ts(engine);
        Table t(ts.store(), QStringLiteral("dayvault"));
        t.open();
        // Not in edit mode.
        QVERIFY_THROWS_EXCEPTION(EngineError, t.setValue(QStringLiteral("Recno"), QStringLiteral("x")));
        t.append();
        QVERIFY_THROWS_EXCEPTION(EngineError, t.setValue(QStringLiteral("NoSuchField"), 1));
        // Text that cannot be converted to the field's integer, date or boolean type throws
        // instead of being stored as null.
        QVERIFY_THROWS_EXCEPTION(EngineError, t.setValue(QStringLiteral("Duration"), QStringLiteral("ten")));
        QVERIFY_THROWS_EXCEPTION(EngineError, t.setValue(QStringLiteral("Date"), QStringLiteral("yesterday")));
        QVERIFY_THROWS_EXCEPTION(EngineError, t.setValue(QStringLiteral("Done"), QStringLiteral("maybe")));
        t.cancel();
        Table closed(ts.store(), QStringLiteral("dayvault"));
        // Navigation on a table that was never opened throws.
        QVERIFY_THROWS_EXCEPTION(EngineError, closed.first());
        // An unknown table name throws from the constructor itself, before open().
        QVERIFY_THROWS_EXCEPTION(EngineError, Table(ts.store(), QStringLiteral("nosuchtable")));
    }

    void messagesShareSenderDateTime_data() { test::addEngineRows(); }
    // Three messages share the sender, date and time and differ only in the recipient, so the
    // recipient keeps their keys apart.
    void messagesShareSenderDateTime()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        test::TestStore ts(engine);
        // The ".db" suffix in the name still opens the messages table.
        Table m(ts.store(), QStringLiteral("taskmsgs.db"));
        m.open();
        const QDate day(2026, 5, 4);
        const QTime at(10, 15, 30);
        int n = 0;
        for (const char *to : {"CD", "EF", "AB"}) {
            m.append();
            m.setValue(QStringLiteral("Date"), day);
            m.setValue(QStringLiteral("Time"), at);
            m.setValue(QStringLiteral("WhoFrom"), QStringLiteral("AB"));
            m.setValue(QStringLiteral("WhoTo"), QLatin1String(to));
            m.setValue(QStringLiteral("Subject"), QStringLiteral("Lunch"));
            // ++n makes each MRecno end in a different digit (1, 2, 3), so the three records never
            // collide on it.
            m.setValue(QStringLiteral("MRecno"), QStringLiteral("2605041015300%1").arg(++n));
            QVERIFY(m.post());
        }
        QCOMPARE(m.recordCount(), 3);
        // The key takes sender, recipient, date and time in this order. EF is found, while an
        // unknown recipient XY is not.
        QVERIFY(m.findKey({QStringLiteral("AB"), QStringLiteral("EF"), day, at}));
        QCOMPARE(m.asString(QStringLiteral("WhoTo")), QStringLiteral("EF"));
        QVERIFY(!m.findKey({QStringLiteral("AB"), QStringLiteral("XY"), day, at}));
        // After switching to the date index, a range of one day still holds all three messages.
        m.setIndexName(QStringLiteral("iDate"));
        m.setRange(day, day);
        QCOMPARE(m.recordCount(), 3);
    }

    void holidaysByMonth_data() { test::addEngineRows(); }
    // Holidays sort by month and then by name within a month, so Boxing Day comes before Christmas
    // in December.
    void holidaysByMonth()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        test::TestStore ts(engine);
        Table h(ts.store(), QStringLiteral("taskhol"));
        h.open();
        const QList<QPair<int, const char *>> rules{
            {12, "Christmas"}, {1, "New Year"}, {5, "Memorial Day"}, {12, "Boxing Day"}};
        for (const auto &[month, name] : rules) {
            h.append();
            // iMonth, IMONTH and Imonth all name the same field.
            h.setValue(QStringLiteral("iMonth"), month); // field names ignore case
            h.setValue(QStringLiteral("Recno"), QLatin1String(name));
            QVERIFY(h.post());
        }
        QStringList order;
        for (h.first(); !h.eof(); h.next())
            order << h.asString(QStringLiteral("Recno"));
        QCOMPARE(order, QStringList({"New Year", "Memorial Day", "Boxing Day", "Christmas"}));
        // No holiday falls in month 11, so findNearest lands on the next key above it, month 12.
        h.findNearest({11});
        QCOMPARE(h.asInteger(QStringLiteral("IMONTH")), 12);
        // The same name in another month is another rule.
        h.append();
        h.setValue(QStringLiteral("Imonth"), 1);
        h.setValue(QStringLiteral("Recno"), QStringLiteral("Christmas"));
        // Christmas in month 1 is a new key, because month and name together form it. The exact
        // repeat on the next post throws. Without an onPostError hook the error is not caught, and
        // cancel() discards the rejected insert.
        QVERIFY(h.post());
        h.append();
        h.setValue(QStringLiteral("Imonth"), 1);
        h.setValue(QStringLiteral("Recno"), QStringLiteral("Christmas"));
        QVERIFY_THROWS_EXCEPTION(EngineError, h.post());
        h.cancel();
    }

    void contactTableIsReadOnly_data() { test::addEngineRows(); }
    // Fills the contact table directly through the store and checks that a Table over it reads and
    // searches but refuses every write.
    void contactTableIsReadOnly()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        // The store is created with the contact table's schema passed in explicitly.
        test::TestStore ts(engine, {Tables::contact()});
        int n = 0;
        // The callback fills one row per call and returns false to stop. It inserts C0 Smith, C1
        // Jones and C2 Brown, all with first name Ann.
        ts.store().insertRows(QStringLiteral("contact"), [&](QVariantList &row) {
            if (n >= 3)
                return false;
            const char *last[] = {"Smith", "Jones", "Brown"};
            row = {QStringLiteral("C%1").arg(n), QStringLiteral("MAIN"), QStringLiteral("Ann"), QLatin1String(last[n])};
            ++n;
            return true;
        });
        Table c(ts.store(), QStringLiteral("contact.DB"));
        // The index is chosen before open(), so the first record is the alphabetically first last
        // name, Brown.
        c.setIndexName(QStringLiteral("LastFirstname"));
        c.open();
        QCOMPARE(c.asString(QStringLiteral("LastName")), QStringLiteral("Brown"));
        QVERIFY(c.findKey({QStringLiteral("Smith")}));
        // The field name is matched regardless of case, here as "recno".
        QCOMPARE(c.asString(QStringLiteral("recno")), QStringLiteral("C0"));
        QVERIFY_THROWS_EXCEPTION(EngineError, c.append());
        QVERIFY_THROWS_EXCEPTION(EngineError, c.edit());
        QVERIFY_THROWS_EXCEPTION(EngineError, c.remove());
    }
};

// Runs the tests without a GUI application. The moc include is needed because the Q_OBJECT class
// is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestTableEdit)
#include "tst_tableedit.moc"
