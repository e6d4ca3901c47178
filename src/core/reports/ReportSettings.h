#pragma once

#include <QMap>
#include <QMarginsF>
#include <QPageLayout>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace dv {

class SettingsStore;

// How reports are put on paper on this workstation: the paper, the margins
// and the font, shared by every report, and the orientation, chosen per
// report (each report has its own by default). Kept in section "Reports" of
// the settings store. The reports are laid out for US Letter with half-inch
// margins; on a page whose printable width is narrower the whole layout is
// scaled down to it, never cut.
struct ReportSettings {
    enum class Units { Inches, Millimetres };

    // "Letter", "Legal", "A4", "A5", "Executive" or "Custom" (customSize).
    QString paper = QStringLiteral("Letter");
    QSizeF customSize{8.5, 11}; // width and length in `units`
    Units units = Units::Inches;
    QMarginsF margins{0.5, 0.5, 0.5, 0.5}; // left, top, right, bottom in `units`
    QString fontFamily = QStringLiteral("Arial");
    qreal pointSize = 10;
    // Chosen orientations by report title; a report not listed uses its own.
    QMap<QString, QPageLayout::Orientation> orientations;

    // The paper names offered, in order ("Custom" last).
    static QStringList paperNames();
    // The paper's width and length in these units (the custom size for "Custom").
    QSizeF paperSize(Units in) const;
    QPageSize pageSize() const;
    // The margins in other units.
    QMarginsF marginsIn(Units in) const;
    // Changes the units, converting the sizes and the margins.
    void setUnits(Units to);

    QPageLayout::Orientation orientation(const QString &title, QPageLayout::Orientation byDefault) const;
    // The page for a report of this title.
    QPageLayout pageLayout(const QString &title, QPageLayout::Orientation byDefault) const;

    // The paper named as the command line names it (case-insensitive);
    // false for a name not offered.
    bool setPaper(const QString &name);

    // Values missing in the store keep their defaults.
    void readFrom(const SettingsStore &store);
    void writeTo(SettingsStore &store) const;

    // This workstation's choices for the run: read from the program's
    // settings store when first asked for.
    static ReportSettings &current();

    friend bool operator==(const ReportSettings &, const ReportSettings &) = default;
};

} // namespace dv
