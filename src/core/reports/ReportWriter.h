#pragma once

#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace dv {

class RecordView;

// A small banded report writer. A report is a record cursor, a page (paper,
// margins, portrait or landscape; US Letter with half-inch margins unless
// chosen otherwise) and bands: a title band
// on the first page, a column header on every page, a detail band per record
// followed by its child bands (each with its own condition), a summary band
// after the last record and a footer at the bottom of every page. Positions
// and sizes are in 1/96 inch from the band's top left, on a band as wide as the
// layout's width; a page whose printable width is narrower shows the whole
// layout scaled down to it. Records are pulled from the cursor while the pages
// are painted, so a large table is never held whole.

// What a band item's text is computed from.
struct BandContext {
    const RecordView *record = nullptr; // nullptr in title, header and footer bands
    int page = 0;                       // 1-based
    int count = 0;                      // detail records printed so far
};

struct BandItem {
    // Frame: a single border around the item's box. Picture: the box painted
    // by draw (a chart, a drawing), on the painter in device pixels.
    enum class Kind { Text, RichText, Rule, Frame, Picture };
    Kind kind = Kind::Text;
    qreal x = 0, y = 0, width = 0, height = 16;
    std::function<QString(const BandContext &)> text;
    Qt::Alignment align = Qt::AlignLeft;
    bool bold = false;
    qreal pointSize = 0; // 0: the report's size
    // Plain text that is too long is elided to its box; a growing item wraps
    // instead and makes its band as tall as it needs. Rich text always grows.
    bool grows = false;
    // A growing item that moves the items below it (placed lower in the
    // band, added after it) down by as much as it grew.
    bool pushesDown = false;
    // A text the item must hold whole (a label's own text): the
    // layout is fitted to it in the font used (fitTexts).
    QString sizedFor;
    std::function<void(QPainter &, const QRectF &)> draw;
};

struct Band {
    qreal height = 0;
    std::vector<BandItem> items = {};
    std::function<bool(const RecordView &)> condition = {}; // child bands: printed when it holds (empty: always)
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
    QPageSize pageSize{QPageSize::Letter};
    QMarginsF margins{0.5, 0.5, 0.5, 0.5};
    QPageLayout::Unit marginUnits = QPageLayout::Inch;
    // The width the bands are laid out on, in 1/96 inch (0: the printable
    // width of Letter in this orientation with half-inch margins).
    qreal width = 0;
    QString fontFamily = QStringLiteral("Arial");
    qreal pointSize = 10;
    // Vertical positions and heights are multiplied by this (a larger font
    // than the layout was drawn for needs taller lines).
    qreal lineScale = 1;
    Band title;
    Band columnHeader;
    Band detail;
    std::vector<Band> children;
    std::optional<Band> summary;
    Band footer;
    // Called with each record before its bands are laid out: what they print
    // from elsewhere (another table) is looked up here, so that their
    // conditions and values only read.
    std::function<void(const RecordView &)> prepare;

    // The paper, margins and orientation above.
    QPageLayout pageLayout() const;
    void setPageLayout(const QPageLayout &page);
    qreal layoutWidth() const;
};

// The width of a text as the writer prints it with this layout's font (in
// 1/96 inch, at the layout's scale), for columns that must hold it whole.
qreal printedTextWidth(const ReportLayout &layout, const QString &text, bool bold = false, qreal pointSize = 0);
// Widens every item too narrow for its sizedFor text in the layout's font;
// the items after it on the same line move right (the last one of the line
// gives up the room, down to its own text's width). Done once, after the
// bands are built.
void fitTexts(ReportLayout &layout);

// The widest of these texts, measured so.
qreal widestPrintedText(const ReportLayout &layout, const QStringList &texts, bool bold = false, qreal pointSize = 0);

class ReportWriter {
public:
    ReportWriter(const ReportLayout &layout, RecordCursor &records);

    // Sets the device's page layout (unless the device keeps its own, see
    // KeepDevicePage) and paints every page. Returns the number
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

// While it lives, reports painted on this device keep the page the device
// has (a print preview whose page set-up the user changed) instead of
// taking their own.
class KeepDevicePage {
public:
    explicit KeepDevicePage(const QPagedPaintDevice *device);
    ~KeepDevicePage();
    KeepDevicePage(const KeepDevicePage &) = delete;
    KeepDevicePage &operator=(const KeepDevicePage &) = delete;
    static bool kept(const QPagedPaintDevice *device);

private:
    const QPagedPaintDevice *m_device;
};

} // namespace dv
