#include "core/common/DateFormats.h"

#include <QLocale>

namespace dv {

namespace {
QString &overrideFormat()
{
    static QString format;
    return format;
}
} // namespace

QString ShortDateFormat()
{
    const QString &f = overrideFormat();
    return f.isEmpty() ? QLocale().dateFormat(QLocale::ShortFormat) : f;
}

void SetShortDateFormat(const QString &format) { overrideFormat() = format; }

QString ShortDateText(const QDate &date)
{
    return date.isValid() ? QLocale().toString(date, ShortDateFormat()) : QString();
}

} // namespace dv
