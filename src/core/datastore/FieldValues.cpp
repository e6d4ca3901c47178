/*
 * Converts values given for a field into the form its FieldType stores, and compares and keys
 * stored values. normalize turns null input and empty text into a null QVariant and dispatches on
 * the field type to one converter. A converter throws an EngineError through unfit when a value
 * cannot be read. FieldLookup is a case-insensitive name-to-index table, built once per TableDef
 * with linear probing.
 */
#include "core/datastore/FieldValues.h"

#include "core/datastore/DayCount.h"
#include "core/datastore/EngineError.h"

#include <QDateTime>
#include <cmath>

namespace dv {

namespace FieldValues {

namespace {

[[noreturn]] void unfit(const FieldDef &field, const QVariant &value)
{
    throw EngineError(EngineErrorCode::Other,
                      QStringLiteral("'%1' is not a valid value for field %2.").arg(value.toString(), field.name));
}

bool isNumber(const QVariant &v)
{
    return isWholeNumber(v) || v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

QVariant toText(const FieldDef &field, const QVariant &value)
{
    QString s;
    switch (value.typeId()) {
    case QMetaType::Bool:
        s = value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        break;
    case QMetaType::QTime:
        // Times become text without seconds, as "H:mm".
        s = value.toTime().toString(QStringLiteral("H:mm"));
        break;
    default:
        s = value.toString();
    }
    // A size of 0 or less sets no length limit; memo text is never cut.
    if (field.type == FieldType::Text && field.size > 0 && s.size() > field.size)
        s.truncate(field.size);
    return s.isEmpty() ? QVariant() : QVariant(s);
}

QVariant toInteger(const FieldDef &field, const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? 1 : 0;
    if (isNumber(value)) {
        const double d = value.toDouble();
        if (!std::isfinite(d) || d > 2147483647.0 || d < -2147483648.0)
            unfit(field, value);
        // The range test runs before rounding: 2.5 becomes 3, -2.5 becomes -3, and 2147483647.6 is
        // refused.
        return int(std::llround(d));
    }
    const QString s = value.toString().trimmed();
    if (s.isEmpty())
        return QVariant();
    bool ok = false;
    const int i = s.toInt(&ok);
    // Text must be a plain integer: "12.0" or "12a" is refused.
    if (!ok)
        unfit(field, value);
    return i;
}

QVariant toBoolean(const FieldDef &field, const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    // Any nonzero number counts as true.
    if (isNumber(value))
        return value.toDouble() != 0.0;
    const QString s = value.toString().trimmed().toLower();
    if (s.isEmpty())
        return QVariant();
    if (s == QLatin1String("true") || s == QLatin1String("yes") || s == QLatin1String("t") || s == QLatin1String("y") ||
        s == QLatin1String("1"))
        return true;
    if (s == QLatin1String("false") || s == QLatin1String("no") || s == QLatin1String("f") || s == QLatin1String("n") ||
        s == QLatin1String("0"))
        return false;
    unfit(field, value);
}

QVariant toDate(const FieldDef &field, const QVariant &value)
{
    QDate d;
    // Numbers are day counts whose fraction is dropped: 2.9 gives day 2, two days after day zero.
    if (value.typeId() == QMetaType::QDate)
        d = value.toDate();
    else if (value.typeId() == QMetaType::QDateTime)
        d = value.toDateTime().date();
    else if (isNumber(value))
        d = dateFromDayNumber(int(std::floor(value.toDouble())));
    else {
        const QString s = value.toString().trimmed();
        if (s.isEmpty())
            return QVariant();
        d = QDate::fromString(s, Qt::ISODate);
        // Text that is no ISO date may still be an ISO date-time, whose date part is kept.
        if (!d.isValid())
            d = QDateTime::fromString(s, Qt::ISODate).date();
        if (!d.isValid())
            unfit(field, value);
    }
    return d.isValid() ? QVariant(d) : QVariant();
}

QVariant toTime(const FieldDef &field, const QVariant &value)
{
    QTime t;
    if (value.typeId() == QMetaType::QTime)
        t = value.toTime();
    else if (value.typeId() == QMetaType::QDateTime)
        t = value.toDateTime().time();
    else if (isNumber(value)) {
        double f = value.toDouble();
        // Only the fraction counts: 1.5 gives 12:00.
        f -= std::floor(f);
        t = timeFromFraction(f);
    } else {
        const QString s = value.toString().trimmed();
        if (s.isEmpty())
            return QVariant();
        // The first format that parses wins: "9:05 PM" fails the first three and matches "h:mm
        // AP".
        for (const char *fmt : {"H:mm", "H:mm:ss", "H:mm:ss.zzz", "h:mm AP", "h:mm:ss AP", "h:mm ap"}) {
            t = QTime::fromString(s, QLatin1String(fmt));
            if (t.isValid())
                break;
        }
        if (!t.isValid())
            unfit(field, value);
    }
    return t.isValid() ? QVariant(t) : QVariant();
}

} // namespace

QVariant normalize(const FieldDef &field, const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return QVariant();
    switch (field.type) {
    case FieldType::Text:
    case FieldType::Memo:
        return toText(field, value);
    case FieldType::Integer:
        return toInteger(field, value);
    case FieldType::Boolean:
        return toBoolean(field, value);
    case FieldType::Date:
        return toDate(field, value);
    case FieldType::Time:
        return toTime(field, value);
    }
    // Reached only for a type value outside the cases above.
    return QVariant();
}

bool same(const QVariant &a, const QVariant &b)
{
    // Two nulls are the same; a null and a value never are.
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    return a == b;
}

QString keyText(const QVariantList &values)
{
    QStringList parts;
    for (const QVariant &v : values) {
        // Times are written with padded hours and milliseconds, so two equal times always give
        // equal text.
        if (v.typeId() == QMetaType::QTime)
            parts << v.toTime().toString(QStringLiteral("HH:mm:ss.zzz"));
        else if (v.typeId() == QMetaType::QDate)
            parts << v.toDate().toString(Qt::ISODate);
        else
            parts << v.toString();
    }
    return parts.join(u'|');
}

bool isWholeNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        return true;
    default:
        return false;
    }
}

} // namespace FieldValues

FieldLookup::FieldLookup(const TableDef &def)
{
    // The slot count is the smallest power of two that is at least 8 and at least three times the
    // field count: 5 fields give 16. At least two thirds of the slots stay empty, so every probe
    // ends.
    quint32 size = 8;
    while (size < quint32(def.fields.size()) * 3)
        size *= 2;
    m_mask = size - 1;
    m_slots.fill(-1, int(size));
    for (const FieldDef &f : def.fields) {
        m_names << f.name;
        quint32 h = hash(f.name) & m_mask;
        // A name that collides moves to the next free slot; of two names equal but for case, find
        // returns the earlier field.
        while (m_slots[int(h)] >= 0)
            h = (h + 1) & m_mask;
        m_slots[int(h)] = int(m_names.size() - 1);
    }
}

quint32 FieldLookup::hash(QStringView name)
{
    quint32 h = 2166136261u;
    for (QChar c : name) {
        char16_t u = c.unicode();
        // ASCII letters are lowered directly and other characters through QChar::toLower, so names
        // differing only in case hash alike, matching the case-insensitive compare in find.
        if (u >= u'A' && u <= u'Z')
            u = char16_t(u + 32);
        else if (u >= 0x80)
            u = c.toLower().unicode();
        h = (h ^ u) * 16777619u;
    }
    return h;
}

int FieldLookup::find(QStringView name) const
{
    quint32 h = hash(name) & m_mask;
    for (;;) {
        const int i = m_slots[int(h)];
        // An empty slot ends the probe chain: the name is not present.
        if (i < 0)
            return -1;
        if (QStringView(m_names[i]).compare(name, Qt::CaseInsensitive) == 0)
            return i;
        h = (h + 1) & m_mask;
    }
}

} // namespace dv
