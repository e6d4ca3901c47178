#include "core/reports/Reports.h"

#include "core/common/Session.h"
#include "core/datastore/EngineError.h"
#include "core/datastore/Store.h"
#include "core/filters/FilterAccepts.h"
#include "core/filters/FilterSettings.h"
#include "core/holidays/HolidayRule.h"
#include "core/options/Options.h"
#include "core/records/DataModule.h"
#include "core/records/Tables.h"
#include "core/reports/ReportSettings.h"
#include "core/reports/ReportWriter.h"
#include "core/settings/DisplayFormats.h"

#include <QPdfWriter>
#include <QSaveFile>

#include <array>
#include <cmath>

namespace dv {

// A report's records: a table handle of its own, opened, in the order and
// the selection set on it.
class ReportRecords : public RecordCursor {
public:
    ReportRecords(Store &store, const QString &table) : m_table(store, table) { m_table.open(); }
    bool first() override
    {
        m_table.first();
        return !m_table.eof();
    }
    bool next() override
    {
        m_table.next();
        return !m_table.eof();
    }
    const RecordView &record() const override { return m_table; }
    Table &table() { return m_table; }

private:
    Table m_table;
};

namespace {

namespace E = Fields::Events;
namespace T = Fields::Todos;
namespace H = Fields::Holidays;
namespace M = Fields::Messages;
namespace C = Fields::Contacts;

struct KindName {
    ReportKind kind;
    const char *name;
    const char *title;
    QPageLayout::Orientation orientation; // the one it is laid out in
};
const KindName kKinds[] = {
    {ReportKind::DailySummary, "daily-summary", "Daily Task Summary", QPageLayout::Landscape},
    {ReportKind::DailyDetails, "daily-details", "Daily Task Details", QPageLayout::Portrait},
    {ReportKind::TodoSummary, "todo-summary", "To-do Event Summary", QPageLayout::Landscape},
    {ReportKind::TodoDetails, "todo-details", "To-do Details", QPageLayout::Portrait},
    {ReportKind::Holidays, "holidays", "Holiday Report", QPageLayout::Landscape},
    {ReportKind::Mail, "mail", "Dayvault Professional Mail Summary", QPageLayout::Portrait},
};

const KindName *kindName(ReportKind kind)
{
    for (const KindName &k : kKinds)
        if (k.kind == kind)
            return &k;
    return nullptr;
}

// Page widths inside the margins, in 1/96 inch: Letter with half-inch
// margins, which every report is laid out for.
constexpr qreal kPortrait = 720;
constexpr qreal kLandscape = 960;

// ---- Values: what an item prints ---------------------------------------

using Text = std::function<QString(const BandContext &)>;

// Dates and times as the program shows them everywhere (its short date
// format: four-digit years, month numbers; times without seconds).
QString printedDate(const QDate &date) { return DisplayFormats::dateText(date); }
QString printedTime(const QTime &time) { return DisplayFormats::timeText(time); }

// A value read from the record (empty in a band without one).
Text ofRecord(std::function<QString(const RecordView &)> read)
{
    return [read](const BandContext &c) { return c.record ? read(*c.record) : QString(); };
}
Text text(const QString &field)
{
    return ofRecord([field](const RecordView &r) { return r.asString(field); });
}
Text dateOf(const QString &field)
{
    return ofRecord([field](const RecordView &r) { return printedDate(r.asDate(field)); });
}
Text timeOf(const QString &field)
{
    return ofRecord([field](const RecordView &r) { return printedTime(r.asTime(field)); });
}
// Flags: "Yes" or "-" in the summaries, "Yes" or "No" in the details.
Text yesDash(const QString &field)
{
    return ofRecord([field](const RecordView &r) { return summaryFlag(r.asString(field)); });
}
Text yesNo(const QString &field)
{
    return ofRecord([field](const RecordView &r) { return detailFlag(r.asString(field)); });
}

// "date time by who"; "date time who" without the word.
QString stampText(const RecordView &r, const QString &date, const QString &time, const QString &who, const QString &by)
{
    QStringList parts{printedDate(r.asDate(date)), printedTime(r.asTime(time))};
    if (!by.isEmpty())
        parts << by;
    parts << r.asString(who);
    return parts.join(QLatin1Char(' '));
}
Text stamp(const QString &date, const QString &time, const QString &who = QString(), const QString &by = QString())
{
    return ofRecord([=](const RecordView &r) { return stampText(r, date, time, who, by); });
}

// Tasks and to-dos name the fields of their stamps, notes and completion
// alike (Fields::Events and Fields::Todos).

// The change stamp, only for a record changed after it was added: a record
// saved once (its change stamp is its creation) or never has none to show.
bool changedAfterAdding(const RecordView &r)
{
    if (r.isNull(E::EditDate))
        return false;
    const auto minute = [](const QTime &t) { return t.isValid() ? t.hour() * 60 + t.minute() : -1; };
    return r.asDate(E::EditDate) != r.asDate(E::AddDate) ||
           minute(r.asTime(E::EditTime)) != minute(r.asTime(E::AddTime)) ||
           r.asString(E::EditWho) != r.asString(E::From);
}
Text added() { return stamp(E::AddDate, E::AddTime, E::From, QStringLiteral("by")); }
Text changed()
{
    return ofRecord([](const RecordView &r) {
        return changedAfterAdding(r) ? stampText(r, E::EditDate, E::EditTime, E::EditWho, QStringLiteral("by"))
                                     : QString();
    });
}

// A child band's condition: the flag is set.
std::function<bool(const RecordView &)> flagged(const QString &field)
{
    return [field](const RecordView &r) { return reportFlagTrue(r.asString(field)); };
}

// ---- Items: where a band prints what -----------------------------------
// x, y and width in 1/96 inch from the band's top left; a line is 16 high.

// A value: a text too long for its box is cut short with an ellipsis.
BandItem value(qreal x, qreal y, qreal width, Text text, Qt::Alignment align = Qt::AlignLeft, bool bold = false)
{
    BandItem item;
    item.x = x;
    item.y = y;
    item.width = width;
    item.text = std::move(text);
    item.align = align;
    item.bold = bold;
    return item;
}
// A label: printed as written and never cut short (fitTexts makes room).
BandItem label(qreal x, qreal y, qreal width, const QString &text, Qt::Alignment align = Qt::AlignLeft,
               bool bold = false)
{
    BandItem item = value(
        x, y, width, [text](const BandContext &) { return text; }, align, bold);
    item.sizedFor = text;
    return item;
}
// "Changed:" where the change stamp is shown, with room for it.
BandItem changedLabel(qreal x, qreal y, qreal width)
{
    const QString word = QStringLiteral("Changed:");
    BandItem item =
        value(x, y, width, ofRecord([word](const RecordView &r) { return changedAfterAdding(r) ? word : QString(); }));
    item.sizedFor = word;
    return item;
}
// Rich text (the notes), as tall as it needs.
BandItem notes(qreal x, qreal y, qreal width, Text html)
{
    BandItem item = value(x, y, width, std::move(html));
    item.kind = BandItem::Kind::RichText;
    item.grows = true;
    return item;
}
BandItem rule(qreal x, qreal y, qreal width)
{
    BandItem item;
    item.kind = BandItem::Kind::Rule;
    item.x = x;
    item.y = y;
    item.width = width;
    item.height = 1;
    return item;
}
// A value box of several lines: the text wraps in it and is cut at its foot.
BandItem tall(BandItem item, qreal height)
{
    item.height = height;
    return item;
}

// ---- A report described as data ----------------------------------------

// What a column must hold whole, whatever the font: a text the program
// writes itself. The column is made wide enough for the widest.
enum class Holds { Anything, Dates, Priorities };

// A column of a list: its heading on every page, its value on the detail band.
struct Column {
    const char *heading;
    qreal x, width;
    Text value = {};
    Qt::Alignment align = Qt::AlignLeft;
    Holds holds = Holds::Anything;
};

enum class Headings { Underlined, Bold, BoldUnderlined };

// The records, the columns and the bands of a report; buildLayout turns it
// into the layout the writer paints. Positions in 1/96 inch on a Letter page
// in the report's own orientation.
struct ReportSpec {
    // The records: a table, selected and put in order for the request
    // (nullptr: every record, in key order).
    QString table = {};
    void (*select)(Table &, const ReportRequest &) = nullptr;
    qreal pointSize = 10;    // the base size when the chosen font size is 10 points
    bool showsFilter = true; // the filter's description under the title
    qreal titleHeight = 30;  // without the filter's description
    // A list: headings above, values on the detail band at valuesAt.
    std::vector<Column> columns = {};
    Headings headings = Headings::Underlined;
    qreal valuesAt = 1;
    bool boldValues = false;
    // The column that gives up room when a column before it must grow
    // (-1: none); with elasticWraps its value wraps and moves the items
    // below it down.
    int elastic = -1;
    bool elasticWraps = false;
    Band detail = {};                // its height, and what it prints besides the values
    std::vector<Band> children = {}; // after the detail band, each when its condition holds
    bool totalCount = false;         // a summary band with the number of records
    bool footerRule = true;          // a rule above the footer
    bool footerPrintedBy = true;     // "Printed by" and the user in the footer
    // Called for each record before its bands: what they print is looked up
    // here, so that no band's condition or value moves a cursor.
    std::function<void(const RecordView &)> prepare = {};
};

// ---- Which records ------------------------------------------------------

QVariant rangeEnd(const QDate &d) { return d.isNull() ? QVariant() : QVariant(d); }

// Tasks: by date and time within the request's dates, or in the order it
// asks for; the filter; only the one task when it names one.
void selectTasks(Table &t, const ReportRequest &q)
{
    const bool byDate = q.orderFields.isEmpty();
    if (byDate) {
        t.setIndexName(IndexNames::DateTime);
        if (!q.from.isNull() || !q.to.isNull())
            t.setRange(rangeEnd(q.from), rangeEnd(q.to));
    } else {
        t.setOrderBy(q.orderFields);
    }
    installFilter(t, q.filter);
    t.setFilter([recno = q.onlyRecno, from = q.from, to = q.to, byDate](const RecordView &r) {
        if (!recno.isEmpty() && r.asString(E::Recno) != recno)
            return false;
        if (byDate)
            return true;
        const QDate d = r.asDate(E::Date);
        return (from.isNull() || d >= from) && (to.isNull() || d <= to);
    });
    t.setFiltered(true);
}

// To-dos: by category or in the order asked for; the filter; the one to-do.
void selectTodos(Table &t, const ReportRequest &q)
{
    t.setOrderBy(q.orderFields.isEmpty() ? QStringList{T::Category} : q.orderFields);
    installFilter(t, q.filter);
    t.setFilter(
        [recno = q.onlyRecno](const RecordView &r) { return recno.isEmpty() || r.asString(T::Recno) == recno; });
    t.setFiltered(true);
}

// Messages: by date within the request's dates, those of its user (every
// one without a user), and what the mail browser selects further.
void selectMessages(Table &t, const ReportRequest &q)
{
    t.setIndexName(IndexNames::MessageDate);
    if (!q.from.isNull() || !q.to.isNull())
        t.setRange(rangeEnd(q.from), rangeEnd(q.to));
    t.setFilter([to = q.userId, extra = q.messageFilter](const RecordView &r) {
        if (!to.isEmpty() && r.asString(M::WhoTo) != to)
            return false;
        return !extra || extra(r);
    });
    t.setFiltered(true);
}

// ---- The linked contact ------------------------------------------------

// The contact a task links to, looked up before the task's bands print, on
// a handle of the report's own: the contact band prints only when there is
// one, and reads the lines found.
class LinkedContact {
public:
    enum Line { Name, Company, Street, Place, Reach, Group, LineCount };

    explicit LinkedContact(DataModule &dataModule) : m_dataModule(dataModule) {}

    void lookUp(const RecordView &task)
    {
        m_found = false;
        const QString key = task.asString(E::Crecno);
        const Table *contacts = m_dataModule.tblContact();
        if (key.isEmpty() || !contacts || !contacts->isOpen())
            return;
        if (!m_table) {
            m_table = std::make_unique<Table>(contacts->store(), TableNames::Contacts);
            m_table->open();
        }
        if (!m_table->findKey({key}))
            return;
        const Table &t = *m_table;
        const auto joined = [&t](const QStringList &fields, const QString &separator) {
            QStringList parts;
            for (const QString &f : fields)
                if (!t.asString(f).isEmpty())
                    parts << t.asString(f);
            return parts.join(separator);
        };
        QString place = t.asString(C::City);
        if (const QString state = t.asString(C::State); !state.isEmpty())
            place += (place.isEmpty() ? QString() : QStringLiteral(", ")) + state;
        if (const QString zip = t.asString(C::Zip); !zip.isEmpty())
            place += (place.isEmpty() ? QString() : QStringLiteral(" ")) + zip;
        m_lines = {joined({C::FirstName, C::LastName}, QStringLiteral(" ")),
                   t.asString(C::Company),
                   t.asString(C::Addr1),
                   place,
                   joined({C::Phone1, C::Email1}, QStringLiteral(", ")),
                   joined({C::DB, C::Category}, QStringLiteral(", "))};
        m_found = true;
    }
    bool found() const { return m_found; }
    const QString &line(Line l) const { return m_lines[l]; }

private:
    DataModule &m_dataModule;
    std::unique_ptr<Table> m_table;
    std::array<QString, LineCount> m_lines;
    bool m_found = false;
};

Text contactLine(const std::shared_ptr<LinkedContact> &contact, LinkedContact::Line line)
{
    return [contact, line](const BandContext &) { return contact->line(line); };
}

// ---- The reports --------------------------------------------------------

// The details' notes, always printed, and the completion of a done record.
Band notesBand(qreal labelWidth, qreal valueX, qreal valueWidth, const QString &title)
{
    return {19, {label(21, 1, labelWidth, title), notes(valueX, 1, valueWidth, text(E::Description))}};
}
Band completionBand(qreal labelWidth, qreal valueX, qreal valueWidth, const QString &when, const QString &who)
{
    return {51,
            {label(21, 1, labelWidth, when), value(valueX, 1, 300, stamp(E::DoneDate, E::DoneTime)),
             label(21, 17, labelWidth, who), value(valueX, 17, 300, text(E::DoneWho)),
             label(21, 33, labelWidth, QStringLiteral("Notes:")), notes(valueX, 33, valueWidth, text(E::DoneNotes))},
            flagged(E::Done)};
}

// clang-format off

// A line per task.
ReportSpec dailySummary()
{
    return {
        .table = TableNames::Events,
        .select = selectTasks,
        .columns = {
            // heading   x    width value                align             holds
            {"Date",     1,   71,   dateOf(E::Date),     Qt::AlignLeft,    Holds::Dates},
            {"Time",     77,  67,   timeOf(E::Time)},
            {"Category", 149, 90,   text(E::Category)},
            {"Priority", 244, 65,   text(E::Priority),   Qt::AlignLeft,    Holds::Priorities},
            {"Done",     317, 36,   yesDash(E::Done),    Qt::AlignHCenter},
            {"Alarm",    358, 36,   yesDash(E::Alarm),   Qt::AlignHCenter},
            {"Private",  399, 46,   yesDash(E::Private), Qt::AlignHCenter},
            {"Subject",  454, 289,  text(E::Subject)},
            {"From",     745, 41,   text(E::From)},
            {"Who",      790, 166,  text(E::Who)},
        },
        .elastic = 7,
        .detail = {18},
        .totalCount = true,
    };
}

// A block per task: its line, who and what, its notes, its completion, its
// alarm and the contact it links to.
ReportSpec dailyDetails(DataModule &dataModule)
{
    const auto contact = std::make_shared<LinkedContact>(dataModule);
    return {
        .table = TableNames::Events,
        .select = selectTasks,
        .columns = {
            // heading   x    width value              align          holds
            {"Date",     1,   71,   dateOf(E::Date),   Qt::AlignLeft, Holds::Dates},
            {"Time",     77,  53,   timeOf(E::Time)},
            {"Category", 138, 127,  text(E::Category)},
            {"Priority", 270, 49,   text(E::Priority), Qt::AlignLeft, Holds::Priorities},
            {"From",     342, 43,   text(E::From)},
            {"Subject",  392, 321,  text(E::Subject)},
        },
        .headings = Headings::Bold,
        .valuesAt = 5,
        .elastic = 5,
        .elasticWraps = true,
        .detail = {87, {
            rule(0, 1, kPortrait),
            label(21,  21, 116, "Assigned to:"), value(139, 21, 486, text(E::Who)),
            label(21,  37, 60,  "Done?"),        value(80,  37, 50,  yesNo(E::Done)),
            label(138, 37, 49,  "Alarm?"),       value(187, 37, 50,  yesNo(E::Alarm)),
            label(270, 37, 55,  "Private?"),     value(325, 37, 50,  yesNo(E::Private)),
            label(21,  53, 116, "Attachment:"),  value(139, 53, 573, text(E::Attachment)),
            label(21,  69, 116, "Added:"),       value(139, 69, 222, added()),
                changedLabel(365, 69, 60),       value(425, 69, 295, changed()),
        }},
        .children = {
            notesBand(116, 139, 573, "Task Notes:"),
            completionBand(116, 139, 573, "Completion Date:", "Completion Who:"),
            {51, {
                label(21,  1,  116, "Alarm Date/Time:"),                  value(139, 1,  200, stamp(E::AlarmDate, E::AlarmTime)),
                label(440, 1,  200, "Alarm Repeat?",    Qt::AlignRight),  value(650, 1,  70,  yesNo(E::AlarmRepeat)),
                label(21,  17, 116, "Lead Minutes"),                      value(139, 17, 200, text(E::AlarmLeadMin)),
                label(440, 17, 200, "Alarm Lead Days:", Qt::AlignRight),  value(650, 17, 70,  text(E::AlarmLeadDay)),
                label(21,  33, 116, "Sound File"),                        value(139, 33, 573, text(E::AlarmFile)),
            }, flagged(E::Alarm)},
            {99, {
                label(21, 1, 116, "Linked Contact"), value(139, 1,  573, contactLine(contact, LinkedContact::Name)),
                                                     value(139, 17, 573, contactLine(contact, LinkedContact::Company)),
                                                     value(139, 33, 573, contactLine(contact, LinkedContact::Street)),
                                                     value(139, 49, 573, contactLine(contact, LinkedContact::Place)),
                                                     value(139, 65, 573, contactLine(contact, LinkedContact::Reach)),
                                                     value(139, 81, 573, contactLine(contact, LinkedContact::Group)),
            }, [contact](const RecordView &) { return contact->found(); }},
        },
        .totalCount = true,
        .prepare = [contact](const RecordView &task) { contact->lookUp(task); },
    };
}

// A line per to-do.
ReportSpec todoSummary()
{
    return {
        .table = TableNames::Todos,
        .select = selectTodos,
        .columns = {
            // heading   x    width value                align             holds
            {"Category", 5,   97,   text(T::Category)},
            {"Priority", 110, 75,   text(T::Priority),   Qt::AlignLeft,    Holds::Priorities},
            {"Done",     189, 36,   yesDash(T::Done),    Qt::AlignHCenter},
            {"Private",  231, 46,   yesDash(T::Private), Qt::AlignHCenter},
            {"Subject",  285, 364,  text(T::Subject)},
            {"From",     654, 33,   text(T::From)},
            {"Who",      702, 249,  text(T::Who)},
        },
        .elastic = 4,
        .detail = {18},
    };
}

// A block per to-do: its line, who and what, its notes and its completion.
ReportSpec todoDetails()
{
    return {
        .table = TableNames::Todos,
        .select = selectTodos,
        .columns = {
            // heading   x    width value               align          holds
            {"Category", 2,   126,  text(T::Category)},
            {"Priority", 135, 90,   text(T::Priority),  Qt::AlignLeft, Holds::Priorities},
            {"Private",  230, 49,   yesNo(T::Private)},
            {"From",     286, 43,   text(T::From)},
            {"Subject",  334, 323,  text(T::Subject)},
        },
        .headings = Headings::Bold,
        .valuesAt = 5,
        .elastic = 4,
        .elasticWraps = true,
        .detail = {87, {
            rule(0, 1, kPortrait),
            label(21, 21, 110, "Who:"),         value(135, 21, 580, text(T::Who)),
            label(21, 37, 110, "Done?"),        value(135, 37, 80,  yesNo(T::Done)),
            label(21, 53, 110, "Attachment:"),  value(135, 53, 580, text(T::Attachment)),
            label(21, 69, 110, "Added:"),       value(135, 69, 226, added()),
                changedLabel(365, 69, 60),      value(425, 69, 295, changed()),
        }},
        .children = {
            notesBand(110, 135, 580, "Todo Notes:"),
            completionBand(110, 135, 580, "Completion date:", "Completed by:"),
        },
    };
}

// A block per holiday rule: its name, when it falls and for whom, in bold,
// and who added it.
ReportSpec holidays()
{
    return {
        .table = TableNames::Holidays,
        .showsFilter = false,
        .columns = {
            // heading  x    width value
            {"Holiday", 5,   284,  text(H::Holiday)},
            {"When",    294, 352,  ofRecord(holidayWhenText)},
            {"Who",     654, 304,  text(H::Who)},
        },
        .headings = Headings::BoldUnderlined,
        .boldValues = true,
        .detail = {35, {
            label(173, 17, 55, "Added:"), value(230, 17, 400, stamp(H::AddDate, H::AddTime, H::AddWho)),
        }},
        .footerRule = false,
        .footerPrintedBy = false,
    };
}

// A line per message, and its note under it in two lines at most.
ReportSpec mail()
{
    return {
        .table = TableNames::Messages,
        .select = selectMessages,
        .pointSize = 9,
        .showsFilter = false,
        .columns = {
            // heading  x    width value              align          holds
            {"Date",    1,   76,   dateOf(M::Date),   Qt::AlignLeft, Holds::Dates},
            {"Time",    82,  76,   timeOf(M::Time)},
            {"WhoTo",   163, 52,   text(M::WhoTo)},
            {"WhoFrom", 219, 53,   text(M::WhoFrom)},
            {"Private", 275, 36,   text(M::Private)},
            {"Subject", 323, 180,  text(M::Subject)},
            {"CC",      507, 213,  text(M::CC)},
        },
        .elastic = 5,
        .detail = {16},
        .children = {
            {32, {tall(value(163, 0, kPortrait - 163, text(M::Note)), 30)},
             [](const RecordView &r) { return !r.asString(M::Note).trimmed().isEmpty(); }},
        },
        .footerPrintedBy = false,
    };
}

// A one-column list of one field, in key order (no selection).
ReportSpec list(const QString &field)
{
    return {
        .showsFilter = false,
        .titleHeight = 34,
        .detail = {18, {value(5, 0, kPortrait - 10, text(field))}},
    };
}

// clang-format on

ReportSpec describe(ReportKind kind, DataModule &dataModule)
{
    switch (kind) {
    case ReportKind::DailySummary:
        return dailySummary();
    case ReportKind::DailyDetails:
        return dailyDetails(dataModule);
    case ReportKind::TodoSummary:
        return todoSummary();
    case ReportKind::TodoDetails:
        return todoDetails();
    case ReportKind::Holidays:
        return holidays();
    case ReportKind::Mail:
        return mail();
    }
    return dailySummary();
}

// ---- The builder --------------------------------------------------------

// What a report is printed with besides its description.
struct Printing {
    QString title;
    QPageLayout::Orientation orientation; // the report's own
    const ReportSettings &settings;
    QDateTime printedAt;
    QString user;
    QStringList filterLines;
};

// The widest date the program prints: every day of a leap year in its short
// date format.
QStringList sampleDates()
{
    QStringList dates;
    for (QDate d(2028, 1, 1); d.year() == 2028; d = d.addDays(1))
        dates << printedDate(d);
    dates.removeDuplicates();
    return dates;
}

// Widens the columns before the elastic one to what they must hold; the
// columns after one that grew move right as far as the elastic column,
// which gives up the room: its right edge stays, and so does every column
// after it.
void fitColumns(const ReportLayout &l, std::vector<Column> &columns, size_t elastic)
{
    constexpr qreal gap = 4;
    for (size_t i = 0; i < elastic && i + 1 < columns.size(); ++i) {
        Column &c = columns[i];
        if (c.holds == Holds::Dates)
            c.width = std::max(c.width, std::ceil(widestPrintedText(l, sampleDates())));
        else if (c.holds == Holds::Priorities)
            c.width = std::max(c.width, std::ceil(widestPrintedText(l, Options::current().priorities)));
        const qreal overlap = c.x + c.width + gap - columns[i + 1].x;
        if (overlap <= 0)
            continue;
        for (size_t j = i + 1; j <= elastic; ++j)
            columns[j].x += overlap;
        columns[elastic].width -= overlap;
    }
}

// The headings (a heading may use the gap up to the next column: it is
// never cut short) and the values on the detail band.
void addColumns(ReportLayout &l, const ReportSpec &spec)
{
    std::vector<Column> columns = spec.columns;
    if (spec.elastic >= 0)
        fitColumns(l, columns, size_t(spec.elastic));
    const bool underlined = spec.headings != Headings::Bold;
    const bool bold = spec.headings != Headings::Underlined;
    for (size_t i = 0; i < columns.size(); ++i) {
        const Column &c = columns[i];
        const qreal room = i + 1 < columns.size() ? columns[i + 1].x - c.x - 2 : c.width;
        l.columnHeader.items.push_back(
            label(c.x, 2, std::max(c.width, room), QString::fromLatin1(c.heading), Qt::AlignLeft, bold));
        if (underlined)
            l.columnHeader.items.push_back(rule(c.x, 19, c.width));
        BandItem item = value(c.x, spec.valuesAt, c.width, c.value, c.align, spec.boldValues);
        if (spec.elasticWraps && int(i) == spec.elastic)
            item.grows = item.pushesDown = true;
        l.detail.items.push_back(std::move(item));
    }
    l.columnHeader.height = 24;
}

// The title, and under it the filter's description when the report shows it.
Band titleBand(const ReportSpec &spec, const Printing &p, qreal width, qreal lineScale)
{
    BandItem heading = value(
        0, 0, width, [title = p.title](const BandContext &) { return title; }, Qt::AlignHCenter, true);
    heading.height = 24;
    heading.pointSize = 14 * lineScale;
    if (!spec.showsFilter)
        return {spec.titleHeight, {heading}};
    // The box is 41 high; a longer filter description makes it taller rather
    // than losing lines.
    BandItem filter =
        value((width - 699) / 2, 26, 699,
              [lines = p.filterLines.join(QLatin1Char('\n'))](const BandContext &) { return lines; }, Qt::AlignHCenter);
    filter.height = 41;
    filter.grows = true;
    return {72, {heading, filter}};
}

Band countBand(qreal width)
{
    return {24,
            {rule(0, 2, width), label(1, 6, 100, QStringLiteral("Total Count"), Qt::AlignLeft, true),
             value(105, 6, 100, [](const BandContext &c) { return QString::number(c.count); })}};
}

// The moment printed, who printed it and the page number.
Band footerBand(const ReportSpec &spec, const Printing &p, qreal width)
{
    Band footer{24};
    if (spec.footerRule)
        footer.items.push_back(rule(0, 2, width));
    footer.items.push_back(
        label(0, 6, 200, printedDate(p.printedAt.date()) + QLatin1Char(' ') + printedTime(p.printedAt.time())));
    if (spec.footerPrintedBy)
        footer.items.push_back(
            label((width - 115) / 2, 6, 115, QStringLiteral("Printed by ") + p.user, Qt::AlignHCenter));
    footer.items.push_back(value(
        width - 150, 6, 150, [](const BandContext &c) { return QStringLiteral("Page %1").arg(c.page); },
        Qt::AlignRight));
    return footer;
}

// Turns a report's description into the layout the writer paints.
void buildLayout(ReportLayout &l, const ReportSpec &spec, const Printing &p)
{
    // Laid out for Letter in the report's own orientation; the chosen paper
    // and orientation take it as it is, scaled down where narrower.
    const qreal width = p.orientation == QPageLayout::Landscape ? kLandscape : kPortrait;
    l.width = width;
    l.setPageLayout(p.settings.pageLayout(p.title, p.orientation));
    // The chosen font; the report's sizes (its base size and the title's 14
    // points) follow the chosen size, and so do its line heights.
    l.fontFamily = p.settings.fontFamily;
    l.lineScale = p.settings.pointSize / 10.0;
    l.pointSize = spec.pointSize * l.lineScale;

    l.title = titleBand(spec, p, width, l.lineScale);
    if (!spec.columns.empty())
        addColumns(l, spec);
    l.detail.height = spec.detail.height;
    l.detail.items.insert(l.detail.items.end(), spec.detail.items.begin(), spec.detail.items.end());
    l.children = spec.children;
    if (spec.totalCount)
        l.summary = countBand(width);
    l.footer = footerBand(spec, p, width);
    l.prepare = spec.prepare;
    fitTexts(l);
}

} // namespace

QString reportTitle(ReportKind kind)
{
    const KindName *k = kindName(kind);
    return k ? QString::fromLatin1(k->title) : QString();
}

QString reportName(ReportKind kind)
{
    const KindName *k = kindName(kind);
    return k ? QString::fromLatin1(k->name) : QString();
}

std::optional<ReportKind> parseReportName(const QString &name)
{
    for (const KindName &k : kKinds)
        if (name == QLatin1String(k.name))
            return k.kind;
    return std::nullopt;
}

QPageLayout::Orientation reportOrientation(ReportKind kind)
{
    const KindName *k = kindName(kind);
    return k ? k->orientation : QPageLayout::Portrait;
}

bool reportFlagTrue(const QString &value) { return value.toUpper() == QLatin1String("TRUE"); }
QString summaryFlag(const QString &value)
{
    return reportFlagTrue(value) ? QStringLiteral("Yes") : QStringLiteral("-");
}
QString detailFlag(const QString &value)
{
    return reportFlagTrue(value) ? QStringLiteral("Yes") : QStringLiteral("No");
}

Report::Report(DataModule &dataModule, ReportRequest request)
    : m_dataModule(dataModule), m_request(std::move(request)), m_layout(std::make_unique<ReportLayout>())
{
    const ReportKind kind = m_request.kind;
    if (!m_request.printedAt.isValid())
        m_request.printedAt = QDateTime::currentDateTime();
    static const FilterSettings noFilter;
    const FilterSettings *filter = m_request.filter ? m_request.filter : FilterSettings::instance();
    m_request.filter = filter ? filter : &noFilter;

    Printing printing{reportTitle(kind),
                      reportOrientation(kind),
                      m_request.settings ? *m_request.settings : ReportSettings::current(),
                      m_request.printedAt,
                      m_request.userId.isEmpty() ? currentUserId() : m_request.userId,
                      {}};
    filterSummaryLines(*m_request.filter, false, printing.filterLines);
    const ReportSpec spec = describe(kind, m_dataModule);
    m_table = spec.table;
    m_select = spec.select;
    buildLayout(*m_layout, spec, printing);
}

Report::~Report() = default;

int Report::paint(QPagedPaintDevice &device, const std::function<bool(int records)> &progress)
{
    m_source = std::make_unique<ReportRecords>(m_dataModule.store(), m_table);
    if (m_select)
        m_select(m_source->table(), m_request);
    ReportWriter writer(*m_layout, *m_source);
    const int pages = writer.paint(device, progress);
    m_records = writer.recordsPrinted();
    m_source.reset();
    return pages;
}

PdfResult writePdf(const ReportPainter &paint, const QString &title, const QString &path,
                   const std::function<bool(int records)> &progress, QString *error, const QPageLayout *page)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return PdfResult::Failed;
    };
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    int pages = 0;
    try {
        QPdfWriter writer(&file);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Dayvault Pro"));
        std::optional<KeepDevicePage> keep;
        if (page) {
            writer.setPageLayout(*page);
            keep.emplace(&writer);
        }
        pages = paint(writer, progress);
    } catch (const EngineError &e) {
        file.cancelWriting();
        return fail(e.message());
    } catch (const ReportError &e) {
        file.cancelWriting();
        return fail(e.message);
    }
    if (pages <= 0) {
        file.cancelWriting();
        return pages == 0 ? PdfResult::NothingToPrint : PdfResult::Cancelled;
    }
    if (!file.commit())
        return fail(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    return PdfResult::Written;
}

PdfResult writePdf(DataModule &dataModule, const ReportRequest &request, const QString &path,
                   const std::function<bool(int records)> &progress, QString *error)
{
    const ReportPainter paint = [&](QPagedPaintDevice &device, const std::function<bool(int)> &step) {
        Report report(dataModule, request);
        return report.paint(device, step);
    };
    return writePdf(paint, reportTitle(request.kind), path, progress, error);
}

QString pdfFileName(const QString &title)
{
    QString name = title.trimmed();
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    for (QChar &c : name)
        if (refused.contains(c) || c.unicode() < 32)
            c = QLatin1Char('-');
    if (name.isEmpty())
        name = QStringLiteral("Report");
    return name + QStringLiteral(".pdf");
}

ListReport::ListReport(Store &store, const QString &table, const QString &field, const QString &title,
                       const QString &userId, const QDateTime &printedAt)
    : m_layout(std::make_unique<ReportLayout>()), m_source(std::make_unique<ReportRecords>(store, table))
{
    buildLayout(*m_layout, list(field),
                {title,
                 QPageLayout::Portrait,
                 ReportSettings::current(),
                 printedAt.isValid() ? printedAt : QDateTime::currentDateTime(),
                 userId,
                 {}});
}

ListReport::~ListReport() = default;

int ListReport::paint(QPagedPaintDevice &device, const std::function<bool(int records)> &progress)
{
    ReportWriter writer(*m_layout, *m_source);
    return writer.paint(device, progress);
}

} // namespace dv
