#pragma once

#include "core/planning/Statistics.h"

#include <QDateTime>
#include <functional>

class QPagedPaintDevice;
class QPainter;
class QRectF;

namespace dv {

// The printout of a statistics page: the title centred at the top, the range,
// the table with single borders (the people as rows, the periods as columns),
// the key, then a picture of the same counts (the chart) when one is given;
// portrait, the time at the foot on the left and the date on the right, no
// page numbers.
class StatisticsReport {
public:
    using Picture = std::function<void(QPainter &painter, const QRectF &box)>;
    // The picture is drawn in a box the full width of the page and
    // pictureHeight (1/96 inch) high below the table. printedAt null: now.
    StatisticsReport(Statistics::Period period, const Statistics::Counts &counts, Picture picture = {},
                     qreal pictureHeight = 0, const QDateTime &printedAt = QDateTime());
    ~StatisticsReport();
    StatisticsReport(const StatisticsReport &) = delete;
    StatisticsReport &operator=(const StatisticsReport &) = delete;

    // Pages painted; 0 when the page has no person (nothing painted).
    // Throws ReportError as ReportWriter::paint does.
    int paint(QPagedPaintDevice &device, const std::function<bool(int records)> &progress = {});

private:
    struct Data;
    std::unique_ptr<Data> d;
};

} // namespace dv
