#include "core/reports/Reports.h"

#include "core/common/DateFormats.h"
#include "core/common/Session.h"
#include "core/datastore/EngineError.h"
#include "core/datastore/Store.h"
#include "core/filters/FilterAccepts.h"
#include "core/filters/FilterSettings.h"
#include "core/holidays/HolidayRule.h"
#include "core/records/DataModule.h"
#include "core/records/Tables.h"
#include "core/reports/ReportWriter.h"

#include <QPdfWriter>
#include <QSaveFile>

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
Text dateText(const QString &field)
{
    return [field](const BandContext &c) { return c.record ? ShortDateText(c.record->asDate(field)) : QString(); };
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
        QStringList parts{ShortDateText(c.record->asDate(date)), c.record->asString(time)};
        if (!by.isEmpty())
            parts << by;
        parts << c.record->asString(who);
        return parts.join(QLatin1Char(' '));
    };
}
QString printedAtText(const QDateTime &at)
{
    return ShortDateText(at.date()) + QLatin1Char(' ') + at.time().toString(QStringLiteral("H:mm"));
}

void addTitle(ReportLayout &l, ReportKind kind, qreal width, const QStringList *filterLines)
{
    BandItem title;
    title.width = width;
    title.height = 24;
    title.pointSize = 14;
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
};

// Headings with a rule under each, or bold headings.
void addHeadings(Band &band, std::initializer_list<Column> columns, bool rules, bool bold)
{
    // A heading may use the gap up to the next column: it is never cut short.
    const std::vector<Column> list(columns);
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
    const QString user = m_request.userId.isEmpty() ? CurrentUserId() : m_request.userId;

    static const FilterSettings noFilter;
    const FilterSettings *filter = m_request.filter ? m_request.filter : FilterSettings::instance();
    if (!filter)
        filter = &noFilter;
    m_request.filter = filter;
    QStringList filterLines;
    FilterSummaryLines(*filter, false, filterLines);

    const bool landscape =
        kind == ReportKind::DailySummary || kind == ReportKind::TodoSummary || kind == ReportKind::Holidays;
    l.orientation = landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    const qreal width = landscape ? kLandscapeWidth : kPortraitWidth;
    const bool filtered = kind != ReportKind::Holidays && kind != ReportKind::Mail;
    addTitle(l, kind, width, filtered ? &filterLines : nullptr);

    switch (kind) {
    case ReportKind::DailySummary:
        addHeadings(l.columnHeader,
                    {{"Date", 1, 71},
                     {"Time", 77, 67},
                     {"Category", 149, 90},
                     {"Priority", 244, 65},
                     {"Done", 317, 36},
                     {"Alarm", 358, 36},
                     {"Private", 399, 46},
                     {"Subject", 454, 289},
                     {"From", 745, 41},
                     {"Who", 790, 166}},
                    true, false);
        l.detail.field(1, 1, 71, dateText(E::Date))
            .field(77, 1, 67, fieldText(E::Time))
            .field(149, 1, 90, fieldText(E::Category))
            .field(244, 1, 65, fieldText(E::Priority))
            .field(317, 1, 36, summaryFlagText(E::Done), Qt::AlignHCenter)
            .field(358, 1, 36, summaryFlagText(E::Alarm), Qt::AlignHCenter)
            .field(399, 1, 46, summaryFlagText(E::Private), Qt::AlignHCenter)
            .field(454, 1, 289, fieldText(E::Subject))
            .field(745, 1, 41, fieldText(E::From))
            .field(790, 1, 166, fieldText(E::Who));
        l.detail.height = 18;
        addCount(l, width);
        break;
    case ReportKind::DailyDetails: {
        addHeadings(l.columnHeader,
                    {{"Date", 1, 71},
                     {"Time", 77, 53},
                     {"Category", 138, 127},
                     {"Priority", 270, 49},
                     {"From", 342, 43},
                     {"Subject", 392, 321}},
                    false, true);
        Band &d = l.detail;
        d.rule(0, 1, width)
            .field(1, 5, 71, dateText(E::Date))
            .field(77, 5, 53, fieldText(E::Time))
            .field(138, 5, 127, fieldText(E::Category))
            .field(270, 5, 49, fieldText(E::Priority))
            .field(342, 5, 43, fieldText(E::From))
            .field(392, 5, 321, fieldText(E::Subject));
        d.text(21, 21, 116, QStringLiteral("Assigned to:")).field(139, 21, 486, fieldText(E::Who));
        d.text(21, 37, 60, QStringLiteral("Done?"))
            .field(80, 37, 50, detailFlagText(E::Done))
            .text(138, 37, 49, QStringLiteral("Alarm?"))
            .field(187, 37, 50, detailFlagText(E::Alarm))
            .text(270, 37, 55, QStringLiteral("Private?"))
            .field(325, 37, 50, detailFlagText(E::Private));
        d.text(21, 53, 116, QStringLiteral("Attachment:")).field(139, 53, 573, fieldText(E::Attachment));
        d.text(21, 69, 116, QStringLiteral("Added:"))
            .field(139, 69, 222, stampText(E::AddDate, E::AddTime, E::From, QStringLiteral("by")))
            .text(365, 69, 60, QStringLiteral("Changed:"))
            .field(425, 69, 295, stampText(E::EditDate, E::EditTime, E::EditWho, QStringLiteral("by")));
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
    case ReportKind::TodoSummary:
        addHeadings(l.columnHeader,
                    {{"Category", 5, 97},
                     {"Priority", 110, 75},
                     {"Done", 189, 36},
                     {"Private", 231, 46},
                     {"Subject", 285, 364},
                     {"From", 654, 33},
                     {"Who", 702, 249}},
                    true, false);
        l.detail.field(5, 1, 97, fieldText(T::Category))
            .field(110, 1, 75, fieldText(T::Priority))
            .field(189, 1, 36, summaryFlagText(T::Done), Qt::AlignHCenter)
            .field(231, 1, 46, summaryFlagText(T::Private), Qt::AlignHCenter)
            .field(285, 1, 364, fieldText(T::Subject))
            .field(654, 1, 33, fieldText(T::From))
            .field(702, 1, 249, fieldText(T::Who));
        l.detail.height = 18;
        break;
    case ReportKind::TodoDetails: {
        addHeadings(l.columnHeader,
                    {{"Category", 2, 126},
                     {"Priority", 135, 90},
                     {"Private", 230, 49},
                     {"From", 286, 43},
                     {"Subject", 334, 323}},
                    false, true);
        Band &d = l.detail;
        d.rule(0, 1, width)
            .field(2, 5, 126, fieldText(T::Category))
            .field(135, 5, 90, fieldText(T::Priority))
            .field(230, 5, 49, detailFlagText(T::Private))
            .field(286, 5, 43, fieldText(T::From))
            .field(334, 5, 323, fieldText(T::Subject));
        d.text(21, 21, 110, QStringLiteral("Who:")).field(135, 21, 580, fieldText(T::Who));
        d.text(21, 37, 110, QStringLiteral("Done?")).field(135, 37, 80, detailFlagText(T::Done));
        d.text(21, 53, 110, QStringLiteral("Attachment:")).field(135, 53, 580, fieldText(T::Attachment));
        d.text(21, 69, 110, QStringLiteral("Added:"))
            .field(135, 69, 226, stampText(T::AddDate, T::AddTime, T::From, QStringLiteral("by")))
            .text(365, 69, 60, QStringLiteral("Changed:"))
            .field(425, 69, 295, stampText(T::EditDate, T::EditTime, T::EditWho, QStringLiteral("by")));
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
                294, 1, 352, [](const BandContext &c) { return c.record ? HolidayWhenText(*c.record) : QString(); },
                Qt::AlignLeft, true)
            .field(654, 1, 304, fieldText(H::Who), Qt::AlignLeft, true)
            .text(173, 17, 55, QStringLiteral("Added:"))
            .field(230, 17, 400, stampText(H::AddDate, H::AddTime, H::AddWho, QString()));
        l.detail.height = 35;
        break;
    }
    case ReportKind::Mail: {
        namespace M = Fields::Messages;
        l.pointSize = 9;
        addHeadings(l.columnHeader,
                    {{"Date", 1, 76},
                     {"Time", 82, 76},
                     {"WhoTo", 163, 52},
                     {"WhoFrom", 219, 53},
                     {"Private", 275, 36},
                     {"Subject", 323, 180},
                     {"CC", 507, 213}},
                    true, false);
        l.detail.field(1, 1, 76, dateText(M::Date))
            .field(82, 1, 76, fieldText(M::Time))
            .field(163, 1, 52, fieldText(M::WhoTo))
            .field(219, 1, 53, fieldText(M::WhoFrom))
            .field(275, 1, 36, fieldText(M::Private))
            .field(323, 1, 180, fieldText(M::Subject))
            .field(507, 1, 213, fieldText(M::CC));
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
        InstallFilter(t, q.filter);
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
        InstallFilter(t, q.filter);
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
                   const std::function<bool(int records)> &progress, QString *error)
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
    l.orientation = QPageLayout::Portrait;
    const qreal width = 720;
    BandItem heading;
    heading.width = width;
    heading.height = 24;
    heading.pointSize = 14;
    heading.bold = true;
    heading.align = Qt::AlignHCenter;
    heading.text = [title](const BandContext &) { return title; };
    l.title.items.push_back(heading);
    l.title.height = 34;
    l.detail.field(5, 0, width - 10, [field](const BandContext &c) { return c.record->asString(field); });
    l.detail.height = 18;
    addFooter(l, width, printedAt.isValid() ? printedAt : QDateTime::currentDateTime(), &userId, true);
}

ListReport::~ListReport() = default;

int ListReport::paint(QPagedPaintDevice &device, const std::function<bool(int records)> &progress)
{
    ReportWriter writer(*m_layout, *m_source);
    return writer.paint(device, progress);
}

} // namespace dv
