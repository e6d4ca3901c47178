#include "core/reports/ReportSettings.h"

#include "core/settings/SettingsStore.h"

namespace dv {

namespace {

const QString kSection = QStringLiteral("Reports");
constexpr qreal kMmPerInch = 25.4;

struct Paper {
    const char *name;
    QPageSize::PageSizeId id;
};
const Paper kPapers[] = {
    {"Letter", QPageSize::Letter}, {"Legal", QPageSize::Legal},         {"A4", QPageSize::A4},
    {"A5", QPageSize::A5},         {"Executive", QPageSize::Executive},
};
const QString kCustom = QStringLiteral("Custom");

qreal convert(qreal value, ReportSettings::Units from, ReportSettings::Units to)
{
    if (from == to)
        return value;
    return to == ReportSettings::Units::Millimetres ? value * kMmPerInch : value / kMmPerInch;
}

QPageLayout::Unit pageUnit(ReportSettings::Units units)
{
    return units == ReportSettings::Units::Inches ? QPageLayout::Inch : QPageLayout::Millimeter;
}

// The key of a report's orientation: its title without spaces or signs.
QString orientationKey(const QString &title)
{
    QString key = QStringLiteral("Orientation");
    for (QChar c : title)
        if (c.isLetterOrNumber())
            key += c;
    return key;
}

qreal readNumber(const SettingsStore &store, const QString &name, qreal byDefault)
{
    bool ok = false;
    const qreal v = store.readString(kSection, name).toDouble(&ok);
    return ok && v >= 0 ? v : byDefault;
}

} // namespace

QStringList ReportSettings::paperNames()
{
    QStringList names;
    for (const Paper &p : kPapers)
        names << QString::fromLatin1(p.name);
    names << kCustom;
    return names;
}

QSizeF ReportSettings::paperSize(Units in) const
{
    for (const Paper &p : kPapers)
        if (paper == QLatin1String(p.name))
            return QPageSize(p.id).size(pageUnit(in) == QPageLayout::Inch ? QPageSize::Inch : QPageSize::Millimeter);
    return QSizeF(convert(customSize.width(), units, in), convert(customSize.height(), units, in));
}

QPageSize ReportSettings::pageSize() const
{
    for (const Paper &p : kPapers)
        if (paper == QLatin1String(p.name))
            return QPageSize(p.id);
    return QPageSize(customSize, units == Units::Inches ? QPageSize::Inch : QPageSize::Millimeter, kCustom,
                     QPageSize::ExactMatch);
}

QMarginsF ReportSettings::marginsIn(Units in) const
{
    return QMarginsF(convert(margins.left(), units, in), convert(margins.top(), units, in),
                     convert(margins.right(), units, in), convert(margins.bottom(), units, in));
}

void ReportSettings::setUnits(Units to)
{
    customSize = QSizeF(convert(customSize.width(), units, to), convert(customSize.height(), units, to));
    margins = marginsIn(to);
    units = to;
}

QPageLayout::Orientation ReportSettings::orientation(const QString &title, QPageLayout::Orientation byDefault) const
{
    return orientations.value(title, byDefault);
}

QPageLayout ReportSettings::pageLayout(const QString &title, QPageLayout::Orientation byDefault) const
{
    QPageLayout layout(pageSize(), orientation(title, byDefault), QMarginsF(), pageUnit(units));
    // Margins wider than the page leave no room: the page keeps what fits.
    layout.setMode(QPageLayout::StandardMode);
    if (!layout.setMargins(margins))
        layout.setMargins(layout.maximumMargins());
    return layout;
}

bool ReportSettings::setPaper(const QString &name)
{
    for (const QString &p : paperNames())
        if (p != kCustom && p.compare(name, Qt::CaseInsensitive) == 0) {
            paper = p;
            return true;
        }
    return false;
}

void ReportSettings::readFrom(const SettingsStore &store)
{
    const QString storedPaper = store.readString(kSection, QStringLiteral("Paper"), paper);
    if (paperNames().contains(storedPaper))
        paper = storedPaper;
    const QString storedUnits = store.readString(kSection, QStringLiteral("Units"));
    if (storedUnits == QLatin1String("mm"))
        units = Units::Millimetres;
    else if (storedUnits == QLatin1String("in"))
        units = Units::Inches;
    customSize = QSizeF(readNumber(store, QStringLiteral("PaperWidth"), customSize.width()),
                        readNumber(store, QStringLiteral("PaperLength"), customSize.height()));
    margins = QMarginsF(readNumber(store, QStringLiteral("MarginLeft"), margins.left()),
                        readNumber(store, QStringLiteral("MarginTop"), margins.top()),
                        readNumber(store, QStringLiteral("MarginRight"), margins.right()),
                        readNumber(store, QStringLiteral("MarginBottom"), margins.bottom()));
    fontFamily = store.readString(kSection, QStringLiteral("FontName"), fontFamily);
    if (fontFamily.trimmed().isEmpty())
        fontFamily = QStringLiteral("Arial");
    const qreal size = readNumber(store, QStringLiteral("FontSize"), pointSize);
    if (size >= 4 && size <= 72)
        pointSize = size;
    for (const char *title : {"Daily Task Summary", "Daily Task Details", "To-do Event Summary", "To-do Details",
                              "Holiday Report", "Dayvault Professional Mail Summary"}) {
        const QString t = QString::fromLatin1(title);
        const QString v = store.readString(kSection, orientationKey(t));
        if (v == QLatin1String("Portrait"))
            orientations[t] = QPageLayout::Portrait;
        else if (v == QLatin1String("Landscape"))
            orientations[t] = QPageLayout::Landscape;
    }
}

void ReportSettings::writeTo(SettingsStore &store) const
{
    const auto number = [](qreal v) { return QString::number(v, 'g', 6); };
    store.writeString(kSection, QStringLiteral("Paper"), paper);
    store.writeString(kSection, QStringLiteral("Units"),
                      units == Units::Millimetres ? QStringLiteral("mm") : QStringLiteral("in"));
    store.writeString(kSection, QStringLiteral("PaperWidth"), number(customSize.width()));
    store.writeString(kSection, QStringLiteral("PaperLength"), number(customSize.height()));
    store.writeString(kSection, QStringLiteral("MarginLeft"), number(margins.left()));
    store.writeString(kSection, QStringLiteral("MarginTop"), number(margins.top()));
    store.writeString(kSection, QStringLiteral("MarginRight"), number(margins.right()));
    store.writeString(kSection, QStringLiteral("MarginBottom"), number(margins.bottom()));
    store.writeString(kSection, QStringLiteral("FontName"), fontFamily);
    store.writeString(kSection, QStringLiteral("FontSize"), number(pointSize));
    for (auto it = orientations.cbegin(); it != orientations.cend(); ++it)
        store.writeString(kSection, orientationKey(it.key()),
                          it.value() == QPageLayout::Landscape ? QStringLiteral("Landscape")
                                                               : QStringLiteral("Portrait"));
}

ReportSettings &ReportSettings::current()
{
    static ReportSettings settings = [] {
        ReportSettings s;
        s.readFrom(SettingsStore::instance());
        return s;
    }();
    return settings;
}

} // namespace dv
