#include "core/repeat/RepeatSettings.h"

#include <QRegularExpression>

#include <algorithm>

namespace dv {

EveryRange everyRange(RepeatPattern pattern)
{
    switch (pattern) {
    case RepeatPattern::WeekOfMonth:
    case RepeatPattern::DaysOfMonth:
        return {1, 12};
    case RepeatPattern::Weekly:
        return {1, 52};
    case RepeatPattern::Daily:
        return {1, 364};
    case RepeatPattern::Annually:
        break;
    }
    return {1, 1};
}

int clampEvery(RepeatPattern pattern, int every)
{
    const EveryRange r = everyRange(pattern);
    return std::clamp(every, r.min, r.max);
}

int everyFromText(RepeatPattern pattern, const QString &text)
{
    const EveryRange r = everyRange(pattern);
    const QString t = text.trimmed();
    bool ok = false;
    const qlonglong value = t.toLongLong(&ok);
    if (ok)
        return int(std::clamp<qlonglong>(value, r.min, r.max));
    // A row of digits too long for any integer is still a number outside the
    // range, not unreadable text.
    static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]+$"));
    if (digits.match(t).hasMatch())
        return t.startsWith(QLatin1Char('-')) ? r.min : r.max;
    return r.min;
}

} // namespace dv
