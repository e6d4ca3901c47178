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

QString shortDateFormat()
{
    const QString &f = overrideFormat();
    return f.isEmpty() ? QLocale().dateFormat(QLocale::ShortFormat) : f;
}

void setShortDateFormat(const QString &format) { overrideFormat() = format; }

QString shortDateText(const QDate &date)
{
    return date.isValid() ? QLocale().toString(date, shortDateFormat()) : QString();
}

} // namespace dv
