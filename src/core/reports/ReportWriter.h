#pragma once

#include <QPageLayout>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace dv {

class RecordView;

// A small banded report writer. A report is a record cursor, a page (US
// Letter, half-inch margins, portrait or landscape) and bands: a title band
// on the first page, a column header on every page, a detail band per record
// followed by its child bands (each with its own condition), a summary band
// after the last record and a footer at the bottom of every page. Positions
// and sizes are in 1/96 inch from the band's top left; records are pulled from
// the cursor while the pages are painted, so a large table is never held whole.

// What a band item's text is computed from.
struct BandContext {
    const RecordView *record = nullptr; // nullptr in title, header and footer bands
    int page = 0;                       // 1-based
    int count = 0;                      // detail records printed so far
};

struct BandItem {
    enum class Kind { Text, RichText, Rule };
    Kind kind = Kind::Text;
    qreal x = 0, y = 0, width = 0, height = 16;
    std::function<QString(const BandContext &)> text;
    Qt::Alignment align = Qt::AlignLeft;
    bool bold = false;
    qreal pointSize = 0; // 0: the report's size
    // Plain text that is too long is elided to its box; a growing item wraps
    // instead and makes its band as tall as it needs. Rich text always grows.
    bool grows = false;
};

struct Band {
    qreal height = 0;
    std::vector<BandItem> items;
    std::function<bool(const RecordView &)> condition; // child bands: printed when it holds (empty: always)

    Band &text(qreal x, qreal y, qreal width, const QString &text, Qt::Alignment align = Qt::AlignLeft,
               bool bold = false);
    Band &field(qreal x, qreal y, qreal width, std::function<QString(const BandContext &)> text,
                Qt::Alignment align = Qt::AlignLeft, bool bold = false);
    Band &wrapped(qreal x, qreal y, qreal width, qreal minHeight, std::function<QString(const BandContext &)> text);
    Band &richText(qreal x, qreal y, qreal width, std::function<QString(const BandContext &)> html);
    Band &rule(qreal x, qreal y, qreal width);
    // Every item added so far in bold.
    Band &allBold();
};

// The records of a report, in print order.
class RecordCursor {
public:
    virtual ~RecordCursor() = default;
    virtual bool first() = 0; // false when there is no record
    virtual bool next() = 0;  // false past the last record
    virtual const RecordView &record() const = 0;
};

struct ReportLayout {
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QString fontFamily = QStringLiteral("Arial");
    qreal pointSize = 10;
    Band title;
    Band columnHeader;
    Band detail;
    std::vector<Band> children;
    std::optional<Band> summary;
    Band footer;

    // Letter, 0.5 inch margins, this orientation.
    QPageLayout pageLayout() const;
};

class ReportWriter {
public:
    ReportWriter(const ReportLayout &layout, RecordCursor &records);

    // Sets the device's page layout and paints every page. Returns the number
    // of pages (0 when there is no record: nothing is painted) or -1 when the
    // progress callback, called after each record with the number printed so
    // far, returned false. Throws ReportError when the device cannot be painted
    // on, cannot start a page or cannot finish the report.
    int paint(QPagedPaintDevice &device, const std::function<bool(int records)> &progress = {});
    int recordsPrinted() const { return m_count; }

private:
    const ReportLayout &m_layout;
    RecordCursor &m_records;
    int m_count = 0;
};

struct ReportError {
    QString message;
};

} // namespace dv
