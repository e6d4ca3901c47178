/*
 * Checks the text that the task and to-do editors produce: clipboard listings of a record, window
 * titles, the holiday and private-task questions, a subject taken from notes, and the parsing of
 * typed dates and times. sampleTask gives a task whose optional fields are empty, zero or false.
 * Each slot sets only the fields it needs on a copy of that task. initTestCase must run first,
 * because every expected date string relies on the display formats it adjusts.
 */
#include "core/datastore/RecordView.h"
#include "core/editing/EditTexts.h"
#include "core/editing/TaskTexts.h"
#include "core/settings/DisplayFormats.h"

#include <QtTest>

using namespace dv;

namespace {

// Duration 0, an empty Attachment and a null EditDate are the values that keep the optional lines
// out of the listing checked in plainTaskEndsWithNotes.
MapRecord sampleTask()
{
    return MapRecord{
        {"Date", QDate(2026, 3, 11)},
        {"Time", QTime(9, 30)},
        {"Subject", "Budget review"},
        {"Category", "Meetings"},
        {"Priority", "2 - High"},
        {"Private", false},
        {"Who", "AB;CD;"},
        {"From", "AB"},
        {"Duration", 0},
        {"Attachment", QString()},
        {"AddDate", QDate(2026, 3, 1)},
        {"AddTime", QTime(8, 0)},
        {"EditDate", QVariant()},
        {"Alarm", false},
        {"Done", false},
        {"Crecno", QString()},
        {"Description", "<p>First line</p><p>second <b>line</b></p>"},
    };
}

} // namespace

// Dates and times as the program shows them under the tests' locale (C):
// the workstation's formats adjusted at start, "d MM yyyy" and "HH:mm".
class TestTaskTexts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { DisplayFormats::adjustOnce(); }

    // Labels are padded so that values start in one column. The HTML notes become one plain line
    // per paragraph, indented three spaces. A line holding a single space separates the blocks.
    // With false as the second argument no contact section appears, and no alarm or completion
    // lines appear while those flags are false.
    void plainTaskEndsWithNotes()
    {
        const QStringList lines = TaskTexts::taskClipboardLines(sampleTask(), false, nullptr);
        const QStringList expected{
            "Task scheduled for 11 03 2026 09:30",
            "Subject:  Budget review",
            "Category: Meetings",
            "Priority: 2 - High",
            "Private:  False",
            "Who:      AB;CD;",
            "Who from: AB",
            " ",
            "Added:    1 03 2026 08:00 by AB",
            "Notes:",
            "   First line",
            "   second line",
        };
        QCOMPARE(lines, expected);
    }

    // Sets every optional field at once, so one run shows the text of each optional line and the
    // order of the alarm, completion and contact blocks.
    void optionalLines()
    {
        MapRecord t = sampleTask();
        t.set("Duration", 90);
        t.set("Attachment", "/tmp/plan.txt");
        t.set("EditDate", QDate(2026, 3, 2));
        t.set("EditTime", QTime(10, 15));
        t.set("EditWho", "CD");
        t.set("Alarm", true);
        t.set("AlarmLeadDay", 1);
        t.set("AlarmLeadMin", 30);
        t.set("AlarmFile", "ding.wav");
        t.set("Done", true);
        t.set("DoneWho", "CD;");
        t.set("DoneDate", QDate(2026, 3, 12));
        t.set("DoneTime", QTime(17, 0));
        t.set("DoneNotes", "All agreed");
        const MapRecord contact{{"firstname", "Jo"},     {"lastname", "Doe"},
                                {"company", ""},         {"addr1", "1 Main St"},
                                {"city", "Springfield"}, {"state", "IL"},
                                {"zip", "62701"},        {"country", ""},
                                {"phone1", "555-1234"},  {"email1", "jo@example.com"},
                                {"category", ""},        {"db", "Main"}};
        const QStringList lines = TaskTexts::taskClipboardLines(t, true, &contact);
        QVERIFY(lines.contains("Duration: 90"));
        QVERIFY(lines.contains("Attach:   /tmp/plan.txt"));
        QVERIFY(lines.contains("Edited:   2 03 2026 10:15 by CD"));
        // Comparing from the first alarm line to the end fixes the order of everything after it.
        // The empty company, country and category leave no lines in the contact block.
        const QStringList tail = lines.mid(lines.indexOf("Alarm lead days:     1"));
        const QStringList expectedTail{
            "Alarm lead days:     1",
            "Alarm lead minutes:  30",
            "Alarm sound file:    ding.wav",
            " ",
            "Completed by:  CD;",
            "Completed on:  12 03 2026 17:00",
            "Completion notes:",
            "   All agreed",
            "Contact:",
            "   Jo Doe",
            "   1 Main St",
            "   Springfield IL 62701",
            "   555-1234",
            "   jo@example.com",
            "   Main",
        };
        QCOMPARE(tail, expectedTail);
        // The postal block for "Copy address" has no prefix and no phone.
        QCOMPARE(TaskTexts::contactBlock(contact, QString()),
                 (QStringList{"Jo Doe", "1 Main St", "Springfield IL 62701"}));
        // A linked contact that was not found leaves the heading alone.
        QCOMPARE(TaskTexts::taskClipboardLines(t, true, nullptr).last(), QString("Contact:"));
    }

    // A to-do listing has a bare heading instead of a scheduled date and shows Attach before the
    // separator line. The added line joins its added and edited parts with three spaces and uses
    // From as the adder.
    void todoLines()
    {
        MapRecord t = sampleTask();
        t.set("EditDate", QDate(2001, 1, 6));
        t.set("EditTime", QTime(10, 15));
        t.set("EditWho", "MK");
        t.set("Attachment", "/tmp/list.txt");
        t.set("Done", true);
        t.set("DoneWho", "MK;");
        t.set("DoneDate", QDate(2001, 1, 7));
        t.set("DoneTime", QTime(16, 45));
        t.set("DoneNotes", "Sent");
        const QStringList expected{
            "To-do",
            "Subject:  Budget review",
            "Category: Meetings",
            "Priority: 2 - High",
            "Private:  False",
            "Who:      AB;CD;",
            "Who from: AB",
            "Attach:   /tmp/list.txt",
            " ",
            "Added:    1 03 2026 08:00 by AB",
            "Edited:   6 01 2001 10:15 by MK",
            "Notes:",
            "   First line",
            "   second line",
            " ",
            "Completed by:  MK;",
            "Completed on:  7 01 2001 16:45",
            "Completion notes:",
            "   Sent",
        };
        QCOMPARE(TaskTexts::todoClipboardLines(t), expected);
        t.set("AddDate", QDate(2001, 1, 5));
        t.set("AddTime", QTime(9, 0));
        t.set("From", "JD");
        QCOMPARE(TaskTexts::todoAddedLine(t),
                 QString("Added on 5 01 2001 09:00 by JD   Edited on 6 01 2001 10:15 by MK"));
    }

    // Only the first line of the notes becomes the subject, with markup removed; empty notes give
    // an empty subject.
    void subjectFromNotes_data()
    {
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("subject");
        QTest::newRow("html") << "<p>Call <i>Bob</i></p><p>about it</p>"
                              << "Call Bob";
        QTest::newRow("plain") << "Ring back\nlater"
                               << "Ring back";
        QTest::newRow("empty") << ""
                               << "";
    }
    void subjectFromNotes()
    {
        QFETCH(QString, notes);
        QFETCH(QString, subject);
        QCOMPARE(TaskTexts::subjectFromNotes(notes), subject);
    }

    // With the current user AB, the rows expect the question for a private task whose Who list
    // lacks AB. They expect no question when AB is listed, when Who is Everybody, or when the task
    // is not private.
    void privateQuestion_data()
    {
        QTest::addColumn<bool>("isPrivate");
        QTest::addColumn<QString>("who");
        QTest::addColumn<bool>("asks");
        QTest::newRow("someone else only") << true << "CD;" << true;
        QTest::newRow("listed") << true << "CD;AB;" << false;
        QTest::newRow("Everybody") << true << "Everybody" << false;
        QTest::newRow("not private") << false << "CD;" << false;
    }
    void privateQuestion()
    {
        QFETCH(bool, isPrivate);
        QFETCH(QString, who);
        QFETCH(bool, asks);
        QCOMPARE(TaskTexts::asksPrivateQuestion(isPrivate, who, "AB"), asks);
    }

    // parseTime accepts the editor's own time text as well as 24-hour and am/pm forms, where 12 am
    // reads as 0:10. It ignores trailing seconds and a zone word, and text without a time gives a
    // null QTime.
    void typedTimes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QTime>("time");
        QTest::newRow("shown form") << EditTexts::timeText(QTime(16, 5)) << QTime(16, 5);
        QTest::newRow("24 hours") << "9:05" << QTime(9, 5);
        QTest::newRow("pm") << "9:05 PM" << QTime(21, 5);
        QTest::newRow("12 am") << "12:10 am" << QTime(0, 10);
        QTest::newRow("with zone") << "10:45:00 CET" << QTime(10, 45);
        QTest::newRow("no time") << "soon" << QTime();
    }
    void typedTimes()
    {
        QFETCH(QString, text);
        QFETCH(QTime, time);
        QCOMPARE(EditTexts::parseTime(text), time);
    }

    // The two-digit checks run only when the short date format lacks a four-digit year. In that
    // case 1929 is written as 29 and read back in 2029, while 1930 stays 1930, so both edges of
    // the window are tested.
    void typedDates()
    {
        const QDate d(2026, 3, 11);
        QCOMPARE(EditTexts::parseDate(EditTexts::dateText(d)), d);
        QCOMPARE(EditTexts::parseDate("2026-03-11"), d);
        QCOMPARE(EditTexts::parseDate("no date"), QDate());
        // Two-digit years fall in 1930..2029.
        QString twoDigit = QLocale::system().dateFormat(QLocale::ShortFormat);
        if (!twoDigit.contains("yyyy")) {
            QCOMPARE(EditTexts::parseDate(QLocale::system().toString(QDate(1929, 5, 1), twoDigit)).year(), 2029);
            QCOMPARE(EditTexts::parseDate(QLocale::system().toString(QDate(1930, 5, 1), twoDigit)).year(), 1930);
        }
    }

    // Subjects longer than 30 characters are cut to 30 in the title. For both kinds of record, the
    // adding flag takes precedence over the completed flag.
    void titles()
    {
        QCOMPARE(TaskTexts::taskTitle(true, false, "x"), QString("Adding new task"));
        QCOMPARE(TaskTexts::taskTitle(false, true, QString(40, 'a')), "Completed task - " + QString(30, 'a'));
        QCOMPARE(TaskTexts::taskTitle(false, false, "Lunch"), QString("Editing task - Lunch"));
        QCOMPARE(TaskTexts::todoTitle(true, true), QString("Adding new to-do"));
        QCOMPARE(TaskTexts::todoTitle(false, true), QString("Completed to-do"));
        QCOMPARE(TaskTexts::holidayQuestion("CD", "Vacation"),
                 QString("You have added a task for \"CD\" on a holiday \"Vacation\".  Really continue?"));
    }
};

QTEST_GUILESS_MAIN(TestTaskTexts)
#include "tst_tasktexts.moc"
