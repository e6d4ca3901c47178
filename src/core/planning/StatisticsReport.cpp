/*
 * Lays out a printable statistics page as report bands and paints it through ReportWriter. The
 * constructor copies the Counts into Data and builds the title, column header, detail, summary and
 * footer bands. Detail items are lambdas that read that copy through a pointer, so they stay valid
 * while Data lives. paint() drives the layout with a RowCursor that yields one record per person,
 * carrying only the row number. The detail lambdas use that number to fetch the person's name and
 * cells.
 */
#include "core/planning/StatisticsReport.h"

#include "core/datastore/RecordView.h"
#include "core/reports/ReportWriter.h"
#include "core/settings/DisplayFormats.h"

#include <QLocale>

namespace dv {

namespace {

// The one field name shared by RowCursor, which writes it, and the detail lambdas, which read it.
const QString kRow = QStringLiteral("row");

// The people of a page, one record each, carrying the row's number.
class RowCursor : public RecordCursor {
public:
    explicit RowCursor(int rows) : m_rows(rows) {}
    bool first() override { return go(0); }
    bool next() override { return go(m_at + 1); }
    const RecordView &record() const override { return m_record; }

private:
    // The single record is overwritten in place for each row; past the last row, or on the first
    // row of zero people, it returns false, so no detail bands are printed.
    bool go(int at)
    {
        m_at = at;
        if (at >= m_rows)
            return false;
        m_record.set(kRow, at);
        return true;
    }
    int m_rows;
    int m_at = 0;
    MapRecord m_record;
};

// Vertical centring is always added to whatever horizontal alignment the caller passes.
BandItem textItem(qreal x, qreal y, qreal width, qreal height, std::function<QString(const BandContext &)> text,
                  Qt::Alignment align = Qt::AlignHCenter)
{
    BandItem item;
    item.x = x;
    item.y = y;
    item.width = width;
    item.height = height;
    item.text = std::move(text);
    item.align = align | Qt::AlignVCenter;
    return item;
}

BandItem frame(qreal x, qreal y, qreal width, qreal height)
{
    BandItem item;
    item.kind = BandItem::Kind::Frame;
    item.x = x;
    item.y = y;
    item.width = width;
    item.height = height;
    return item;
}

} // namespace

struct StatisticsReport::Data {
    Statistics::Counts counts;
    ReportLayout layout;
};

StatisticsReport::StatisticsReport(Statistics::Period period, const Statistics::Counts &counts, Picture picture,
                                   qreal pictureHeight, const QDateTime &printedAt)
    : d(std::make_unique<Data>())
{
    d->counts = counts;
    // Points into the copy held by Data rather than at the caller's Counts, so the lambdas keep
    // working after the caller's object is gone.
    const Statistics::Counts *c = &d->counts;
    ReportLayout &l = d->layout;
    l.orientation = QPageLayout::Portrait;
    const qreal width = l.layoutWidth();
    const int columns = int(c->columns.starts.size());

    // The person column as wide as its widest name, the periods sharing the rest.
    QStringList names = c->people;
    names << QStringLiteral("User");
    // The widest text plus 12 points of margin, kept within 60..200: names 150 wide give 162,
    // names 300 wide give 200.
    const qreal userWidth = std::clamp<qreal>(widestPrintedText(l, names, true) + 12, 60, 200);
    // With no columns the cell width is 0 instead of a division by zero.
    const qreal cellWidth = columns > 0 ? (width - userWidth) / columns : 0;
    const qreal tableWidth = userWidth + cellWidth * columns;
    auto cellX = [=](int column) { return userWidth + cellWidth * column; };

    const QString title = Statistics::printTitle(period);
    const QString range = Statistics::rangeText(c->columns);
    BandItem titleItem = textItem(0, 0, width, 26, [title](const BandContext &) { return title; });
    titleItem.bold = true;
    titleItem.pointSize = 14;
    l.title.items.push_back(titleItem);
    l.title.items.push_back(textItem(0, 30, width, 18, [range](const BandContext &) { return range; }));
    l.title.height = 58;

    const qreal rowHeight = 20;
    l.columnHeader.height = rowHeight;
    l.columnHeader.items.push_back(frame(0, 0, userWidth, rowHeight));
    BandItem user = textItem(
        4, 0, userWidth - 8, rowHeight, [](const BandContext &) { return QStringLiteral("User"); }, Qt::AlignLeft);
    user.bold = true;
    l.columnHeader.items.push_back(user);
    for (int i = 0; i < columns; ++i) {
        const QString heading = Statistics::columnHeading(period, c->columns, i);
        l.columnHeader.items.push_back(frame(cellX(i), 0, cellWidth, rowHeight));
        BandItem h =
            textItem(cellX(i) + 2, 0, cellWidth - 4, rowHeight, [heading](const BandContext &) { return heading; });
        h.bold = true;
        l.columnHeader.items.push_back(h);
    }

    // Without a record the row is -1; value(-1) then yields an empty name and an empty cell, which
    // prints as "-".
    auto rowOf = [](const BandContext &ctx) { return ctx.record ? ctx.record->asInteger(kRow) : -1; };
    l.detail.height = rowHeight;
    l.detail.items.push_back(frame(0, 0, userWidth, rowHeight));
    l.detail.items.push_back(textItem(
        4, 0, userWidth - 8, rowHeight, [c, rowOf](const BandContext &ctx) { return c->people.value(rowOf(ctx)); },
        Qt::AlignLeft));
    for (int i = 0; i < columns; ++i) {
        l.detail.items.push_back(frame(cellX(i), 0, cellWidth, rowHeight));
        l.detail.items.push_back(
            textItem(cellX(i) + 2, 0, cellWidth - 4, rowHeight, [c, rowOf, i](const BandContext &ctx) {
                return Statistics::cellText(c->cells.value(rowOf(ctx)).value(i));
            }));
    }

    Band summary;
    summary.items.push_back(textItem(
        0, 8, tableWidth, 16, [](const BandContext &) { return QStringLiteral("Key: Not Done / Done / Duration"); },
        Qt::AlignLeft));
    summary.items.push_back(textItem(
        0, 24, tableWidth, 16,
        [](const BandContext &) { return QStringLiteral("-/5/2:30 = 0 not done, 5 done, 2 hr 30 min duration"); },
        Qt::AlignLeft));
    summary.height = 44;
    // The picture goes below the two key lines at y 52, and the summary grows to hold it.
    if (picture && pictureHeight > 0) {
        BandItem p;
        p.kind = BandItem::Kind::Picture;
        p.x = 0;
        p.y = 52;
        p.width = width;
        p.height = pictureHeight;
        p.draw = std::move(picture);
        summary.items.push_back(p);
        summary.height = 52 + pictureHeight;
    }
    l.summary = summary;

    // An invalid printedAt falls back to the current date and time for the footer.
    const QDateTime at = printedAt.isValid() ? printedAt : QDateTime::currentDateTime();
    const QString time = DisplayFormats::timeText(at.time());
    const QString date = DisplayFormats::dateText(at.date());
    l.footer.height = 20;
    l.footer.items.push_back(textItem(
        0, 2, width / 2, 16, [time](const BandContext &) { return time; }, Qt::AlignLeft));
    l.footer.items.push_back(textItem(
        width / 2, 2, width / 2, 16, [date](const BandContext &) { return date; }, Qt::AlignRight));
}

StatisticsReport::~StatisticsReport() = default;

int StatisticsReport::paint(QPagedPaintDevice &device, const std::function<bool(int records)> &progress)
{
    // The cursor's row count is fixed here from the people of the copied counts; the writer's
    // result is returned unchanged.
    RowCursor rows(int(d->counts.people.size()));
    ReportWriter writer(d->layout, rows);
    return writer.paint(device, progress);
}

} // namespace dv
