#include "gui/common/Contrast.h"

#include <algorithm>
#include <cmath>

namespace dv {

namespace {
double channel(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
} // namespace

double relativeLuminance(const QColor &colour)
{
    const QColor c = colour.toRgb();
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor withContrast(const QColor &colour, const QColor &against, double ratio)
{
    const QColor target = relativeLuminance(against) > 0.18 ? QColor(Qt::black) : QColor(Qt::white);
    QColor c = colour.toRgb();
    // Step towards black (or white) until the ratio is reached; at the end
    // of the way the colour is black or white, the best there is.
    for (int step = 1; step <= 20 && contrastRatio(c, against) < ratio; ++step) {
        const double t = step / 20.0;
        const QColor from = colour.toRgb();
        c = QColor::fromRgbF(float(from.redF() + (target.redF() - from.redF()) * t),
                             float(from.greenF() + (target.greenF() - from.greenF()) * t),
                             float(from.blueF() + (target.blueF() - from.blueF()) * t));
    }
    return c;
}

} // namespace dv
