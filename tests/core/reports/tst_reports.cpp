/*
 * Tests the report layer directly, without the command-line tool: report names and flag texts, the
 * PDF each report kind writes for a seeded office, paging, filters, the contact band, text fitting
 * and wrapping, paper and font settings, stored settings, and the empty, cancel and device-failure
 * paths. Each test builds a fresh test store, wraps it in a DataModule and calls writePdf or
 * Report::paint with a ReportRequest from request, which fixes user ANN, an empty filter and a
 * fixed print time. The PDF is read back through pdftotext and pdfinfo, and the squeezed text is
 * searched for expected phrases. initTestCase sets the display formats and the session user once,
 * and the later tests rely on both.
 */
#include "core/common/Session.h"
#include "core/filters/FilterSettings.h"
#include "core/options/Options.h"
#include "core/records/DataModule.h"
#include "core/records/Tables.h"
#include "core/reports/ReportSettings.h"
#include "core/reports/ReportWriter.h"
#include "core/reports/Reports.h"
#include "core/settings/DisplayFormats.h"
#include "core/settings/SettingsStore.h"
#include "support/TestRows.h"
#include "support/TestStores.h"

#include <QBuffer>
#include <QFile>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace dv;

namespace {

// One fixed print time for every request, so the output never depends on the clock.
const QDateTime kPrinted(QDate(2026, 5, 4), QTime(16, 45));

// The pages of a PDF as pdftotext lays them out.
QStringList pdfPages(const QString &path)
{
    // The PDF text split into pages at the form feeds pdftotext writes. A trailing form feed
    // leaves an empty last piece, which is dropped. On failure or timeout a single page holding
    // the error text is returned, so any page count or contains check then fails and shows the
    // error.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {QStringLiteral("pdftotext failed: ") + QString::fromUtf8(p.readAllStandardError())};
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QString pdfPageSize(const QString &path)
{
    // Returns the "W x H" part of pdfinfo's Page size line in points, or an empty string if no
    // line matched.
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    p.waitForFinished(60000);
    const auto m = QRegularExpression(QStringLiteral("Page size:\\s+(\\S+ x \\S+) pts"))
                       .match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.captured(1);
}

// Spaces collapsed, so that a line reads as its words.
QString squeezed(const QString &text)
{
    // Copies the const input because replace works in place. Only spaces and tabs collapse, so
    // newlines still separate lines.
    return QString(text).replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
}

// A task row with every field the reports print. Entries in more override a field of the same name
// in place, keeping the field order, or are appended when new; seed and the tests use this to add
// done, alarm, contact or edit fields.
test::Fields task(const QString &recno, const QDate &date, const QString &subject, test::Fields more = {})
{
    test::Fields f{{"Recno", recno},
                   {"Date", date},
                   {"Time", QTime(9, 30)},
                   {"Subject", subject},
                   {"Who", "ANN"},
                   {"From", "BOB"},
                   {"Category", "Work"},
                   {"Priority", "High"},
                   {"Done", false},
                   {"Alarm", false},
                   {"Private", false},
                   {"AddDate", QDate(2026, 4, 1)},
                   {"AddTime", QTime(8, 0)},
                   {"EditDate", QDate(2026, 4, 2)},
                   {"EditTime", QTime(8, 5)},
                   {"EditWho", "CAT"}};
    // A key given twice in more ends with its later value, since each pass overwrites the earlier
    // one.
    for (const auto &[k, v] : more) {
        bool replaced = false;
        for (auto &e : f)
            if (e.first == k)
                e.second = v, replaced = true;
        if (!replaced)
            f.append({k, v});
    }
    return f;
}

// Enough tasks for several pages, one a day from 1 January 2026.
void insertManyTasks(test::TestStore &ts, int count)
{
    QList<test::Fields> rows;
    for (int i = 0; i < count; ++i)
        rows << task(QStringLiteral("R%1").arg(i, 3, 10, QLatin1Char('0')), QDate(2026, 1, 1).addDays(i),
                     QStringLiteral("Task number %1").arg(i));
    test::insertRows(ts.store(), TableNames::Events, rows);
}

// A small office: four tasks that ANN may see and one private task of BOB's,
// two to-dos, a holiday and three messages.
void seed(Store &store)
{
    // T4 is ANN's own private task and T5 is BOB's. For ANN without supervisor rights, the reports
    // show T4 but not T5, as eachReport checks.
    test::insertRows(store, TableNames::Events,
                     {task("T1", QDate(2026, 4, 6), "Call the bank"),
                      task("T2", QDate(2026, 4, 7), "Pay rent",
                           {{"Done", true},
                            {"DoneDate", QDate(2026, 4, 7)},
                            {"DoneTime", QTime(11, 0)},
                            {"DoneWho", "ANN"},
                            {"DoneNotes", "<p>Paid by <b>transfer</b></p>"}}),
                      task("T3", QDate(2026, 4, 8), "Dentist",
                           {{"Alarm", true},
                            {"AlarmDate", QDate(2026, 4, 8)},
                            {"AlarmTime", QTime(9, 0)},
                            {"AlarmLeadMin", 30},
                            {"AlarmRepeat", true},
                            {"Description", "<p>Bring the <i>card</i></p>"},
                            {"Crecno", "C1"}}),
                      task("T4", QDate(2026, 4, 9), "Own secret", {{"Private", true}}),
                      task("T5", QDate(2026, 4, 9), "Bob secret", {{"Private", true}, {"Who", "BOB"}})});
    // One done and one open to-do, both for ANN; the to-do summary rows expect them in category
    // order, Fun before Office.
    test::insertRows(store, TableNames::Todos,
                     {{{"Recno", "D1"},
                       {"Subject", "Order paper"},
                       {"Category", "Office"},
                       {"Who", "ANN"},
                       {"From", "BOB"},
                       {"Priority", "Low"},
                       {"Done", true},
                       {"Private", false}},
                      {{"Recno", "D2"},
                       {"Subject", "Plan the party"},
                       {"Category", "Fun"},
                       {"Who", "ANN"},
                       {"From", "ANN"},
                       {"Priority", "High"},
                       {"Done", false},
                       {"Private", false}}});
    // A single global holiday for everybody, so the holiday report has exactly one record.
    test::insertRows(store, TableNames::Holidays,
                     {{{"Recno", "H1"},
                       {"Holiday", "Christmas Day"},
                       {"Fixed", false},
                       {"Floating", false},
                       {"Imonth", 12},
                       {"MonthDay", 25},
                       {"Global", true},
                       {"Who", "Everybody"},
                       {"QUntil", false},
                       {"AddDate", QDate(2026, 1, 2)},
                       {"AddTime", QTime(10, 0)},
                       {"AddWho", "CAT"}}});
    // Two messages to ANN and one from ANN to BOB; the mail report must list only the first two.
    test::insertRows(store, TableNames::Messages,
                     {{{"Date", QDate(2026, 4, 1)},
                       {"Time", QTime(10, 0)},
                       {"WhoFrom", "BOB"},
                       {"WhoTo", "ANN"},
                       {"Subject", "Keys"},
                       {"Note", "Bring the keys tomorrow"},
                       {"MRecno", "M1"}},
                      {{"Date", QDate(2026, 4, 2)},
                       {"Time", QTime(10, 0)},
                       {"WhoFrom", "CAT"},
                       {"WhoTo", "ANN"},
                       {"Subject", "Lunch"},
                       {"MRecno", "M2"}},
                      {{"Date", QDate(2026, 4, 2)},
                       {"Time", QTime(11, 0)},
                       {"WhoFrom", "ANN"},
                       {"WhoTo", "BOB"},
                       {"Subject", "For Bob only"},
                       {"MRecno", "M3"}}});
}

} // namespace

class TestReports : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Default filter settings, passed to requests by address; it lives as long as the test object,
    // so every request built from it stays valid.
    FilterSettings m_noFilter;

    // Each report in these tests prints for ANN at kPrinted with no filter; tests change fields on
    // the copy this returns.
    ReportRequest request(ReportKind kind)
    {
        ReportRequest r;
        r.kind = kind;
        r.userId = QStringLiteral("ANN");
        r.filter = &m_noFilter;
        r.printedAt = kPrinted;
        return r;
    }
    QString pdfPath(const QString &name) const { return m_dir.filePath(name + QStringLiteral(".pdf")); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Dates as the program shows them once its main window is up.
        DisplayFormats::adjustOnce();
        // Session user ANN without supervisor rights, so reports hide other users' private records
        // such as T5.
        Session::current().currentUserId = QStringLiteral("ANN");
        Session::current().supervisor = false;
    }

    void names()
    {
        // Each kind's name must parse back to that same kind.
        for (ReportKind k : {ReportKind::DailySummary, ReportKind::DailyDetails, ReportKind::TodoSummary,
                             ReportKind::TodoDetails, ReportKind::Holidays, ReportKind::Mail})
            QCOMPARE(parseReportName(reportName(k)), std::optional<ReportKind>(k));
        // Parsing is case-sensitive: a capitalised name gives no kind.
        QVERIFY(!parseReportName(QStringLiteral("Daily-Summary")));
    }

    void flags_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("detail");
        // summaryFlag prints Yes or a dash and detailFlag Yes or No; only a case-insensitive True
        // counts as set, so an empty value and T both count as false.
        QTest::newRow("stored true") << "True"
                                     << "Yes"
                                     << "Yes";
        QTest::newRow("upper case") << "TRUE"
                                    << "Yes"
                                    << "Yes";
        QTest::newRow("false") << "False"
                               << "-"
                               << "No";
        QTest::newRow("empty") << ""
                               << "-"
                               << "No";
        QTest::newRow("other text") << "T"
                                    << "-"
                                    << "No";
    }
    void flags()
    {
        QFETCH(QString, value);
        QTEST(summaryFlag(value), "summary");
        QTEST(detailFlag(value), "detail");
    }

    // Every report on the same small office: title, orientation, the records
    // its source selects and its footer.
    void eachReport_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("pageSize");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        const QString landscape = QStringLiteral("792 x 612");
        const QString portrait = QStringLiteral("612 x 792");
        // Every row is repeated for each engine the test support lists, with the engine name
        // leading the row name.
        for (const QString &engine : test::engines()) {
            // Starts a row named after engine and report, with the engine already placed in the
            // first column.
            auto row = [&](const char *name) -> QTestData & {
                return QTest::newRow(qPrintable(engine + QLatin1Char(' ') + QLatin1String(name))) << engine;
            };
            // In the summary the Done, Alarm and Private columns print Yes or a dash. T2 is done,
            // T3 has an alarm and T4 is private. The four tasks ANN may see are counted, while
            // BOB's secret and a second page must be absent.
            row("daily summary") << int(ReportKind::DailySummary) << landscape
                                 << QStringList{"Daily Task Summary",
                                                "Filters are not activated",
                                                "Date Time Category Priority Done Alarm Private Subject From Who",
                                                "Call the bank",
                                                "Own secret",
                                                "Total Count 4",
                                                "Printed by ANN",
                                                "Page 1",
                                                "- - - Call the bank",
                                                "Yes - - Pay rent",
                                                "- Yes - Dentist",
                                                "- - Yes Own secret"}
                                 << QStringList{"Bob secret", "Page 2"};
            // The details print HTML notes as plain text without tags. T3 carries contact key C1,
            // but no contact store is attached, so no Linked Contact band appears.
            row("daily details") << int(ReportKind::DailyDetails) << portrait
                                 << QStringList{"Daily Task Details",
                                                "Assigned to: ANN",
                                                "Done? Yes Alarm? No Private? No",
                                                "Done? No Alarm? Yes Private? No",
                                                "Paid by transfer",
                                                "Bring the card",
                                                "Completion Who: ANN",
                                                "Alarm Repeat? Yes",
                                                "Changed:",
                                                "Total Count 4",
                                                "Printed by ANN"}
                                 << QStringList{"Bob secret", "<p>", "Linked Contact"};
            // The to-do summary sorts by category and prints no total count line.
            row("to-do summary") << int(ReportKind::TodoSummary) << landscape
                                 << QStringList{"To-do Event Summary",
                                                "Category Priority Done Private Subject From Who",
                                                "Fun High - - Plan the party", "Office Low Yes - Order paper",
                                                "Printed by ANN"}
                                 << QStringList{"Total Count"};
            row("to-do details") << int(ReportKind::TodoDetails) << portrait
                                 << QStringList{"To-do Details", "Todo Notes:",   "Done? Yes",
                                                "Done? No",      "Completed by:", "Printed by ANN"}
                                 << QStringList{"Total Count"};
            // The holiday report prints neither a printed-by footer nor a filter line.
            row("holidays") << int(ReportKind::Holidays) << landscape
                            << QStringList{"Holiday Report", "Holiday When Who", "Christmas Day",
                                           "Everybody",      "Added:",           "Page 1"}
                            << QStringList{"Printed by", "Filters are not activated"};
            // M3, from ANN to BOB, stays out of ANN's mail summary, and no printed-by footer
            // appears.
            row("mail") << int(ReportKind::Mail) << portrait
                        << QStringList{"Dayvault Professional Mail Summary",
                                       "Date Time WhoTo WhoFrom Private Subject CC",
                                       "Keys",
                                       "Lunch",
                                       "Bring the keys tomorrow",
                                       "Page 1"}
                        << QStringList{"For Bob only", "Printed by"};
        }
    }
    void eachReport()
    {
        QFETCH(QString, engine);
        QFETCH(int, kind);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        DV_REQUIRE_ENGINE(engine);
        test::TestStore ts(engine);
        seed(ts.store());
        DataModule dm(ts.store());
        const QString path = pdfPath(QStringLiteral("each"));
        QString error;
        QCOMPARE(writePdf(dm, request(ReportKind(kind)), path, {}, &error), PdfResult::Written);
        QTEST(pdfPageSize(path), "pageSize");
        const QStringList pages = pdfPages(path);
        // The small office fits on one page for every kind, so only the first page is searched.
        QCOMPARE(pages.size(), 1);
        const QString text = squeezed(pages.first());
        for (const QString &t : present)
            QVERIFY2(text.contains(t), qPrintable(t + QStringLiteral(" missing in:\n") + text));
        for (const QString &t : absent)
            QVERIFY2(!text.contains(t), qPrintable(t + QStringLiteral(" present in:\n") + text));
    }

    // Many records: the header and the footer on every page, the title and
    // the filter lines on the first, the count after the last record.
    void pages()
    {
        test::TestStore ts(QStringLiteral("sqlite"));
        insertManyTasks(ts, 120);
        DataModule dm(ts.store());
        const QString path = pdfPath(QStringLiteral("pages"));
        int calls = 0;
        // The callback receives the running record number. Returning ++calls == n counts the calls
        // and continues only while the numbers arrive as 1, 2, 3, and so on. Any skip or repeat
        // cancels the report and fails the comparison, so 120 calls prove exactly one call per
        // record.
        QCOMPARE(writePdf(dm, request(ReportKind::DailySummary), path, [&](int n) { return ++calls == n; }),
                 PdfResult::Written);
        QCOMPARE(calls, 120);
        const QStringList pages = pdfPages(path);
        // 120 rows need at least three landscape Letter pages, so the per-page checks cover first,
        // middle and last pages.
        QVERIFY(pages.size() >= 3);
        for (int p = 0; p < pages.size(); ++p) {
            const QString text = squeezed(pages[p]);
            QVERIFY(text.contains(QStringLiteral("Date Time Category Priority Done")));
            QVERIFY(text.contains(QStringLiteral("Printed by ANN")));
            QVERIFY(text.contains(QStringLiteral("Page %1").arg(p + 1)));
            // The title and the filter line print on page 1 only, and the total count prints on
            // the last page only.
            QCOMPARE(text.contains(QStringLiteral("Daily Task Summary")), p == 0);
            QCOMPARE(text.contains(QStringLiteral("Filters are not activated")), p == 0);
            QCOMPARE(text.contains(QStringLiteral("Total Count 120")), p == pages.size() - 1);
        }
        // Ordered by date: the last page ends with the last task.
        QVERIFY(pages.last().contains(QStringLiteral("Task number 119")));
        QVERIFY(pages.first().contains(QStringLiteral("Task number 0 ")));
    }

    void filterLinesAndRecords()
    {
        test::TestStore ts(QStringLiteral("sqlite"));
        seed(ts.store());
        DataModule dm(ts.store());
        FilterSettings filter;
        // excludeDone drops T2, the from date drops T1, and T5 is BOB's private task, which leaves
        // T3 and T4 for a count of 2.
        filter.excludeDone = true;
        ReportRequest r = request(ReportKind::DailySummary);
        r.filter = &filter;
        r.from = QDate(2026, 4, 7);
        const QString path = pdfPath(QStringLiteral("filter"));
        QCOMPARE(writePdf(dm, r, path), PdfResult::Written);
        const QString text = squeezed(pdfPages(path).join(QString()));
        QVERIFY(text.contains(QStringLiteral("Filter out Done tasks")));
        QVERIFY(!text.contains(QStringLiteral("Filters are not activated")));
        QVERIFY(!text.contains(QStringLiteral("Pay rent")));      // done
        QVERIFY(!text.contains(QStringLiteral("Call the bank"))); // before the from date
        QVERIFY(text.contains(QStringLiteral("Total Count 2")));
    }

    // The contact band needs a contact store and a contact with the task's key.
    // The report looks the contact up on a handle of its own: the data
    // module's contact handle keeps its order and its record.
    void contactBand_data()
    {
        QTest::addColumn<bool>("attached");
        QTest::addColumn<QString>("crecno");
        QTest::addColumn<bool>("printed");
        QTest::newRow("found") << true << "C1" << true;
        QTest::newRow("contact gone") << true << "C9" << false;
        QTest::newRow("no contact store") << false << "C1" << false;
    }
    void contactBand()
    {
        QFETCH(bool, attached);
        QFETCH(QString, crecno);
        test::TestStore ts(QStringLiteral("sqlite"));
        // A second store that holds only the contact table, standing for a separate contact
        // source.
        test::TestStore contacts(QStringLiteral("sqlite"), {Tables::contact()});
        int added = 0;
        // The callback fills one row per call and keeps going while it returns true. Calls 0 and 1
        // give C1 and C2, and call 2 returns false, which ends the insert at two rows.
        contacts.store().insertRows(TableNames::Contacts, [&](QVariantList &row) {
            if (added == 0)
                row = {"C1", "MAIN",  "Dora", "Miller",   "Acme Ltd",         "1 Main St", "Springfield",
                       "IL", "62701", "USA",  "555-0100", "dora@example.com", "Dentists"};
            else
                row = {"C2", "MAIN", "Al", "Adams", "", "", "", "", "", "", "", "", ""};
            return added++ < 2;
        });
        test::insertRows(ts.store(), TableNames::Events,
                         {task("T1", QDate(2026, 4, 6), "Visit", {{"Crecno", crecno}})});
        DataModule dm(ts.store());
        // The data module's contact handle is moved to the last-first index and onto C2, so the
        // test can check afterwards that the report left both alone.
        if (attached) {
            dm.attachContactStore(&contacts.store());
            dm.tblContact()->open();
            dm.tblContact()->setIndexName(IndexNames::LastFirstName);
            QVERIFY(dm.tblContact()->findKey({"Adams", "Al"}));
        }
        const QString path = pdfPath(QStringLiteral("contact"));
        QCOMPARE(writePdf(dm, request(ReportKind::DailyDetails), path), PdfResult::Written);
        if (attached) {
            // After printing, the handle still has its index and its current record, C2.
            QCOMPARE(dm.tblContact()->indexName(), IndexNames::LastFirstName);
            QCOMPARE(dm.tblContact()->asString(Fields::Contacts::Recno), QStringLiteral("C2"));
        }
        const QString text = squeezed(pdfPages(path).join(QString()));
        QFETCH(bool, printed);
        // C1's name and its city line print only when a contact store is attached and the task's
        // key finds a contact.
        QCOMPARE(text.contains(QStringLiteral("Linked Contact Dora Miller")), printed);
        QCOMPARE(text.contains(QStringLiteral("Springfield, IL 62701")), printed);
    }

    // A text longer than its box is cut short, never runs into the next column.
    void longTextStaysInItsBox()
    {
        test::TestStore ts(QStringLiteral("sqlite"));
        // A subject far wider than the summary's subject column.
        const QString subject =
            QStringLiteral("Quarterly ") + QStringLiteral("review ").repeated(20) + QStringLiteral("END");
        test::insertRows(ts.store(), TableNames::Events,
                         {task("T1", QDate(2026, 4, 6), subject, {{"From", "ZED"}, {"Who", "ANN;BOB"}})});
        DataModule dm(ts.store());
        const QString path = pdfPath(QStringLiteral("long"));
        QCOMPARE(writePdf(dm, request(ReportKind::DailySummary), path), PdfResult::Written);
        const QString text = squeezed(pdfPages(path).join(QString()));
        QVERIFY(!text.contains(QStringLiteral("END")));
        // The subject must end in an ellipsis, and the From and Who columns after it must still
        // print in full.
        QVERIFY2(text.contains(QRegularExpression(QStringLiteral("Quarterly review.*\\x{2026} ZED ANN;BOB"))),
                 qPrintable(text));
    }

    // The paper, orientation and font chosen: the PDF's page size, and every
    // value the program writes itself (dates, priorities) printed whole,
    // however narrow the printable width; the last column is never cut off.
    void paperAndFont_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("paper");
        QTest::addColumn<int>("orientation"); // -1: the report's own
        QTest::addColumn<QString>("font");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("pageSize");
        const QString letterLandscape = QStringLiteral("792 x 612");
        const QString a4Landscape = QStringLiteral("842 x 595");
        const QString a4Portrait = QStringLiteral("595 x 842");
        const QString legalPortrait = QStringLiteral("612 x 1008");
        // -1 keeps the report's own orientation; other values are QPageLayout orientation values
        // carried in an int column.
        const int own = -1, portrait = QPageLayout::Portrait, landscape = QPageLayout::Landscape;
        QTest::newRow("summary on letter")
            << int(ReportKind::DailySummary) << "Letter" << own << "Arial" << 10 << letterLandscape;
        QTest::newRow("summary on A4") << int(ReportKind::DailySummary) << "A4" << own << "Arial" << 10 << a4Landscape;
        QTest::newRow("summary on A4 portrait")
            << int(ReportKind::DailySummary) << "A4" << portrait << "Arial" << 10 << a4Portrait;
        QTest::newRow("summary in a wide font")
            << int(ReportKind::DailySummary) << "A4" << own << "DejaVu Sans" << 12 << a4Landscape;
        QTest::newRow("details on A4") << int(ReportKind::DailyDetails) << "A4" << own << "Arial" << 10 << a4Portrait;
        QTest::newRow("details on legal, wide font")
            << int(ReportKind::DailyDetails) << "Legal" << own << "DejaVu Sans" << 11 << legalPortrait;
        QTest::newRow("to-do summary on A4")
            << int(ReportKind::TodoSummary) << "A4" << landscape << "Arial" << 10 << a4Landscape;
        QTest::newRow("to-do details on A4")
            << int(ReportKind::TodoDetails) << "A4" << own << "DejaVu Sans" << 12 << a4Portrait;
    }
    void paperAndFont()
    {
        QFETCH(int, kind);
        QFETCH(QString, paper);
        QFETCH(int, orientation);
        QFETCH(QString, font);
        QFETCH(int, size);
        test::TestStore ts(QStringLiteral("sqlite"));
        // One task and one to-do per default priority, on consecutive December days, so every
        // priority text and every date must print whole in each layout.
        const QStringList priorities = Options::defaultPriorities();
        QList<test::Fields> rows;
        for (int i = 0; i < priorities.size(); ++i)
            rows << task(QStringLiteral("P%1").arg(i), QDate(2026, 12, 19 + i), QStringLiteral("Task %1").arg(i),
                         {{"Priority", priorities[i]}, {"Who", "ANN;BOB;CAT"}, {"From", "BOB"}});
        test::insertRows(ts.store(), TableNames::Events, rows);
        QList<test::Fields> todos;
        for (int i = 0; i < priorities.size(); ++i)
            todos << test::Fields{{"Recno", QStringLiteral("D%1").arg(i)},
                                  {"Subject", QStringLiteral("To-do %1").arg(i)},
                                  {"Category", "Office"},
                                  {"Who", "ANN;BOB;CAT"},
                                  {"From", "BOB"},
                                  {"Priority", priorities[i]},
                                  {"Done", false},
                                  {"Private", false}};
        test::insertRows(ts.store(), TableNames::Todos, todos);
        DataModule dm(ts.store());

        ReportSettings settings;
        // setPaper refuses an unknown paper name, as settingsStored shows.
        QVERIFY(settings.setPaper(paper));
        settings.fontFamily = font;
        settings.pointSize = size;
        ReportRequest r = request(ReportKind(kind));
        if (orientation >= 0)
            settings.orientations[reportTitle(r.kind)] = QPageLayout::Orientation(orientation);
        r.settings = &settings;
        const QString path = pdfPath(QStringLiteral("paper"));
        QCOMPARE(writePdf(dm, r, path), PdfResult::Written);
        QTEST(pdfPageSize(path), "pageSize");
        const QString text = squeezed(pdfPages(path).join(QString()));
        QVERIFY2(!text.contains(QChar(0x2026)), qPrintable(text)); // nothing cut short
        for (const QString &p : priorities)
            QVERIFY2(text.contains(p), qPrintable(p + QStringLiteral(" missing in:\n") + text));
        // Only the task reports print dates; the to-do reports have none to check.
        if (r.kind == ReportKind::DailySummary || r.kind == ReportKind::DailyDetails)
            for (int i = 0; i < priorities.size(); ++i) {
                const QString date = DisplayFormats::dateText(QDate(2026, 12, 19 + i));
                QVERIFY2(text.contains(date), qPrintable(date + QStringLiteral(" missing in:\n") + text));
            }
        QVERIFY(text.contains(QStringLiteral("ANN;BOB;CAT")));
        QVERIFY(text.contains(QStringLiteral("Printed by ANN")));
    }

    // On a printable width narrower than the layout's (A4 portrait, wide
    // margins, a landscape report turned to portrait) every word still lies
    // inside the margins: the page is scaled, never cut.
    void narrowPageScaledNotCut_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("paper");
        QTest::addColumn<qreal>("margin"); // inches, every side
        QTest::addColumn<int>("orientation");
        QTest::newRow("details on A4") << int(ReportKind::DailyDetails) << "A4" << 0.5 << int(QPageLayout::Portrait);
        QTest::newRow("details, wide margins")
            << int(ReportKind::DailyDetails) << "Letter" << 1.25 << int(QPageLayout::Portrait);
        QTest::newRow("summary turned to portrait")
            << int(ReportKind::DailySummary) << "Letter" << 0.5 << int(QPageLayout::Portrait);
        QTest::newRow("to-do summary on A4, wide margins")
            << int(ReportKind::TodoSummary) << "A4" << 1.0 << int(QPageLayout::Landscape);
    }
    void narrowPageScaledNotCut()
    {
        QFETCH(int, kind);
        QFETCH(QString, paper);
        QFETCH(qreal, margin);
        QFETCH(int, orientation);
        test::TestStore ts(QStringLiteral("sqlite"));
        seed(ts.store());
        DataModule dm(ts.store());
        ReportSettings settings;
        QVERIFY(settings.setPaper(paper));
        // Margins are given in the settings' default unit, inches, which the bounds below convert
        // at 72 points per inch.
        settings.margins = QMarginsF(margin, margin, margin, margin);
        ReportRequest r = request(ReportKind(kind));
        settings.orientations[reportTitle(r.kind)] = QPageLayout::Orientation(orientation);
        r.settings = &settings;
        const QString path = pdfPath(QStringLiteral("narrow"));
        QCOMPARE(writePdf(dm, r, path), PdfResult::Written);
        // Every word's box, in points, from pdftotext.
        QProcess p;
        // -bbox lists every word with its box in points, inside an HTML page element that carries
        // the page width.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(60000));
        const QString html = QString::fromUtf8(p.readAllStandardOutput());
        const auto page = QRegularExpression(QStringLiteral("<page width=\"([\\d.]+)\"")).match(html);
        QVERIFY(page.hasMatch());
        // The right edge of the printable area is the page width minus the margin in points, plus
        // half a point of tolerance. For example, Letter portrait is 612 points wide, and
        // 1.25-inch margins give 612 - 90 + 0.5 = 522.5.
        const qreal right = page.captured(1).toDouble() - margin * 72 + 0.5;
        int words = 0;
        auto it = QRegularExpression(
                      QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"[\\d.]+\" xMax=\"([\\d.]+)\"[^>]*>([^<]*)<"))
                      .globalMatch(html);
        while (it.hasNext()) {
            const auto m = it.next();
            ++words;
            // Each word must start at or right of the left margin, allowing half a point, and end
            // at or left of right.
            QVERIFY2(m.captured(1).toDouble() >= margin * 72 - 0.5 && m.captured(2).toDouble() <= right,
                     qPrintable(m.captured(3) + QStringLiteral(" at ") + m.captured(1) + QStringLiteral("..") +
                                m.captured(2) + QStringLiteral(", printable to ") + QString::number(right)));
        }
        // Guards against a pattern that matched nothing, which would otherwise pass trivially.
        QVERIFY(words > 20);
    }

    // Dates print in the program's short date format (what the windows show)
    // with their times without seconds.
    void datesAsTheProgramShowsThem()
    {
        // With the adjusted formats, the short date shows the day unpadded, a two-digit month and
        // the year, separated by spaces.
        QCOMPARE(DisplayFormats::dateText(QDate(2026, 12, 2)), QStringLiteral("2 12 2026"));
        test::TestStore ts(QStringLiteral("sqlite"));
        test::insertRows(ts.store(), TableNames::Events, {task("T1", QDate(2026, 12, 2), "Audit")});
        DataModule dm(ts.store());
        const QString path = pdfPath(QStringLiteral("dates"));
        QCOMPARE(writePdf(dm, request(ReportKind::DailyDetails), path), PdfResult::Written);
        const QString text = squeezed(pdfPages(path).join(QString()));
        // The details line shows date, time without seconds, category, priority, the From user and
        // the subject.
        QVERIFY2(text.contains(QStringLiteral("2 12 2026 09:30 Work High BOB Audit")), qPrintable(text));
        // The Added stamp shows AddDate and AddTime; in this row the user it names is the task's
        // From value.
        QVERIFY2(text.contains(QStringLiteral("Added: 1 04 2026 08:00 by BOB")), qPrintable(text));
    }

    // The details reports wrap a long subject: all of it is printed, and the
    // lines under it move down rather than print over it.
    void longSubjectWrapsInDetails_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("nextLine");
        QTest::newRow("tasks") << int(ReportKind::DailyDetails) << "Assigned to: ANN";
        QTest::newRow("to-dos") << int(ReportKind::TodoDetails) << "Who: ANN";
    }
    void longSubjectWrapsInDetails()
    {
        QFETCH(int, kind);
        QFETCH(QString, nextLine);
        test::TestStore ts(QStringLiteral("sqlite"));
        const QString subject =
            QStringLiteral("Quarterly ") + QStringLiteral("review ").repeated(12) + QStringLiteral("END"); // 97 of 100
        test::insertRows(ts.store(), TableNames::Events, {task("T1", QDate(2026, 4, 6), subject)});
        // A to-do with the same subject, so either details report has the long text to wrap.
        test::insertRows(ts.store(), TableNames::Todos,
                         {{{"Recno", "D1"}, {"Subject", subject}, {"Who", "ANN"}, {"From", "BOB"}, {"Done", false}}});
        DataModule dm(ts.store());
        const QString path = pdfPath(QStringLiteral("wrap"));
        QCOMPARE(writePdf(dm, request(ReportKind(kind)), path), PdfResult::Written);
        // The lines are kept unsqueezed here so each one keeps its index when END and the next
        // field are searched for.
        const QStringList lines = pdfPages(path).join(QString()).split(QLatin1Char('\n'));
        const QString text = squeezed(lines.join(QLatin1Char('\n')));
        QVERIFY2(text.contains(QStringLiteral("END")) && !text.contains(QChar(0x2026)), qPrintable(text));
        // All twelve repeats appear, so wrapping lost no words.
        QCOMPARE(text.count(QStringLiteral("review")), 12);
        // The subject's last line comes before the next line of the record.
        int end = -1, next = -1;
        for (int i = 0; i < lines.size(); ++i) {
            if (lines[i].contains(QStringLiteral("END")))
                end = i;
            if (squeezed(lines[i]).contains(nextLine))
                next = i;
        }
        // The next field must lie on a later line than END; a shared or earlier line would mean it
        // printed over the subject.
        QVERIFY2(end >= 0 && next > end, qPrintable(text));
    }

    // "Changed:" only for a record changed after it was added.
    void changedLine_data()
    {
        QTest::addColumn<QVariant>("editDate");
        QTest::addColumn<QVariant>("editTime");
        QTest::addColumn<QString>("editWho");
        QTest::addColumn<bool>("printed");
        // The add stamp is 08:00 on the same day by BOB. Changed appears only when the edit time
        // or the editor differs from it, and an edit stamp equal to the add stamp or missing
        // prints nothing.
        QTest::newRow("no change stamp") << QVariant() << QVariant() << "" << false;
        QTest::newRow("saved once") << QVariant(QDate(2026, 4, 1)) << QVariant(QTime(8, 0)) << "BOB" << false;
        QTest::newRow("changed later") << QVariant(QDate(2026, 4, 1)) << QVariant(QTime(9, 15)) << "BOB" << true;
        QTest::newRow("changed by another") << QVariant(QDate(2026, 4, 1)) << QVariant(QTime(8, 0)) << "CAT" << true;
    }
    void changedLine()
    {
        QFETCH(QVariant, editDate);
        QFETCH(QVariant, editTime);
        QFETCH(QString, editWho);
        test::TestStore ts(QStringLiteral("sqlite"));
        test::insertRows(ts.store(), TableNames::Events,
                         {task("T1", QDate(2026, 4, 6), "Audit",
                               {{"EditDate", editDate}, {"EditTime", editTime}, {"EditWho", editWho}})});
        DataModule dm(ts.store());
        const QString path = pdfPath(QStringLiteral("changed"));
        QCOMPARE(writePdf(dm, request(ReportKind::DailyDetails), path), PdfResult::Written);
        const QString text = squeezed(pdfPages(path).join(QString()));
        QFETCH(bool, printed);
        QVERIFY2(text.contains(QStringLiteral("Changed:")) == printed, qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Added: 1 04 2026 08:00 by BOB")));
    }

    // A device whose page the caller keeps (a preview after its page set-up)
    // is painted on that page; any other device gets the report's own.
    void devicePageKeptWhenAsked()
    {
        test::TestStore ts(QStringLiteral("sqlite"));
        seed(ts.store());
        DataModule dm(ts.store());
        // A5 portrait in millimetres, which matches neither the summary's paper nor its
        // orientation.
        const QPageLayout a5(QPageSize(QPageSize::A5), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                             QPageLayout::Millimeter);
        for (const bool keep : {false, true}) {
            QBuffer sink;
            QVERIFY(sink.open(QIODevice::WriteOnly));
            QPdfWriter device(&sink);
            device.setPageLayout(a5);
            // The KeepDevicePage held in kept exists only in the keep pass and is destroyed at the
            // end of that pass.
            std::optional<KeepDevicePage> kept;
            if (keep)
                kept.emplace(&device);
            Report report(dm, request(ReportKind::DailySummary));
            QVERIFY(report.paint(device) > 0);
            // Without the guard, the report sets the device to its own Letter landscape.
            QCOMPARE(device.pageLayout().pageSize().id(), keep ? QPageSize::A5 : QPageSize::Letter);
            QCOMPARE(device.pageLayout().orientation(), keep ? QPageLayout::Portrait : QPageLayout::Landscape);
        }
    }

    // The choices kept in the settings store come back as they were; units
    // convert sizes and margins.
    void settingsStored()
    {
        SettingsStore store(m_dir.filePath(QStringLiteral("settings.ini")));
        ReportSettings fresh;
        fresh.readFrom(store);
        // A store with nothing saved yet reads back as default settings.
        QCOMPARE(fresh, ReportSettings()); // Letter, half an inch, Arial 10
        // The default Letter page in landscape measures 792 by 612 points.
        QCOMPARE(fresh.pageLayout(QStringLiteral("Daily Task Summary"), QPageLayout::Landscape)
                     .fullRect(QPageLayout::Point)
                     .size(),
                 QSizeF(792, 612));

        ReportSettings chosen;
        QVERIFY(chosen.setPaper(QStringLiteral("a4")));
        QCOMPARE(chosen.paper, QStringLiteral("A4"));
        QVERIFY(!chosen.setPaper(QStringLiteral("A3")));
        // Switching units converts the default half-inch margin to 12.7 millimetres.
        chosen.setUnits(ReportSettings::Units::Millimetres);
        QCOMPARE(chosen.margins.top(), 12.7);
        chosen.margins = QMarginsF(20, 15, 20, 25);
        chosen.fontFamily = QStringLiteral("DejaVu Serif");
        chosen.pointSize = 11;
        chosen.orientations[QStringLiteral("Daily Task Details")] = QPageLayout::Landscape;
        chosen.writeTo(store);
        ReportSettings read;
        read.readFrom(store);
        QCOMPARE(read, chosen);
        // The orientation stored for the title overrides the default passed in.
        const QPageLayout page = read.pageLayout(QStringLiteral("Daily Task Details"), QPageLayout::Portrait);
        QCOMPARE(page.orientation(), QPageLayout::Landscape);
        QCOMPARE(page.pageSize().id(), QPageSize::A4);
        QCOMPARE(page.margins(QPageLayout::Millimeter), QMarginsF(20, 15, 20, 25));
        // With no stored orientation for the summary, the default passed in is returned.
        QCOMPARE(read.orientation(QStringLiteral("Daily Task Summary"), QPageLayout::Landscape),
                 QPageLayout::Landscape);
    }

    void pdfFileNames_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("file");
        QTest::newRow("report") << "Daily Task Summary"
                                << "Daily Task Summary.pdf";
        // Colon, slash and question mark each become a dash; other characters stay.
        QTest::newRow("signs") << "Notes: A/B?"
                               << "Notes- A-B-.pdf";
        // A blank title falls back to Report.
        QTest::newRow("empty") << " "
                               << "Report.pdf";
    }
    void pdfFileNames()
    {
        QFETCH(QString, title);
        QTEST(pdfFileName(title), "file");
    }

    // No record: no pages and no file; a cancel leaves no file either, and an
    // earlier file of that name stays as it was.
    void nothingWritten_data()
    {
        QTest::addColumn<bool>("empty");
        QTest::addColumn<int>("result");
        QTest::newRow("no record") << true << int(PdfResult::NothingToPrint);
        QTest::newRow("cancelled") << false << int(PdfResult::Cancelled);
    }
    void nothingWritten()
    {
        QFETCH(bool, empty);
        test::TestStore ts(QStringLiteral("sqlite"));
        if (!empty)
            seed(ts.store());
        DataModule dm(ts.store());
        const QString fresh = pdfPath(QStringLiteral("fresh"));
        QFile::remove(fresh);
        // The callback returns false at the second record and so cancels the seeded report. With
        // no records the result is NothingToPrint instead.
        const auto cancelAtSecond = [](int n) { return n < 2; };
        QTEST(int(writePdf(dm, request(ReportKind::DailySummary), fresh, cancelAtSecond)), "result");
        QVERIFY(!QFile::exists(fresh));

        const QString old = pdfPath(QStringLiteral("old"));
        QFile f(old);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("earlier");
        f.close();
        // The same run onto an existing file must leave its earlier contents in place.
        QTEST(int(writePdf(dm, request(ReportKind::DailySummary), old, cancelAtSecond)), "result");
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("earlier"));
        // No file whose name contains fresh is left in the directory, hidden files included.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("fresh")).size(), 0);
    }

    void singleTaskHiddenByFilter()
    {
        test::TestStore ts(QStringLiteral("sqlite"));
        seed(ts.store());
        DataModule dm(ts.store());
        ReportRequest r = request(ReportKind::DailyDetails);
        // onlyRecno prints a single record, still under the privacy rules, so BOB's private T5
        // gives nothing to print for ANN.
        r.onlyRecno = QStringLiteral("T5"); // BOB's private task
        QCOMPARE(writePdf(dm, r, pdfPath(QStringLiteral("single"))), PdfResult::NothingToPrint);
        r.onlyRecno = QStringLiteral("T2");
        const QString path = pdfPath(QStringLiteral("single"));
        QCOMPARE(writePdf(dm, r, path), PdfResult::Written);
        const QString text = squeezed(pdfPages(path).join(QString()));
        QVERIFY(text.contains(QStringLiteral("Pay rent")));
        QVERIFY(text.contains(QStringLiteral("Total Count 1")));
    }

    // A device that cannot start the next page (a printer that failed on
    // the way) fails the report: it is never counted as printed.
    void failedPageFailsTheReport()
    {
        test::TestStore ts(QStringLiteral("sqlite"));
        insertManyTasks(ts, 120);
        DataModule dm(ts.store());
        class NoNextPage : public QPdfWriter {
        public:
            using QPdfWriter::QPdfWriter;
            // Every request for a new page fails, so the 120-row summary fails at its first page
            // break.
            bool newPage() override { return false; }
        };
        QBuffer sink;
        QVERIFY(sink.open(QIODevice::WriteOnly));
        NoNextPage device(&sink);
        QString error;
        try {
            Report report(dm, request(ReportKind::DailySummary));
            // The failure arrives as a thrown ReportError rather than as a result from paint.
            report.paint(device, {});
        } catch (const ReportError &e) {
            error = e.message;
        }
        QCOMPARE(error, QStringLiteral("The next page cannot be started on the output device"));
    }
};

QTEST_MAIN(TestReports)
#include "tst_reports.moc"
