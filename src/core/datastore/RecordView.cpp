/*
 * Typed reads over a record's value(). Each accessor maps a null variant to the empty form of its
 * type: empty text, 0, false, or an invalid date or time. isNull also counts empty text as empty.
 */
#include "core/datastore/RecordView.h"

namespace dv {

bool RecordView::isNull(const QString &name) const
{
    const QVariant v = value(name);
    return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

QString RecordView::asString(const QString &name) const
{
    const QVariant v = value(name);
    if (v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::Bool:
        // Booleans read as the words True and False, not as QVariant's lower-case true and false.
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QTime:
        // Times read without seconds or a leading zero: 9:05:30 reads as 9:05.
        return v.toTime().toString(QStringLiteral("H:mm"));
    default:
        return v.toString();
    }
}

int RecordView::asInteger(const QString &name) const
{
    const QVariant v = value(name);
    return v.isNull() ? 0 : v.toInt();
}

bool RecordView::asBoolean(const QString &name) const
{
    const QVariant v = value(name);
    return !v.isNull() && v.toBool();
}

QDate RecordView::asDate(const QString &name) const
{
    const QVariant v = value(name);
    return v.isNull() ? QDate() : v.toDate();
}

QTime RecordView::asTime(const QString &name) const
{
    const QVariant v = value(name);
    return v.isNull() ? QTime() : v.toTime();
}

MapRecord::MapRecord(std::initializer_list<std::pair<QString, QVariant>> values)
{
    // Names that differ only in letter case share one key through set, so the later pair wins.
    for (const auto &[k, v] : values)
        set(k, v);
}

} // namespace dv
