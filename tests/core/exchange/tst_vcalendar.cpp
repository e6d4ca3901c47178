/*
 * Checks the vCalendar 1.0 writer line by line and against libical's reader. Each row of
 * lines_data starts from baseTask and changes a few fields. It then compares what writtenLines
 * returns with the shared head, stamps and tail lines plus the row's own lines. The zone is five
 * hours behind UTC, so every local time shifts by +5 hours. Other tests check that vcalDateTime
 * uses the date's own offset, how exchangePriority maps texts and writes its PRIORITY line, and
 * that libical reads subject, description and category back unchanged while no line exceeds 76
 * characters.
 */
#include "core/datastore/RecordView.h"
#include "core/exchange/VCalendar.h"
#include "core/records/Tables.h"

#include <QBuffer>
#include <QtTest>

#include <libical/ical.h>
// libical's vCalendar reader (a C library without C++ guards).
extern "C" {
#include <libical/icalvcal.h>
#include <libical/vcc.h>
}

using namespace dv;
namespace F = Fields::Events;

// Lets MapRecord be the type of a QTest data column, which lines_data and QFETCH need.
Q_DECLARE_METATYPE(dv::MapRecord)

namespace {

// A zone five hours behind UTC all year, as the example's bias of 300 minutes.
QTimeZone bias300() { return QTimeZone(-300 * 60); }

// The record every row varies: 09:30 on 5 March 2001 for 30 minutes, created 1 March 08:00 and
// edited 2 March 17:15:05. The blank Priority ends up as PRIORITY:0.
MapRecord baseTask()
{
    return MapRecord{{F::Recno, "260301123456789012"}, {F::Date, QDate(2001, 3, 5)},
                     {F::Time, QTime(9, 30)},          {F::Duration, 30},
                     {F::Subject, "Budget meeting"},   {F::AddDate, QDate(2001, 3, 1)},
                     {F::AddTime, QTime(8, 0)},        {F::EditDate, QDate(2001, 3, 2)},
                     {F::EditTime, QTime(17, 15, 5)},  {F::Priority, ""}};
}

// Writes the task to a memory buffer and splits the text into lines. A failed write or a bare LF
// comes back as a single marker line, so the QCOMPARE in lines() shows it instead of an unrelated
// list.
QStringList writtenLines(const RecordView &task, const QTimeZone &zone)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QString error;
    if (!writeVCalendar(buffer, task, &error, zone))
        return {QStringLiteral("error: ") + error};
    const QString text = QString::fromUtf8(buffer.data());
    // The two counts match only when every LF belongs to a CR LF pair, and the text must also end
    // with one.
    if (!text.endsWith(QLatin1String("\r\n")) || text.count(QLatin1String("\r\n")) != text.count(QLatin1Char('\n')))
        return {QStringLiteral("lines do not all end in CR LF")};
    QStringList lines = text.split(QStringLiteral("\r\n"));
    // The text ends in CR LF, so split leaves one empty string at the end.
    lines.removeLast();
    return lines;
}

// Expected lines shared by all rows, in the writer's order: head, DTSTART and DTEND, any
// description, category or class, stamps, any COMPLETED, PRIORITY, then tail. A plain task is 4 +
// 2 + 2 + 1 + 4 = 13 lines.
const QStringList head{"BEGIN:VCALENDAR", "VERSION:1.0",
                       "PRODID:-//Brennick Corporation//NONSGML Dayvault Professional//EN", "BEGIN:VEVENT"};
// 08:00 on 1 March and 17:15:05 on 2 March plus five hours give 13:00:00Z and 22:15:05Z.
const QStringList stamps{"DCREATED:20010301T130000Z", "LAST-MODIFIED:20010302T221505Z"};
const QStringList tail{"UID:260301123456789012", "SUMMARY:Budget meeting", "END:VEVENT", "END:VCALENDAR"};

// What libical's own vCalendar reader makes of the file, as iCalendar.
struct ReadBack {
    QString summary, description, category;
    // Set only when the converted calendar holds a VEVENT; otherwise the text fields stay empty.
    bool ok = false;
};

// Parses the bytes with libical's vCalendar parser and converts the object tree to iCalendar. It
// copies the first VEVENT's texts into QStrings before freeing the calendar, since libical's
// getters point into the component.
ReadBack readWithLibical(const QByteArray &file)
{
    ReadBack r;
    VObject *object = Parse_MIME(file.constData(), static_cast<unsigned long>(file.size()));
    if (!object)
        return r;
    icalcomponent *calendar = icalvcal_convert(object);
    // The VObject is released right after conversion, whether or not conversion produced a
    // calendar.
    cleanVObject(object);
    if (!calendar)
        return r;
    icalcomponent *event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT);
    if (event) {
        r.ok = true;
        r.summary = QString::fromUtf8(icalcomponent_get_summary(event));
        r.description = QString::fromUtf8(icalcomponent_get_description(event));
        // CATEGORIES is optional; without it the category stays empty.
        if (icalproperty *p = icalcomponent_get_first_property(event, ICAL_CATEGORIES_PROPERTY))
            r.category = QString::fromUtf8(icalproperty_get_categories(p));
    }
    icalcomponent_free(calendar);
    return r;
}

} // namespace

class TestVCalendar : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void lines_data()
    {
        QTest::addColumn<MapRecord>("task");
        QTest::addColumn<QStringList>("expected");

        // 09:30 on 5 March 2001 with a bias of 300 minutes is 14:30 UTC.
        QTest::newRow("plain task: 13 lines")
            << baseTask()
            << head + QStringList{"DTSTART:20010305T143000Z", "DTEND:20010305T150000Z"} + stamps +
                   QStringList{"PRIORITY:0"} + tail;
        // Any description adds a quoted-printable DESCRIPTION line right after DTEND, even when
        // the text is plain ASCII.
        MapRecord oneLine = baseTask();
        oneLine.set(F::Description, "Bring the figures");
        QTest::newRow("one-line description")
            << oneLine
            << head +
                   QStringList{"DTSTART:20010305T143000Z", "DTEND:20010305T150000Z",
                               "DESCRIPTION;ENCODING=QUOTED-PRINTABLE:Bring the figures"} +
                   stamps + QStringList{"PRIORITY:0"} + tail;
        // Each HTML paragraph becomes one text line. The breaks are encoded as =0D=0A followed by
        // a soft break '=', so the value continues on the next physical line.
        MapRecord threeLines = baseTask();
        threeLines.set(F::Description, "<html><body><p>First</p><p>Second</p><p>Third</p></body></html>");
        QTest::newRow("three-line description")
            << threeLines
            << head +
                   QStringList{"DTSTART:20010305T143000Z", "DTEND:20010305T150000Z",
                               "DESCRIPTION;ENCODING=QUOTED-PRINTABLE:First=0D=0A=", "Second=0D=0A=", "Third"} +
                   stamps + QStringList{"PRIORITY:0"} + tail;
        // Without a duration the event lasts zero minutes.
        MapRecord blankDuration = baseTask();
        blankDuration.remove(F::Duration);
        QTest::newRow("blank duration: end is the start")
            << blankDuration
            << head + QStringList{"DTSTART:20010305T143000Z", "DTEND:20010305T143000Z"} + stamps +
                   QStringList{"PRIORITY:0"} + tail;
        // 23:30 local plus five hours is 04:30 UTC on the 6th, and the hour ends at 05:30.
        MapRecord late = baseTask();
        late.set(F::Time, QTime(23, 30));
        late.set(F::Duration, 60);
        QTest::newRow("23:30 for an hour ends the next day")
            << late
            << head + QStringList{"DTSTART:20010306T043000Z", "DTEND:20010306T053000Z"} + stamps +
                   QStringList{"PRIORITY:0"} + tail;
        // A missing time counts as 00:00 local, which is 05:00 UTC, and the 30 minutes end at
        // 05:30.
        MapRecord noTime = baseTask();
        noTime.remove(F::Time);
        QTest::newRow("no time: midnight local")
            << noTime
            << head + QStringList{"DTSTART:20010305T050000Z", "DTEND:20010305T053000Z"} + stamps +
                   QStringList{"PRIORITY:0"} + tail;
        // Category and class follow DTEND. COMPLETED, from DoneDate and DoneTime 10:00 plus five
        // hours, sits between the stamps and PRIORITY. '2 - High' gives 2 from its leading digit,
        // not from the word.
        MapRecord full = baseTask();
        full.set(F::Category, "Work");
        full.set(F::Private, true);
        full.set(F::Done, true);
        full.set(F::DoneDate, QDate(2001, 3, 5));
        full.set(F::DoneTime, QTime(10, 0));
        full.set(F::Priority, "2 - High");
        QTest::newRow("category, private, done, priority")
            << full
            << head +
                   QStringList{"DTSTART:20010305T143000Z", "DTEND:20010305T150000Z", "CATEGORIES:Work",
                               "CLASS:PRIVATE"} +
                   stamps + QStringList{"COMPLETED:20010305T150000Z", "PRIORITY:2"} + tail;
        // Texts that would break the file are escaped and encoded.
        MapRecord awkward = baseTask();
        awkward.set(F::Subject, "Rates; and fees");
        // '=' becomes =3D and the newline =0D=0A with a soft break. The non-ASCII letters become
        // their UTF-8 bytes, and CHARSET=UTF-8 is added. The subject's semicolon is escaped with a
        // backslash, and that subject is then quoted-printable encoded as well.
        awkward.set(F::Description, "a=b\nSüß");
        QTest::newRow("reserved and non-ASCII characters")
            << awkward
            << head +
                   QStringList{"DTSTART:20010305T143000Z", "DTEND:20010305T150000Z",
                               "DESCRIPTION;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:a=3Db=0D=0A=", "S=C3=BC=C3=9F"} +
                   stamps +
                   QStringList{"PRIORITY:0", "UID:260301123456789012",
                               "SUMMARY;ENCODING=QUOTED-PRINTABLE:Rates\\; and fees", "END:VEVENT", "END:VCALENDAR"};
    }
    void lines()
    {
        QFETCH(MapRecord, task);
        QFETCH(QStringList, expected);
        QCOMPARE(writtenLines(task, bias300()), expected);
    }

    // The offset of the date itself: summer time in summer, standard time in
    // winter; a blank date is the day count's origin.
    void realOffsetOfTheDate_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("winter") << QDate(2001, 3, 5) << QByteArray("20010305T083000Z");
        QTest::newRow("summer") << QDate(2001, 7, 1) << QByteArray("20010701T073000Z");
        QTest::newRow("blank date") << QDate() << QByteArray("18991230T083000Z");
    }
    void realOffsetOfTheDate()
    {
        QFETCH(QDate, date);
        QFETCH(QByteArray, expected);
        // Berlin is UTC+1 in March and UTC+2 in July, so 09:30 becomes 08:30Z and 07:30Z. The
        // blank date turns into 30 December 1899 with the winter offset.
        QCOMPARE(vcalDateTime(date, QTime(9, 30), QTimeZone("Europe/Berlin")), expected);
    }

    // A single leading digit not followed by another digit is the priority. Otherwise only the
    // words High, Med and Low, in any case, give 1 to 3. Everything else, 'Urgent', 'Medium' and
    // blank included, gives 0.
    void priority_data()
    {
        QTest::addColumn<QString>("priority");
        QTest::addColumn<int>("expected");
        QTest::newRow("High") << "High" << 1;
        QTest::newRow("MED") << "MED" << 2;
        QTest::newRow("low") << "low" << 3;
        QTest::newRow("1 - Urgent") << "1 - Urgent" << 1;
        QTest::newRow("2 - High") << "2 - High" << 2;
        QTest::newRow("3 - Med") << "3 - Med" << 3;
        QTest::newRow("4 - Low") << "4 - Low" << 4;
        QTest::newRow("5 - None") << "5 - None" << 5;
        QTest::newRow("custom 7 Someday") << "7 Someday" << 7;
        QTest::newRow("Urgent") << "Urgent" << 0;
        QTest::newRow("Medium") << "Medium" << 0;
        QTest::newRow("blank") << "" << 0;
        QTest::newRow("10 is no leading digit") << "10 - x" << 0;
    }
    void priority()
    {
        QFETCH(QString, priority);
        QFETCH(int, expected);
        QCOMPARE(exchangePriority(priority), expected);
        MapRecord task = baseTask();
        task.set(F::Priority, priority);
        // The same number must also appear as the written PRIORITY line.
        QVERIFY(writtenLines(task, bias300()).contains(QStringLiteral("PRIORITY:%1").arg(expected)));
    }

    // Another program's reader gets back the texts as typed.
    void roundTripThroughLibical_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("category");
        // Commas, semicolons, quotes, '=' and backslashes in every field must survive escaping and
        // quoted-printable decoding.
        QTest::newRow("punctuation") << "Lunch, tea; and \"more\" = fun"
                                     << "one, two; three\nfour = 4 \\ back\\slash"
                                     << "R&D = 1";
        QTest::newRow("non-Latin") << "Встреча 会議 Ünïcödé"
                                   << "Здравствуйте\n\nこんにちは, мир"
                                   << "Büro";
        // Lines of 100 and 180 characters plus 90 two-byte letters, each taking six characters
        // once encoded, force the writer to fold lines.
        QTest::newRow("long lines") << QString(100, QLatin1Char('x'))
                                    << QString(180, QLatin1Char('y')) + QStringLiteral(" end\n") +
                                           QString(90, QChar(0x00e9))
                                    << "Work";
    }
    void roundTripThroughLibical()
    {
        QFETCH(QString, subject);
        QFETCH(QString, description);
        QFETCH(QString, category);
        MapRecord task = baseTask();
        task.set(F::Subject, subject);
        task.set(F::Description, description);
        task.set(F::Category, category);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QString error;
        QVERIFY(writeVCalendar(buffer, task, &error, bias300()));
        // Splitting on LF leaves the CR on each line, so 77 bytes means at most 76 characters of
        // content.
        for (const QByteArray &line : buffer.data().split('\n'))
            QVERIFY2(line.size() <= 77, line.constData()); // 76 and the CR
        const ReadBack back = readWithLibical(buffer.data());
        QVERIFY(back.ok);
        QCOMPARE(back.summary, subject);
        // libical returns the line breaks as CR LF; turning them back into LF lets the typed text
        // compare equal.
        QCOMPARE(QString(back.description).replace(QLatin1String("\r\n"), QLatin1String("\n")), description);
        QCOMPARE(back.category, category);
    }
};

QTEST_GUILESS_MAIN(TestVCalendar)
#include "tst_vcalendar.moc"
