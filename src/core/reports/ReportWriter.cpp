#include "core/reports/ReportWriter.h"

#include "core/datastore/RecordView.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace dv {

QPageLayout ReportLayout::pageLayout() const
{
    QPageLayout page(pageSize, orientation, QMarginsF(), marginUnits);
    if (!page.setMargins(margins))
        page.setMargins(page.maximumMargins());
    return page;
}

void ReportLayout::setPageLayout(const QPageLayout &page)
{
    orientation = page.orientation();
    pageSize = page.pageSize();
    margins = page.margins();
    marginUnits = page.units();
}

qreal ReportLayout::layoutWidth() const
{
    // Letter inside half-inch margins: 7.5 by 10 inches.
    if (width > 0)
        return width;
    return orientation == QPageLayout::Landscape ? 960 : 720;
}

qreal printedTextWidth(const ReportLayout &layout, const QString &text, bool bold, qreal pointSize)
{
    return widestPrintedText(layout, QStringList{text}, bold, pointSize);
}

qreal widestPrintedText(const ReportLayout &layout, const QStringList &texts, bool bold, qreal pointSize)
{
    // Measured at a printer's resolution, where the widths are the font's
    // own (a screen's hinting rounds them).
    constexpr int dpi = 1200;
    QImage probe(1, 1, QImage::Format_Mono);
    probe.setDotsPerMeterX(qRound(dpi / 0.0254));
    probe.setDotsPerMeterY(qRound(dpi / 0.0254));
    QFont f(layout.fontFamily);
    f.setPointSizeF(pointSize > 0 ? pointSize : layout.pointSize);
    f.setBold(bold);
    const QFontMetricsF metrics(f, &probe);
    qreal widest = 0;
    for (const QString &text : texts)
        widest = std::max(widest, metrics.horizontalAdvance(text));
    return widest * 96.0 / dpi;
}

namespace {

void fitBand(const ReportLayout &layout, Band &band)
{
    constexpr qreal gap = 4;
    const qreal right = layout.layoutWidth();
    // The items of each line (same top), left to right.
    std::vector<BandItem *> items;
    for (BandItem &item : band.items)
        if (item.kind == BandItem::Kind::Text)
            items.push_back(&item);
    std::stable_sort(items.begin(), items.end(),
                     [](const BandItem *a, const BandItem *b) { return a->y != b->y ? a->y < b->y : a->x < b->x; });
    const auto need = [&layout](const BandItem &item) {
        return item.sizedFor.isEmpty()
                   ? 0
                   : std::ceil(printedTextWidth(layout, item.sizedFor.section(QLatin1Char('\n'), 0, 0), item.bold,
                                                item.pointSize));
    };
    for (size_t i = 0; i < items.size(); ++i) {
        BandItem &item = *items[i];
        const qreal wanted = need(item);
        if (wanted <= item.width)
            continue;
        if (item.align & Qt::AlignHCenter)
            item.x = std::max<qreal>(0, item.x - (wanted - item.width) / 2);
        item.width = wanted;
        // The rest of the line moves right as far as this one now reaches.
        qreal reach = item.x + item.width + gap;
        for (size_t j = i + 1; j < items.size() && items[j]->y == item.y; ++j) {
            BandItem &next = *items[j];
            if (next.x >= reach)
                break;
            const qreal end = next.x + next.width;
            next.x = reach;
            // The last of the line keeps its right edge where it can.
            const bool last = j + 1 == items.size() || items[j + 1]->y != item.y;
            if (last)
                next.width = std::min(end, std::max(end, right)) - next.x;
            next.width = std::max(next.width, need(next));
            reach = next.x + next.width + gap;
        }
    }
}

} // namespace

void fitTexts(ReportLayout &layout)
{
    for (Band *band : {&layout.title, &layout.columnHeader, &layout.detail, &layout.footer})
        fitBand(layout, *band);
    for (Band &child : layout.children)
        fitBand(layout, child);
    if (layout.summary)
        fitBand(layout, *layout.summary);
}

namespace {
std::vector<const QPagedPaintDevice *> &keptDevices()
{
    static std::vector<const QPagedPaintDevice *> devices;
    return devices;
}
} // namespace

KeepDevicePage::KeepDevicePage(const QPagedPaintDevice *device) : m_device(device) { keptDevices().push_back(device); }

KeepDevicePage::~KeepDevicePage() { std::erase(keptDevices(), m_device); }

bool KeepDevicePage::kept(const QPagedPaintDevice *device)
{
    return std::find(keptDevices().begin(), keptDevices().end(), device) != keptDevices().end();
}

namespace {

// Paints bands in device pixels; band positions are converted from 1/96 inch.
class BandPainter {
public:
    BandPainter(QPainter &painter, QPaintDevice &device, const ReportLayout &layout, qreal pageWidth)
        : m_painter(painter), m_device(device), m_layout(layout), m_scale(device.logicalDpiY() / 96.0),
          m_pageWidth(pageWidth)
    {}

    qreal px(qreal units) const { return units * m_scale; }

    qreal height(const Band &band, const BandContext &ctx) const { return measure(band, ctx, nullptr); }

    // Paints the band with its top at y (device pixels), clipped at maxBottom;
    // returns its height.
    qreal paint(const Band &band, const BandContext &ctx, qreal y, qreal maxBottom) const
    {
        const qreal h = measure(band, ctx, nullptr);
        // Clipping costs the PDF output a graphics state each time: only a
        // band cut by the page's foot needs it.
        const bool cut = y + h > maxBottom;
        if (cut) {
            m_painter.save();
            m_painter.setClipRect(QRectF(0, y, m_pageWidth, maxBottom - y));
        }
        qreal top = y;
        measure(band, ctx, &top);
        if (cut)
            m_painter.restore();
        return h;
    }

private:
    // The fonts and their metrics, made once per size and weight.
    struct FontEntry {
        QFont font;
        QFontMetricsF metrics;
    };
    const FontEntry &font(const BandItem &item) const
    {
        const qreal size = item.pointSize > 0 ? item.pointSize : m_layout.pointSize;
        for (const auto &[key, entry] : m_fonts)
            if (key.first == size && key.second == item.bold)
                return *entry;
        QFont f(m_layout.fontFamily);
        f.setPointSizeF(size);
        f.setBold(item.bold);
        m_fonts.emplace_back(std::pair(size, item.bold),
                             std::make_unique<FontEntry>(FontEntry{f, QFontMetricsF(f, &m_device)}));
        return *m_fonts.back().second;
    }

    // The band's height; paints it as well when top is given.
    qreal measure(const Band &band, const BandContext &ctx, const qreal *top) const
    {
        const qreal lines = m_layout.lineScale > 0 ? m_layout.lineScale : 1;
        qreal bottom = px(band.height * lines);
        // How far the growing items above have moved the items below them.
        std::vector<std::pair<qreal, qreal>> pushed; // (y in units, growth in pixels)
        for (const BandItem &item : band.items) {
            qreal shift = 0;
            for (const auto &[y, growth] : pushed)
                if (item.y > y)
                    shift += growth;
            const QRectF box(px(item.x), px(item.y * lines) + shift, px(item.width), px(item.height * lines));
            qreal itemHeight = box.height();
            switch (item.kind) {
            case BandItem::Kind::Rule:
                if (top) {
                    QPen pen(Qt::black);
                    pen.setWidthF(std::max<qreal>(1, px(1)));
                    m_painter.setPen(pen);
                    const qreal ly = *top + box.top();
                    m_painter.drawLine(QPointF(box.left(), ly), QPointF(box.right(), ly));
                }
                break;
            case BandItem::Kind::Frame:
                if (top) {
                    QPen pen(Qt::black);
                    pen.setWidthF(std::max<qreal>(1, px(1)));
                    m_painter.setPen(pen);
                    m_painter.setBrush(Qt::NoBrush);
                    m_painter.drawRect(box.translated(0, *top));
                }
                break;
            case BandItem::Kind::Picture:
                if (top && item.draw) {
                    m_painter.save();
                    item.draw(m_painter, box.translated(0, *top));
                    m_painter.restore();
                }
                break;
            case BandItem::Kind::Text:
                itemHeight = plainText(item, ctx, box, top);
                break;
            case BandItem::Kind::RichText:
                itemHeight = richText(item, ctx, box, top);
                break;
            }
            bottom = std::max(bottom, box.top() + itemHeight);
            if (item.pushesDown && itemHeight > box.height()) {
                pushed.emplace_back(item.y, itemHeight - box.height());
                bottom += itemHeight - box.height();
            }
        }
        return bottom;
    }

    qreal plainText(const BandItem &item, const BandContext &ctx, const QRectF &box, const qreal *top) const
    {
        const FontEntry &f = font(item);
        const QFontMetricsF &fm = f.metrics;
        // A box of several lines wraps its text (and cuts it at its foot).
        const bool wraps = item.grows || box.height() > 1.6 * fm.lineSpacing();
        // Only a growing box needs its text to know its height.
        if (!top && !item.grows)
            return box.height();
        const QString text = item.text ? item.text(ctx) : QString();
        const int flags = int(item.align | Qt::AlignTop) | (wraps ? Qt::TextWordWrap : 0);
        qreal h = box.height();
        QString shown = text;
        if (item.grows) {
            h = std::max(h, fm.boundingRect(QRectF(0, 0, box.width(), 1e6), flags, text).height());
        } else if (!wraps) {
            // One line: the first line of the text, cut short with an ellipsis.
            shown = text.section(QLatin1Char('\n'), 0, 0);
            // Cut short with a little room before the next column.
            if (fm.horizontalAdvance(shown) > box.width())
                shown = fm.elidedText(shown, Qt::ElideRight, box.width() - px(3));
        }
        if (top && !shown.isEmpty()) {
            const QRectF r(box.left(), *top + box.top(), box.width(), h);
            m_painter.setFont(f.font);
            m_painter.setPen(Qt::black);
            // An elided line fits its box; wrapped text is cut at the box's foot.
            const bool clip = wraps || fm.height() > h;
            if (clip) {
                m_painter.save();
                m_painter.setClipRect(r, Qt::IntersectClip);
            }
            m_painter.drawText(r, flags, shown);
            if (clip)
                m_painter.restore();
        }
        return h;
    }

    qreal richText(const BandItem &item, const BandContext &ctx, const QRectF &box, const qreal *top) const
    {
        const QString text = item.text ? item.text(ctx) : QString();
        if (text.trimmed().isEmpty())
            return box.height();
        QTextDocument doc;
        doc.documentLayout()->setPaintDevice(&m_device);
        doc.setDefaultFont(font(item).font);
        doc.setDocumentMargin(0);
        if (Qt::mightBeRichText(text))
            doc.setHtml(text);
        else
            doc.setPlainText(text);
        doc.setTextWidth(box.width());
        const qreal h = std::max(box.height(), doc.size().height());
        if (top) {
            m_painter.save();
            m_painter.translate(box.left(), *top + box.top());
            doc.drawContents(&m_painter, QRectF(0, 0, box.width(), h));
            m_painter.restore();
        }
        return h;
    }

    QPainter &m_painter;
    QPaintDevice &m_device;
    const ReportLayout &m_layout;
    qreal m_scale;
    qreal m_pageWidth;
    mutable std::vector<std::pair<std::pair<qreal, bool>, std::unique_ptr<FontEntry>>> m_fonts;
};

} // namespace

ReportWriter::ReportWriter(const ReportLayout &layout, RecordCursor &records) : m_layout(layout), m_records(records) {}

int ReportWriter::paint(QPagedPaintDevice &device, const std::function<bool(int records)> &progress)
{
    m_count = 0;
    if (!m_records.first())
        return 0;
    const bool keep = KeepDevicePage::kept(&device);
    const QPageLayout pageLayout = keep ? device.pageLayout() : m_layout.pageLayout();
    if (!keep && !device.setPageLayout(pageLayout))
        throw ReportError{QStringLiteral("The page layout cannot be set on this device")};
    QPainter painter;
    if (!painter.begin(&device))
        throw ReportError{QStringLiteral("Cannot paint on the output device")};

    // A printable width narrower than the layout's (A4, wider margins, a
    // landscape report on portrait paper) shows it all, smaller.
    const QRect area = pageLayout.paintRectPixels(device.logicalDpiY());
    const qreal layoutPixels = m_layout.layoutWidth() * device.logicalDpiY() / 96.0;
    const qreal scale = area.width() < layoutPixels ? area.width() / layoutPixels : 1.0;
    painter.scale(scale, scale);
    BandPainter bands(painter, device, m_layout, area.width() / scale);
    const qreal pageHeight = area.height() / scale;
    BandContext ctx;
    const qreal footerHeight = bands.height(m_layout.footer, ctx);
    const qreal bodyBottom = pageHeight - footerHeight;

    qreal y = 0;
    qreal bodyTop = 0;
    auto endPage = [&] {
        BandContext footer = ctx;
        footer.record = nullptr;
        bands.paint(m_layout.footer, footer, bodyBottom, pageHeight);
    };
    auto startPage = [&] {
        if (ctx.page > 0) {
            endPage();
            // A printer that cannot start a page has failed the print: never
            // reported as printed.
            if (!device.newPage())
                throw ReportError{QStringLiteral("The next page cannot be started on the output device")};
        }
        ++ctx.page;
        BandContext header = ctx;
        header.record = nullptr;
        y = 0;
        if (ctx.page == 1)
            y += bands.paint(m_layout.title, header, y, bodyBottom);
        y += bands.paint(m_layout.columnHeader, header, y, bodyBottom);
        bodyTop = y;
    };
    // A band that does not fit goes to the next page; one taller than a whole
    // page is cut at the page's foot.
    auto place = [&](const Band &band) {
        const qreal h = bands.height(band, ctx);
        if (y + h > bodyBottom && y > bodyTop)
            startPage();
        y += bands.paint(band, ctx, y, bodyBottom);
    };

    startPage();
    do {
        const RecordView &record = m_records.record();
        ctx.record = &record;
        if (m_layout.prepare)
            m_layout.prepare(record);
        place(m_layout.detail);
        for (const Band &child : m_layout.children) {
            if (!child.condition || child.condition(record))
                place(child);
        }
        ++m_count;
        ctx.count = m_count;
        if (progress && !progress(m_count)) {
            painter.end(); // cancelled: whatever the device made of it is dropped
            return -1;
        }
    } while (m_records.next());
    ctx.record = nullptr;
    if (m_layout.summary)
        place(*m_layout.summary);
    endPage();
    // Ending the painter sends the last page (to the printer, or the file):
    // when that fails, the report was not printed.
    if (!painter.end())
        throw ReportError{QStringLiteral("The report could not be finished on the output device")};
    return ctx.page;
}

} // namespace dv
