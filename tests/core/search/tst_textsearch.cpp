// Stepping through tasks and to-dos for a text, on both engines: the text
// tests, the steps and the position they keep, the filter, notes searched
// as the text the user sees, and the browse list's orders.

#include "core/common/Session.h"
#include "core/common/TextHelpers.h"
#include "core/datastore/RowCondition.h"
#include "core/datastore/Table.h"
#include "core/editing/TaskTexts.h"
#include "core/filters/CompiledFilter.h"
#include "core/filters/FilterSettings.h"
#include "core/records/Tables.h"
#include "core/search/BrowseOrder.h"
#include "core/search/TextSearch.h"
#include "support/TestRows.h"
#include "support/TestStores.h"

#include <QRandomGenerator>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

using namespace dv;

namespace {

using Step = SearchStep;

// Builds search options in field order text, match case, whole word, subject, notes; by default
// the search ignores case, matches parts of words and looks in both the subject and the notes.
SearchOptions opts(const QString &text, bool matchCase = false, bool wholeWord = false, bool subject = true,
                   bool memo = true)
{
    return SearchOptions{text, matchCase, wholeWord, subject, memo};
}

// The subject of the record a step finds; "NOT FOUND" when none.
QString stepSubject(TextSearch &search, Step step, const SearchOptions &o, const FilterSettings *filter)
{
    // The filter pointer is passed on as given; the filteredOutNeverFound test expects a null
    // filter to find nothing.
    const auto hit = search.step(step, o, filter);
    if (!hit)
        return QStringLiteral("NOT FOUND");
    // The Subject column is located through the dayvault table definition, so the helper does not
    // depend on where Subject sits among the hit's values.
    return hit->values.at(Tables::find("dayvault")->fieldIndex("Subject")).toString();
}

// Every task gets Who "ABC;", the id that init makes the current user, so these tasks belong to
// the user the filter applies to.
void addTask(Store &store, const QString &recno, const QDate &date, const QTime &time, const QString &subject,
             const QString &notes = QString(), bool done = false)
{
    test::insertRow(store, "dayvault",
                    {{"Recno", recno},
                     {"Date", date},
                     {"Time", time},
                     {"Subject", subject},
                     {"Description", notes},
                     {"Done", done},
                     {"Who", "ABC;"}});
}

// A whole document as the notes editor stores it.
QString editorHtml(const QString &body)
{
    // Wraps the body in the same doctype, meta tag, style sheet and body style as a QTextDocument
    // HTML export, inside a single paragraph; words such as "span", "weight" and "pre-wrap"
    // therefore sit in the markup but never in the shown text.
    return QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" "
                          "\"http://www.w3.org/TR/REC-html40/strict.dtd\">\n<html><head><meta name=\"qrichtext\" "
                          "content=\"1\" /><style type=\"text/css\">\np, li { white-space: pre-wrap; }\n"
                          "</style></head><body style=\" font-family:'Sans Serif'; font-size:9pt;\">\n"
                          "<p style=\" margin-top:0px;\">%1</p></body></html>")
        .arg(body);
}

} // namespace

// m_filter is shared by all test functions and is reset in init, so a setting such as excludeDone
// never carries over into the next test.
class TestTextSearch : public QObject {
    Q_OBJECT

    FilterSettings m_filter;

private Q_SLOTS:
    // Qt Test runs init before every test function, which puts back the current user, the
    // supervisor flag and an empty filter.
    void init()
    {
        Session::current().currentUserId = "ABC";
        Session::current().supervisor = false;
        m_filter = FilterSettings();
    }

    // lunch / Lunchtime / Lunch with whole word and match case.
    void textTests_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<bool>("found");
        // Each case is repeated once per engine, and the engine name is put in front of the row
        // name so the rows stay unique.
        for (const QString &e : test::engines()) {
            const QByteArray p = e.toLatin1() + ": ";
            // "lunch" matches inside "Lunchtime" because case is ignored and whole word is off.
            QTest::newRow(p + "lunch finds Lunchtime as part of a word") << e << "Lunchtime" << false << false << true;
            QTest::newRow(p + "lunch as a whole word misses Lunchtime") << e << "Lunchtime" << false << true << false;
            QTest::newRow(p + "lunch as a whole word finds Lunch, today")
                << e << "Lunch, today" << false << true << true;
            QTest::newRow(p + "lunch with match case misses Lunch") << e << "Lunch" << true << false << false;
            // With match case and whole word both on, "lunch" is matched by the lower-case word
            // between a space and the end of the subject.
            QTest::newRow(p + "lunch with match case finds lunch") << e << "team lunch" << true << true << true;
            // The second letter of the subject is U+00DC rather than u, so even ignoring case the
            // subject does not read as lunch.
            QTest::newRow(p + "only a-z fold: lunch misses LUNCH with its U as another letter")
                << e << "L\u00dcNCH" << false << false << false;
        }
    }
    void textTests()
    {
        QFETCH(QString, engine);
        QFETCH(QString, subject);
        QFETCH(bool, matchCase);
        QFETCH(bool, wholeWord);
        QFETCH(bool, found);
        DV_REQUIRE_ENGINE(engine);
        test::TestStore ts(engine);
        // "Budget" sorts earlier by date and does not match, so First has to pass over it to reach
        // record B.
        addTask(ts.store(), "A", QDate(2024, 5, 2), QTime(9, 0), "Budget");
        addTask(ts.store(), "B", QDate(2024, 5, 3), QTime(9, 0), subject);
        // Steps follow the order of the given fields, Date and then Time; here the order is D, A,
        // B, C.
        TextSearch search(ts.store(), "dayvault", {"Date", "Time"});
        QCOMPARE(stepSubject(search, Step::First, opts("lunch", matchCase, wholeWord), &m_filter),
                 found ? subject : QStringLiteral("NOT FOUND"));
    }

    // Next after the last match fails and stays there; First starts over
    // and can find the first record itself; Prior goes back.
    void steps_data() { test::addEngineRows(); }
    void steps()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        test::TestStore ts(engine);
        addTask(ts.store(), "A", QDate(2024, 5, 1), QTime(8, 0), "Call Ann");
        addTask(ts.store(), "B", QDate(2024, 5, 1), QTime(9, 0), "Budget");
        addTask(ts.store(), "C", QDate(2024, 5, 2), QTime(7, 0), "Call Bob");
        addTask(ts.store(), "D", QDate(2024, 4, 30), QTime(7, 0), "Plan");
        TextSearch search(ts.store(), "dayvault", {"Date", "Time"});
        const SearchOptions call = opts("call");
        // A new search begins before the first record, so the first Next lands on the earliest
        // match.
        QCOMPARE(stepSubject(search, Step::Next, call, &m_filter), QString("Call Ann"));
        QCOMPARE(stepSubject(search, Step::Next, call, &m_filter), QString("Call Bob"));
        // Nothing after Call Bob matches, so the third Next fails.
        QCOMPARE(stepSubject(search, Step::Next, call, &m_filter), QString("NOT FOUND"));
        // The position stayed on the last match: it is found again, and
        // Prior goes back from it.
        QCOMPARE(stepSubject(search, Step::Next, call, &m_filter), QString("Call Bob"));
        QCOMPARE(stepSubject(search, Step::Prior, call, &m_filter), QString("Call Ann"));
        // Only Plan comes before Call Ann, and it does not contain "call".
        QCOMPARE(stepSubject(search, Step::Prior, call, &m_filter), QString("NOT FOUND"));
        // First after a hit starts from the first record, which matches itself.
        const SearchOptions plan = opts("plan");
        // Next searches forward from Call Ann, and only Budget and Call Bob follow it, so the
        // earlier Plan is not reached.
        QCOMPARE(stepSubject(search, Step::Next, plan, &m_filter), QString("NOT FOUND"));
        QCOMPARE(stepSubject(search, Step::First, plan, &m_filter), QString("Plan"));
        // A second First gives the same record, because First always starts again from the top and
        // does not continue from the last hit.
        QCOMPARE(stepSubject(search, Step::First, plan, &m_filter), QString("Plan"));
        // Last finds the latest matching record in date and time order.
        QCOMPARE(stepSubject(search, Step::Last, call, &m_filter), QString("Call Bob"));
        // An empty text finds nothing and moves nothing.
        QCOMPARE(stepSubject(search, Step::First, opts(""), &m_filter), QString("NOT FOUND"));
        // The failed empty search left the position on Call Bob from the Last step, so Prior
        // reaches Call Ann.
        QCOMPARE(stepSubject(search, Step::Prior, call, &m_filter), QString("Call Ann"));
        // A change in the store is seen by the next step.
        addTask(ts.store(), "E", QDate(2024, 5, 3), QTime(7, 0), "Call Cid");
        // E is dated after Call Bob, and the same TextSearch finds it without being rebuilt.
        QCOMPARE(stepSubject(search, Step::Last, call, &m_filter), QString("Call Cid"));
    }

    // A task the filter hides is never found; no filter finds nothing.
    void filteredOutNeverFound_data() { test::addEngineRows(); }
    void filteredOutNeverFound()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        test::TestStore ts(engine);
        // A is done, B is open, and P is a private task of another user that has no time.
        addTask(ts.store(), "A", QDate(2024, 5, 1), QTime(8, 0), "Call Ann", QString(), true);
        addTask(ts.store(), "B", QDate(2024, 5, 2), QTime(8, 0), "Call Bob");
        test::insertRow(ts.store(), "dayvault",
                        {{"Recno", "P"},
                         {"Date", QDate(2024, 5, 3)},
                         {"Subject", "Call privately"},
                         {"Private", true},
                         {"Who", "XYZ;"}});
        TextSearch search(ts.store(), "dayvault", {"Date", "Time"});
        m_filter.excludeDone = true;
        // Because done tasks are hidden, First passes over A and stops at B.
        QCOMPARE(stepSubject(search, Step::First, opts("call"), &m_filter), QString("Call Bob"));
        QCOMPARE(stepSubject(search, Step::Next, opts("call"), &m_filter), QString("NOT FOUND"));
        // "privately" occurs only in P, and the filter hides P because it is private and belongs
        // to XYZ rather than ABC.
        QCOMPARE(stepSubject(search, Step::Last, opts("privately"), &m_filter), QString("NOT FOUND"));
        // Without a filter nothing is found, even B, which the filter lets through.
        QCOMPARE(stepSubject(search, Step::First, opts("call"), nullptr), QString("NOT FOUND"));
        m_filter.excludeDone = false;
        // With done tasks shown again, A is visible and is the earliest match.
        QCOMPARE(stepSubject(search, Step::First, opts("call"), &m_filter), QString("Call Ann"));
    }

    // Notes are searched as the text the user sees: never the words of the
    // markup, always the words across formatting.
    void notesAsShown_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("found");
        for (const QString &e : test::engines()) {
            const QByteArray p = e.toLatin1() + ": ";
            // "Bud" is in a bold span and "get" follows outside it; the ampersand is written as a
            // character reference.
            const QString html = editorHtml("<span style=\" font-weight:600;\">Bud</span>get meeting &amp; lunch");
            QTest::newRow(p + "a tag name") << e << html << "span" << false;
            QTest::newRow(p + "a style word") << e << html << "weight" << false;
            QTest::newRow(p + "a word of the style sheet") << e << html << "pre-wrap" << false;
            QTest::newRow(p + "a word split by formatting") << e << html << "budget" << true;
            // The needle holds a plain "&", so the reference must be decoded before matching.
            QTest::newRow(p + "across a character reference") << e << html << "meeting & lunch" << true;
            QTest::newRow(p + "a whole word") << e << html << "meeting" << true;
            // The test expects two paragraphs to read as two lines, so a needle with a newline
            // spans them.
            QTest::newRow(p + "paragraphs") << e << "<p>first</p><p>second</p>"
                                            << "first\nsecond" << true;
            // These notes are not HTML, and the "<" is searched as the character it is.
            QTest::newRow(p + "plain text notes") << e << "if a < b then c"
                                                  << "a < b" << true;
            QTest::newRow(p + "absent") << e << html << "zebra" << false;
        }
    }
    void notesAsShown()
    {
        QFETCH(QString, engine);
        QFETCH(QString, notes);
        QFETCH(QString, text);
        QFETCH(bool, found);
        DV_REQUIRE_ENGINE(engine);
        test::TestStore ts(engine);
        addTask(ts.store(), "A", QDate(2024, 5, 1), QTime(8, 0), "Notes", notes);
        TextSearch search(ts.store(), "dayvault", {"Date", "Time"});
        // The subject is turned off, so only the notes are searched and the subject "Notes" cannot
        // give a false hit.
        QCOMPARE(stepSubject(search, Step::First, opts(text, false, false, false, true), &m_filter),
                 found ? QStringLiteral("Notes") : QStringLiteral("NOT FOUND"));
        // The in-memory matcher with an empty subject must agree with the search through the
        // store.
        QCOMPARE(TextSearch::matches(opts(text, false, false, false, true), QString(), notes), found);
    }

    // The narrowing of the notes in SQL never drops notes whose text holds
    // the needle: random documents as the editor stores them, needles cut
    // from their text, in memory and through both engines.
    void notesNarrowingNeverMisses_data() { test::addEngineRows(); }
    void notesNarrowingNeverMisses()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        // The fixed seed makes the same samples every run, so a failure can be reproduced.
        QRandomGenerator rng(77);
        // The pieces mix characters that need escaping in markup, letters outside a-z, a percent
        // sign, a tab and an underscore.
        const QStringList pieces{"Budget", "meeting",    " ",   "&",     "<b>",   "caf\u00e9", "STRASSE",
                                 "x>y",    "\"quoted\"", "10%", "tab\t", "Lunch", "a_b",       "\u00fcber"};
        struct Sample {
            QString html, needle;
            bool matchCase;
        };
        QList<Sample> samples;
        // Builds 60 documents of 12 pieces each, with random bold (one in three), italic (one in
        // four) and red (one in five); about one piece in eight starts a new paragraph.
        for (int n = 0; n < 60; ++n) {
            QTextDocument doc;
            QTextCursor cur(&doc);
            for (int i = 0; i < 12; ++i) {
                QTextCharFormat f;
                f.setFontWeight(rng.bounded(3) == 0 ? QFont::Bold : QFont::Normal);
                f.setFontItalic(rng.bounded(4) == 0);
                if (rng.bounded(5) == 0)
                    f.setForeground(QColor(Qt::red));
                if (rng.bounded(8) == 0)
                    cur.insertBlock();
                cur.insertText(pieces.at(int(rng.bounded(pieces.size()))), f);
            }
            // html is what the editor stores, and plain is the text the user sees, as TaskTexts
            // reads it.
            const QString html = doc.toHtml();
            const QString plain = TaskTexts::plainNotes(html);
            // bounded(n) returns 0 to n-1, so for a plain text of 20 characters "from" is 0 to 16;
            // max keeps the bound at least 1 for texts shorter than four characters. The needle is
            // 2 to 13 characters, and mid cuts it short at the end of the text.
            const int from = int(rng.bounded(std::max<int>(1, plain.size() - 3)));
            QString needle = plain.mid(from, 2 + int(rng.bounded(12)));
            const bool matchCase = rng.bounded(2) == 0;
            // Half of the needles that ignore case are lowered, so that folding between cases is
            // exercised.
            if (!matchCase && rng.bounded(2) == 0)
                needle = needle.toLower();
            // Samples whose own plain text the matcher rejects are dropped, for example when
            // lowering changed a letter outside a-z.
            if (!textMatches(plain, false, matchCase, needle))
                continue;
            // The markup test must accept every needle that the shown text holds; if it rejected
            // one, the narrowing would drop that row before the full match ever saw it.
            QVERIFY2(markupMayContain(html, needle, matchCase), qPrintable(needle + " in " + html));
            samples << Sample{html, needle, matchCase};
        }
        // More than 30 samples must survive, so the search checks below are not run on too few
        // cases.
        QVERIFY(samples.size() > 30);
        test::TestStore ts(engine);
        // Sample i is stored with Recno i, and each sample is given its own day.
        for (int i = 0; i < samples.size(); ++i)
            addTask(ts.store(), QString::number(i), QDate(2024, 5, 1).addDays(i), QTime(8, 0), "Notes",
                    samples[i].html);
        // Every fifth sample is searched with a new TextSearch, walking First and then Next until
        // nothing is left.
        for (int i = 0; i < samples.size(); i += 5) {
            TextSearch search(ts.store(), "dayvault", {"Date", "Time"});
            const SearchOptions o = opts(samples[i].needle, samples[i].matchCase, false, false, true);
            QStringList found;
            for (auto hit = search.step(Step::First, o, &m_filter); hit; hit = search.step(Step::Next, o, &m_filter))
                found << hit->values.at(0).toString();
            // Other records may match as well; what matters is that the sample the needle was cut
            // from is among the hits.
            QVERIFY2(found.contains(QString::number(i)), qPrintable(samples[i].needle));
        }
    }

    // To-dos are stepped through by category.
    void todosByCategory_data() { test::addEngineRows(); }
    void todosByCategory()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        test::TestStore ts(engine);
        // The third to-do has no category.
        test::insertRows(ts.store(), "tasknone",
                         {{{"Recno", "1"}, {"Subject", "Order paper"}, {"Category", "Office"}},
                          {{"Recno", "2"}, {"Subject", "Order wine"}, {"Category", "Home"}},
                          {{"Recno", "3"}, {"Subject", "Order nothing"}}});
        TextSearch search(ts.store(), "tasknone", {"Category"});
        const auto subject = [&](Step step) {
            const auto hit = search.step(step, opts("order"), &m_filter);
            return hit ? hit->values.at(Tables::find("tasknone")->fieldIndex("Subject")).toString()
                       : QStringLiteral("NOT FOUND");
        };
        // In Category order the to-do without a category comes first, then Home before Office.
        QCOMPARE(subject(Step::Next), QString("Order nothing"));
        QCOMPARE(subject(Step::Next), QString("Order wine"));
        QCOMPARE(subject(Step::Next), QString("Order paper"));
        QCOMPARE(subject(Step::Next), QString("NOT FOUND"));
    }

    // Date order with a date range on the schedule date: the read may stop
    // at the range, but a task on the zero date still shows.
    void browseDateRange_data() { test::addEngineRows(); }
    void browseDateRange()
    {
        QFETCH(QString, engine);
        DV_REQUIRE_ENGINE(engine);
        test::TestStore ts(engine);
        addTask(ts.store(), "A", QDate(2024, 4, 30), QTime(8, 0), "Before");
        addTask(ts.store(), "B", QDate(2024, 5, 2), QTime(8, 0), "Inside");
        addTask(ts.store(), "C", QDate(2024, 5, 1), QTime(9, 0), "First day");
        addTask(ts.store(), "D", QDate(2024, 6, 1), QTime(8, 0), "After");
        // The range covers 1 May to 31 May, so "Before" and "After" fall outside it.
        m_filter.dateRangeFilter = true;
        m_filter.startDate = QDate(2024, 5, 1);
        m_filter.endDate = QDate(2024, 5, 31);
        const auto shown = [&] {
            // A new Table is opened on each call, so rows added later are read.
            Table t(ts.store(), "dayvault");
            t.open();
            const CompiledFilter filter(&m_filter, t.def());
            filter.installOn(t);
            // The compiled filter is given to the browse order together with the fields, so the
            // read may stop at the range.
            applyBrowseOrder(t, filter, {"date", "time"});
            QStringList subjects;
            for (t.first(); !t.eof(); t.next())
                subjects << t.asString("Subject");
            return subjects;
        };
        // "First day" is on 1 May and "Inside" on 2 May, so date order puts "First day" first.
        QCOMPARE(shown(), (QStringList{"First day", "Inside"}));
        // This is the zero date that the test comment refers to; it lies outside the range but
        // must still be shown, first in date order.
        addTask(ts.store(), "Z", QDate(1899, 12, 30), QTime(8, 0), "Zero date");
        QCOMPARE(shown(), (QStringList{"Zero date", "First day", "Inside"}));
    }

    void browseOrders_data()
    {
        // The click is mapped to a list of order fields and then to an SQL clause; no store is
        // needed for this.
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("clause");
        QTest::newRow("date") << "Date" << QStringList{"date", "time"}
                              << "order by dayvault.\"date\", dayvault.\"time\"";
        // The clicked name is looked up without regard to case.
        QTest::newRow("time") << "TIME" << QStringList{"time"} << "order by dayvault.\"time\"";
        // Ties on category are broken by priority and then by date, and ties on priority by
        // category and then by date.
        QTest::newRow("category") << "Category" << QStringList{"category", "priority", "date"}
                                  << "order by dayvault.\"category\", dayvault.\"priority\", dayvault.\"date\"";
        QTest::newRow("priority") << "priority" << QStringList{"priority", "category", "date"}
                                  << "order by dayvault.\"priority\", dayvault.\"category\", dayvault.\"date\"";
        QTest::newRow("subject, then date and time")
            << "Subject" << QStringList{"Subject", "date", "time"}
            << "order by dayvault.\"Subject\", dayvault.\"date\", dayvault.\"time\"";
        // Clicking the notes gives no order fields and leaves the order unchanged.
        QTest::newRow("notes do nothing") << "Description" << QStringList{} << "";
        // A name that is not a field gives an empty list, so it never reaches the clause builder,
        // which quotes each field and puts the table name in front of it.
        QTest::newRow("not a field") << "Subject\"; drop table dayvault; --" << QStringList{} << "";
    }
    void browseOrders()
    {
        QFETCH(QString, clicked);
        QFETCH(QStringList, fields);
        QFETCH(QString, clause);
        const TableDef &events = *Tables::find("dayvault");
        QCOMPARE(browseOrderFields(events, clicked), fields);
        // The clause is checked only when there are fields to order by.
        if (!fields.isEmpty())
            QCOMPARE(browseOrderClause(events, fields), clause);
    }
};

// QTEST_MAIN supplies main, and the moc include is needed because the Q_OBJECT class is defined in
// this .cpp file.
QTEST_MAIN(TestTextSearch)
#include "tst_textsearch.moc"
