#include "core/reports/Reports.h"

#include "core/common/DateFormats.h"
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

#include <cmath>

namespace dv {

namespace {

struct KindName {
    ReportKind kind;
    const char *name;
    const char *title;
};
const KindName kKinds[] = {
    {ReportKind::DailySummary, "daily-summary", "Daily Task Summary"},
    {ReportKind::DailyDetails, "daily-details", "Daily Task Details"},
    {ReportKind::TodoSummary, "todo-summary", "To-do Event Summary"},
    {ReportKind::TodoDetails, "todo-details", "To-do Details"},
    {ReportKind::Holidays, "holidays", "Holiday Report"},
    {ReportKind::Mail, "mail", "Dayvault Professional Mail Summary"},
};

using Text = std::function<QString(const BandContext &)>;

// Page widths inside the margins, in 1/96 inch.
constexpr qreal kPortraitWidth = 720;
constexpr qreal kLandscapeWidth = 960;
constexpr qreal kLine = 16;

Text fieldText(const QString &field)
{
    return [field](const BandContext &c) { return c.record ? c.record->asString(field) : QString(); };
}
// Dates and times as the program shows them everywhere (its short date
// format: four-digit years, month numbers; times without seconds).
QString printedDate(const QDate &date) { return DisplayFormats::dateText(date); }
QString printedTime(const QTime &time) { return DisplayFormats::timeText(time); }
Text dateText(const QString &field)
{
    return [field](const BandContext &c) { return c.record ? printedDate(c.record->asDate(field)) : QString(); };
}
Text timeText(const QString &field)
{
    return [field](const BandContext &c) { return c.record ? printedTime(c.record->asTime(field)) : QString(); };
}
Text summaryFlagText(const QString &field)
{
    return [field](const BandContext &c) { return c.record ? summaryFlag(c.record->asString(field)) : QString(); };
}
Text detailFlagText(const QString &field)
{
    return [field](const BandContext &c) { return c.record ? detailFlag(c.record->asString(field)) : QString(); };
}
// "date time by who", "date time who" without the word when by is empty.
Text stampText(const QString &date, const QString &time, const QString &who, const QString &by)
{
    return [=](const BandContext &c) {
        if (!c.record)
            return QString();
        QStringList parts{printedDate(c.record->asDate(date)), printedTime(c.record->asTime(time))};
        if (!by.isEmpty())
            parts << by;
        parts << c.record->asString(who);
        return parts.join(QLatin1Char(' '));
    };
}
// The change stamp, only for a record changed after it was added: a record
// saved once (its change stamp is its creation) or never has none to show.
bool changedAfterAdding(const RecordView &r, const QString &addDate, const QString &addTime, const QString &addWho,
                        const QString &editDate, const QString &editTime, const QString &editWho)
{
    if (r.isNull(editDate))
        return false;
    const auto minute = [](const QTime &t) { return t.isValid() ? t.hour() * 60 + t.minute() : -1; };
    return r.asDate(editDate) != r.asDate(addDate) || minute(r.asTime(editTime)) != minute(r.asTime(addTime)) ||
           r.asString(editWho) != r.asString(addWho);
}
Text changedLabel(std::function<bool(const RecordView &)> changed)
{
    return [changed](const BandContext &c) {
        return c.record && changed(*c.record) ? QStringLiteral("Changed:") : QString();
    };
}
Text changedStamp(std::function<bool(const RecordView &)> changed, Text stamp)
{
    return [changed, stamp](const BandContext &c) { return c.record && changed(*c.record) ? stamp(c) : QString(); };
}

QString printedAtText(const QDateTime &at)
{
    return printedDate(at.date()) + QLatin1Char(' ') + printedTime(at.time());
}

// The chosen font; the report's sizes (its base size and the title's 14
// points) follow the chosen size, and so do its line heights.
void applyFont(ReportLayout &l, const ReportSettings &settings, qreal baseSize)
{
    l.fontFamily = settings.fontFamily;
    const qreal scale = settings.pointSize / 10.0;
    l.pointSize = baseSize * scale;
    l.lineScale = scale;
}

void addTitle(ReportLayout &l, ReportKind kind, qreal width, const QStringList *filterLines)
{
    BandItem title;
    title.width = width;
    title.height = 24;
    title.pointSize = 14 * l.lineScale;
    title.bold = true;
    title.align = Qt::AlignHCenter;
    const QString text = reportTitle(kind);
    title.text = [text](const BandContext &) { return text; };
    l.title.items.push_back(title);
    l.title.height = 30;
    if (filterLines) {
        const QString lines = filterLines->join(QLatin1Char('\n'));
        // The box is 41 high; a longer filter description makes it taller
        // rather than losing lines.
        l.title.wrapped((width - 699) / 2, 26, 699, 41, [lines](const BandContext &) { return lines; });
        l.title.items.back().align = Qt::AlignHCenter;
        l.title.height = 72;
    }
}

void addFooter(ReportLayout &l, qreal width, const QDateTime &printedAt, const QString *user, bool rule)
{
    const QString when = printedAtText(printedAt);
    if (rule)
        l.footer.rule(0, 2, width);
    l.footer.text(0, 6, 200, when);
    if (user)
        l.footer.text((width - 115) / 2, 6, 115, QStringLiteral("Printed by ") + *user, Qt::AlignHCenter);
    l.footer.field(
        width - 150, 6, 150, [](const BandContext &c) { return QStringLiteral("Page %1").arg(c.page); },
        Qt::AlignRight);
    l.footer.height = 24;
}

// The details' child bands: the notes always, the completion when done.
// Tasks and to-dos name these fields alike.
struct NotesBands {
    qreal valueX, labelWidth, valueWidth;
    QString notes, doneDate, doneWho;
};

void addNotesBands(ReportLayout &l, const NotesBands &b)
{
    namespace E = Fields::Events;
    Band notes;
    notes.text(21, 1, b.labelWidth, b.notes).richText(b.valueX, 1, b.valueWidth, fieldText(E::Description));
    notes.height = 19;
    l.children.push_back(notes);

    Band done;
    done.condition = [](const RecordView &r) { return reportFlagTrue(r.asString(E::Done)); };
    done.text(21, 1, b.labelWidth, b.doneDate)
        .field(b.valueX, 1, 300, stampText(E::DoneDate, E::DoneTime, QString(), QString()));
    done.text(21, 17, b.labelWidth, b.doneWho).field(b.valueX, 17, 300, fieldText(E::DoneWho));
    done.text(21, 33, b.labelWidth, QStringLiteral("Notes:"))
        .richText(b.valueX, 33, b.valueWidth, fieldText(E::DoneNotes));
    done.height = 51;
    l.children.push_back(done);
}

void addCount(ReportLayout &l, qreal width)
{
    Band summary;
    summary.rule(0, 2, width);
    summary.text(1, 6, 100, QStringLiteral("Total Count"), Qt::AlignLeft, true);
    summary.field(105, 6, 100, [](const BandContext &c) { return QString::number(c.count); });
    summary.height = 24;
    l.summary = summary;
}

struct Column {
    const char *heading;
    qreal x, width;
    Text text = {};
    Qt::Alignment align = Qt::AlignLeft;
    // The widest text the program itself writes into the column (a date, a
    // priority entry): the column is made wide enough for it.
    qreal need = 0;
};

// Widens the columns that must hold the program's own texts whole; the
// columns after one that grew move right as far as the elastic column (the
// subject), which gives up the room: its right edge stays, and so does
// every column after it.
void fitColumns(std::vector<Column> &columns, size_t elastic)
{
    constexpr qreal gap = 4;
    for (size_t i = 0; i < elastic && i + 1 < columns.size(); ++i) {
        Column &c = columns[i];
        c.width = std::max(c.width, std::ceil(c.need));
        const qreal overlap = c.x + c.width + gap - columns[i + 1].x;
        if (overlap <= 0)
            continue;
        for (size_t j = i + 1; j <= elastic; ++j)
            columns[j].x += overlap;
        columns[elastic].width -= overlap;
    }
}

// The fields of the columns on a line of the band; the elastic column's
// text wraps (and moves the lines below it down) when wraps is set.
void addFields(Band &band, const std::vector<Column> &columns, qreal y, std::optional<size_t> wraps = std::nullopt)
{
    for (size_t i = 0; i < columns.size(); ++i) {
        const Column &c = columns[i];
        band.field(c.x, y, c.width, c.text, c.align);
        if (wraps && *wraps == i)
            band.growing();
    }
}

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

// Headings with a rule under each, or bold headings.
void addHeadings(Band &band, const std::vector<Column> &list, bool rules, bool bold)
{
    // A heading may use the gap up to the next column: it is never cut short.
    for (size_t i = 0; i < list.size(); ++i) {
        const Column &c = list[i];
        const qreal room = i + 1 < list.size() ? list[i + 1].x - c.x - 2 : c.width;
        band.text(c.x, 2, std::max(c.width, room), QString::fromLatin1(c.heading), Qt::AlignLeft, bold);
        if (rules)
            band.rule(c.x, 19, c.width);
    }
    band.height = 24;
}

} // namespace

QString reportTitle(ReportKind kind)
{
    for (const KindName &k : kKinds)
        if (k.kind == kind)
            return QString::fromLatin1(k.title);
    return QString();
}

QString reportName(ReportKind kind)
{
    for (const KindName &k : kKinds)
        if (k.kind == kind)
            return QString::fromLatin1(k.name);
    return QString();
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
    const bool landscape =
        kind == ReportKind::DailySummary || kind == ReportKind::TodoSummary || kind == ReportKind::Holidays;
    return landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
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

// The report's records on a table handle of its own, in print order.
class Report::Source : public RecordCursor {
public:
    Source(Store &store, const QString &table) : m_table(store, table) {}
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

Report::Report(DataModule &dataModule, ReportRequest request)
    : m_dataModule(dataModule), m_request(std::move(request)), m_layout(std::make_unique<ReportLayout>())
{
    namespace E = Fields::Events;
    namespace T = Fields::Todos;
    ReportLayout &l = *m_layout;
    const ReportKind kind = m_request.kind;
    if (!m_request.printedAt.isValid())
        m_request.printedAt = QDateTime::currentDateTime();
    const QString user = m_request.userId.isEmpty() ? currentUserId() : m_request.userId;

    static const FilterSettings noFilter;
    const FilterSettings *filter = m_request.filter ? m_request.filter : FilterSettings::instance();
    if (!filter)
        filter = &noFilter;
    m_request.filter = filter;
    QStringList filterLines;
    filterSummaryLines(*filter, false, filterLines);

    const bool landscape = reportOrientation(kind) == QPageLayout::Landscape;
    // Laid out for Letter in the report's own orientation; the chosen paper
    // and orientation take it as it is, scaled down where narrower.
    const qreal width = landscape ? kLandscapeWidth : kPortraitWidth;
    l.width = width;
    const ReportSettings &settings = m_request.settings ? *m_request.settings : ReportSettings::current();
    l.setPageLayout(settings.pageLayout(reportTitle(kind), landscape ? QPageLayout::Landscape : QPageLayout::Portrait));
    applyFont(l, settings, kind == ReportKind::Mail ? 9 : 10);
    const bool filtered = kind != ReportKind::Holidays && kind != ReportKind::Mail;
    addTitle(l, kind, width, filtered ? &filterLines : nullptr);
    // The program's own texts: its dates and priority entries.
    const qreal dateWidth = widestPrintedText(l, sampleDates());
    const qreal priorityWidth = widestPrintedText(l, Options::current().priorities);

    switch (kind) {
    case ReportKind::DailySummary: {
        std::vector<Column> columns{{"Date", 1, 71, dateText(E::Date), Qt::AlignLeft, dateWidth},
                                    {"Time", 77, 67, timeText(E::Time)},
                                    {"Category", 149, 90, fieldText(E::Category)},
                                    {"Priority", 244, 65, fieldText(E::Priority), Qt::AlignLeft, priorityWidth},
                                    {"Done", 317, 36, summaryFlagText(E::Done), Qt::AlignHCenter},
                                    {"Alarm", 358, 36, summaryFlagText(E::Alarm), Qt::AlignHCenter},
                                    {"Private", 399, 46, summaryFlagText(E::Private), Qt::AlignHCenter},
                                    {"Subject", 454, 289, fieldText(E::Subject)},
                                    {"From", 745, 41, fieldText(E::From)},
                                    {"Who", 790, 166, fieldText(E::Who)}};
        fitColumns(columns, 7);
        addHeadings(l.columnHeader, columns, true, false);
        addFields(l.detail, columns, 1);
        l.detail.height = 18;
        addCount(l, width);
        break;
    }
    case ReportKind::DailyDetails: {
        std::vector<Column> columns{{"Date", 1, 71, dateText(E::Date), Qt::AlignLeft, dateWidth},
                                    {"Time", 77, 53, timeText(E::Time)},
                                    {"Category", 138, 127, fieldText(E::Category)},
                                    {"Priority", 270, 49, fieldText(E::Priority), Qt::AlignLeft, priorityWidth},
                                    {"From", 342, 43, fieldText(E::From)},
                                    {"Subject", 392, 321, fieldText(E::Subject)}};
        fitColumns(columns, 5);
        addHeadings(l.columnHeader, columns, false, true);
        Band &d = l.detail;
        d.rule(0, 1, width);
        // A long subject wraps and moves the lines below it down.
        addFields(d, columns, 5, 5);
        d.text(21, 21, 116, QStringLiteral("Assigned to:")).field(139, 21, 486, fieldText(E::Who));
        d.text(21, 37, 60, QStringLiteral("Done?"))
            .field(80, 37, 50, detailFlagText(E::Done))
            .text(138, 37, 49, QStringLiteral("Alarm?"))
            .field(187, 37, 50, detailFlagText(E::Alarm))
            .text(270, 37, 55, QStringLiteral("Private?"))
            .field(325, 37, 50, detailFlagText(E::Private));
        d.text(21, 53, 116, QStringLiteral("Attachment:")).field(139, 53, 573, fieldText(E::Attachment));
        const auto taskChanged = [](const RecordView &r) {
            return changedAfterAdding(r, E::AddDate, E::AddTime, E::From, E::EditDate, E::EditTime, E::EditWho);
        };
        d.text(21, 69, 116, QStringLiteral("Added:"))
            .field(139, 69, 222, stampText(E::AddDate, E::AddTime, E::From, QStringLiteral("by")))
            .field(365, 69, 60, changedLabel(taskChanged))
            .sized(QStringLiteral("Changed:"))
            .field(425, 69, 295,
                   changedStamp(taskChanged, stampText(E::EditDate, E::EditTime, E::EditWho, QStringLiteral("by"))));
        d.height = 87;

        addNotesBands(l, {139, 116, 573, QStringLiteral("Task Notes:"), QStringLiteral("Completion Date:"),
                          QStringLiteral("Completion Who:")});

        Band alarm;
        alarm.condition = [](const RecordView &r) { return reportFlagTrue(r.asString(E::Alarm)); };
        alarm.text(21, 1, 116, QStringLiteral("Alarm Date/Time:"))
            .field(139, 1, 200, stampText(E::AlarmDate, E::AlarmTime, QString(), QString()))
            .text(440, 1, 200, QStringLiteral("Alarm Repeat?"), Qt::AlignRight)
            .field(650, 1, 70, detailFlagText(E::AlarmRepeat));
        alarm.text(21, 17, 116, QStringLiteral("Lead Minutes"))
            .field(139, 17, 200, fieldText(E::AlarmLeadMin))
            .text(440, 17, 200, QStringLiteral("Alarm Lead Days:"), Qt::AlignRight)
            .field(650, 17, 70, fieldText(E::AlarmLeadDay));
        alarm.text(21, 33, 116, QStringLiteral("Sound File")).field(139, 33, 573, fieldText(E::AlarmFile));
        alarm.height = 51;
        l.children.push_back(alarm);

        // The linked contact: positions the contact table on it.
        DataModule *dm = &m_dataModule;
        namespace C = Fields::Contacts;
        auto contact = [dm](const QString &field) {
            return [dm, field](const BandContext &) {
                return dm->tblContact() ? dm->tblContact()->asString(field) : QString();
            };
        };
        auto joined = [dm](QStringList fields, const QString &separator) {
            return [dm, fields, separator](const BandContext &) {
                QStringList parts;
                if (Table *t = dm->tblContact())
                    for (const QString &f : fields)
                        if (!t->asString(f).isEmpty())
                            parts << t->asString(f);
                return parts.join(separator);
            };
        };
        Band linked;
        linked.condition = [dm](const RecordView &r) {
            Table *t = dm->tblContact();
            const QString key = r.asString(E::Crecno);
            if (!t || !t->isOpen() || key.isEmpty())
                return false;
            t->setIndexName(QString());
            return t->findKey({key});
        };
        linked.text(21, 1, 116, QStringLiteral("Linked Contact"))
            .field(139, 1, 573, joined({C::FirstName, C::LastName}, QStringLiteral(" ")))
            .field(139, 17, 573, contact(C::Company))
            .field(139, 33, 573, contact(C::Addr1))
            .field(139, 49, 573,
                   [dm](const BandContext &) {
                       Table *t = dm->tblContact();
                       if (!t)
                           return QString();
                       QString line = t->asString(C::City);
                       const QString state = t->asString(C::State);
                       if (!state.isEmpty())
                           line += (line.isEmpty() ? QString() : QStringLiteral(", ")) + state;
                       const QString zip = t->asString(C::Zip);
                       if (!zip.isEmpty())
                           line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + zip;
                       return line;
                   })
            .field(139, 65, 573, joined({C::Phone1, C::Email1}, QStringLiteral(", ")))
            .field(139, 81, 573, joined({C::DB, C::Category}, QStringLiteral(", ")));
        linked.height = 99;
        l.children.push_back(linked);
        addCount(l, width);
        break;
    }
    case ReportKind::TodoSummary: {
        std::vector<Column> columns{{"Category", 5, 97, fieldText(T::Category)},
                                    {"Priority", 110, 75, fieldText(T::Priority), Qt::AlignLeft, priorityWidth},
                                    {"Done", 189, 36, summaryFlagText(T::Done), Qt::AlignHCenter},
                                    {"Private", 231, 46, summaryFlagText(T::Private), Qt::AlignHCenter},
                                    {"Subject", 285, 364, fieldText(T::Subject)},
                                    {"From", 654, 33, fieldText(T::From)},
                                    {"Who", 702, 249, fieldText(T::Who)}};
        fitColumns(columns, 4);
        addHeadings(l.columnHeader, columns, true, false);
        addFields(l.detail, columns, 1);
        l.detail.height = 18;
        break;
    }
    case ReportKind::TodoDetails: {
        std::vector<Column> columns{{"Category", 2, 126, fieldText(T::Category)},
                                    {"Priority", 135, 90, fieldText(T::Priority), Qt::AlignLeft, priorityWidth},
                                    {"Private", 230, 49, detailFlagText(T::Private)},
                                    {"From", 286, 43, fieldText(T::From)},
                                    {"Subject", 334, 323, fieldText(T::Subject)}};
        fitColumns(columns, 4);
        addHeadings(l.columnHeader, columns, false, true);
        Band &d = l.detail;
        d.rule(0, 1, width);
        addFields(d, columns, 5, 4);
        d.text(21, 21, 110, QStringLiteral("Who:")).field(135, 21, 580, fieldText(T::Who));
        d.text(21, 37, 110, QStringLiteral("Done?")).field(135, 37, 80, detailFlagText(T::Done));
        d.text(21, 53, 110, QStringLiteral("Attachment:")).field(135, 53, 580, fieldText(T::Attachment));
        const auto todoChanged = [](const RecordView &r) {
            return changedAfterAdding(r, T::AddDate, T::AddTime, T::From, T::EditDate, T::EditTime, T::EditWho);
        };
        d.text(21, 69, 110, QStringLiteral("Added:"))
            .field(135, 69, 226, stampText(T::AddDate, T::AddTime, T::From, QStringLiteral("by")))
            .field(365, 69, 60, changedLabel(todoChanged))
            .sized(QStringLiteral("Changed:"))
            .field(425, 69, 295,
                   changedStamp(todoChanged, stampText(T::EditDate, T::EditTime, T::EditWho, QStringLiteral("by"))));
        d.height = 87;

        addNotesBands(l, {135, 110, 580, QStringLiteral("Todo Notes:"), QStringLiteral("Completion date:"),
                          QStringLiteral("Completed by:")});
        break;
    }
    case ReportKind::Holidays: {
        namespace H = Fields::Holidays;
        addHeadings(l.columnHeader, {{"Holiday", 5, 284}, {"When", 294, 352}, {"Who", 654, 304}}, true, true);
        l.detail.field(5, 1, 284, fieldText(H::Holiday), Qt::AlignLeft, true)
            .field(
                294, 1, 352, [](const BandContext &c) { return c.record ? holidayWhenText(*c.record) : QString(); },
                Qt::AlignLeft, true)
            .field(654, 1, 304, fieldText(H::Who), Qt::AlignLeft, true)
            .text(173, 17, 55, QStringLiteral("Added:"))
            .field(230, 17, 400, stampText(H::AddDate, H::AddTime, H::AddWho, QString()));
        l.detail.height = 35;
        break;
    }
    case ReportKind::Mail: {
        namespace M = Fields::Messages;
        std::vector<Column> columns{{"Date", 1, 76, dateText(M::Date), Qt::AlignLeft, dateWidth},
                                    {"Time", 82, 76, timeText(M::Time)},
                                    {"WhoTo", 163, 52, fieldText(M::WhoTo)},
                                    {"WhoFrom", 219, 53, fieldText(M::WhoFrom)},
                                    {"Private", 275, 36, fieldText(M::Private)},
                                    {"Subject", 323, 180, fieldText(M::Subject)},
                                    {"CC", 507, 213, fieldText(M::CC)}};
        fitColumns(columns, 5);
        addHeadings(l.columnHeader, columns, true, false);
        addFields(l.detail, columns, 1);
        l.detail.height = 16;
        Band note;
        note.condition = [](const RecordView &r) { return !r.asString(M::Note).trimmed().isEmpty(); };
        // Two lines high, wrapped and cut there; it ends at the right margin.
        note.field(163, 0, width - 163, fieldText(M::Note));
        note.items.back().height = 30;
        note.height = 32;
        l.children.push_back(note);
        break;
    }
    }
    const bool footerUser = kind != ReportKind::Holidays && kind != ReportKind::Mail;
    addFooter(l, width, m_request.printedAt, footerUser ? &user : nullptr, kind != ReportKind::Holidays);
    fitTexts(l);
}

Report::~Report() = default;

int Report::paint(QPagedPaintDevice &device, const std::function<bool(int records)> &progress)
{
    const ReportRequest &q = m_request;
    Store &store = m_dataModule.store();
    const auto dateRange = [&q](const QDate &d) {
        return (q.from.isNull() || d >= q.from) && (q.to.isNull() || d <= q.to);
    };
    const QVariant rangeStart = q.from.isNull() ? QVariant() : QVariant(q.from);
    const QVariant rangeEnd = q.to.isNull() ? QVariant() : QVariant(q.to);

    switch (q.kind) {
    case ReportKind::DailySummary:
    case ReportKind::DailyDetails: {
        m_source = std::make_unique<Source>(store, TableNames::Events);
        Table &t = m_source->table();
        t.open();
        const bool byDate = q.orderFields.isEmpty();
        if (byDate) {
            t.setIndexName(IndexNames::DateTime);
            if (rangeStart.isValid() || rangeEnd.isValid())
                t.setRange(rangeStart, rangeEnd);
        } else {
            t.setOrderBy(q.orderFields);
        }
        installFilter(t, q.filter);
        const QString recno = q.onlyRecno;
        t.setFilter([=](const RecordView &r) {
            if (!recno.isEmpty() && r.asString(Fields::Events::Recno) != recno)
                return false;
            return byDate || dateRange(r.asDate(Fields::Events::Date));
        });
        t.setFiltered(true);
        break;
    }
    case ReportKind::TodoSummary:
    case ReportKind::TodoDetails: {
        m_source = std::make_unique<Source>(store, TableNames::Todos);
        Table &t = m_source->table();
        t.open();
        t.setOrderBy(q.orderFields.isEmpty() ? QStringList{Fields::Todos::Category} : q.orderFields);
        installFilter(t, q.filter);
        const QString recno = q.onlyRecno;
        t.setFilter([=](const RecordView &r) { return recno.isEmpty() || r.asString(Fields::Todos::Recno) == recno; });
        t.setFiltered(true);
        break;
    }
    case ReportKind::Holidays:
        m_source = std::make_unique<Source>(store, TableNames::Holidays);
        m_source->table().open();
        break;
    case ReportKind::Mail: {
        m_source = std::make_unique<Source>(store, TableNames::Messages);
        Table &t = m_source->table();
        t.open();
        t.setIndexName(IndexNames::MessageDate);
        if (rangeStart.isValid() || rangeEnd.isValid())
            t.setRange(rangeStart, rangeEnd);
        const QString to = q.userId;
        const Table::Filter extra = q.messageFilter;
        t.setFilter([=](const RecordView &r) {
            if (!to.isEmpty() && r.asString(Fields::Messages::WhoTo) != to)
                return false;
            return !extra || extra(r);
        });
        t.setFiltered(true);
        break;
    }
    }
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

class ListReport::Source : public RecordCursor {
public:
    Source(Store &store, const QString &table) : m_table(store, table) { m_table.open(); }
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

private:
    Table m_table;
};

ListReport::ListReport(Store &store, const QString &table, const QString &field, const QString &title,
                       const QString &userId, const QDateTime &printedAt)
    : m_layout(std::make_unique<ReportLayout>()), m_source(std::make_unique<Source>(store, table))
{
    ReportLayout &l = *m_layout;
    const qreal width = 720;
    l.width = width;
    const ReportSettings &settings = ReportSettings::current();
    l.setPageLayout(settings.pageLayout(title, QPageLayout::Portrait));
    applyFont(l, settings, 10);
    BandItem heading;
    heading.width = width;
    heading.height = 24;
    heading.pointSize = 14 * l.lineScale;
    heading.bold = true;
    heading.align = Qt::AlignHCenter;
    heading.text = [title](const BandContext &) { return title; };
    l.title.items.push_back(heading);
    l.title.height = 34;
    l.detail.field(5, 0, width - 10, [field](const BandContext &c) { return c.record->asString(field); });
    l.detail.height = 18;
    addFooter(l, width, printedAt.isValid() ? printedAt : QDateTime::currentDateTime(), &userId, true);
    fitTexts(l);
}

ListReport::~ListReport() = default;

int ListReport::paint(QPagedPaintDevice &device, const std::function<bool(int records)> &progress)
{
    ReportWriter writer(*m_layout, *m_source);
    return writer.paint(device, progress);
}

} // namespace dv
