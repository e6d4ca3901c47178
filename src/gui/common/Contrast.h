#pragma once

#include <QColor>

namespace dv {

// Contrast of colours as screen readers of text measure it: the relative
// luminance of sRGB colours, and the ratio (L1 + 0.05) / (L2 + 0.05) of the
// lighter to the darker, from 1 (the same) to 21 (black on white).
double relativeLuminance(const QColor &colour);
double contrastRatio(const QColor &a, const QColor &b);

// colour, darkened (or lightened, against a dark colour) just enough to
// stand out from against by at least ratio.
QColor withContrast(const QColor &colour, const QColor &against, double ratio);

} // namespace dv
