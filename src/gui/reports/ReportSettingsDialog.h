#pragma once

#include "core/reports/ReportSettings.h"

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QRadioButton;
class QSpinBox;

namespace dv {

// "Report Settings": the paper (size, width and length), the orientation of
// this report, the four margins and their units, and the font and its size.
// "Apply" keeps the choices (for this workstation, in the settings store),
// "Preview" keeps them and closes to show the report, "Cancel" closes
// without keeping what was changed since the last Apply.
class ReportSettingsDialog : public QDialog {
    Q_OBJECT
public:
    // reportTitle names the report whose orientation is chosen; byDefault is
    // that report's own orientation.
    ReportSettingsDialog(const QString &reportTitle, QPageLayout::Orientation byDefault, QWidget *parent = nullptr);

    // The choices as the controls show them.
    ReportSettings settings() const;
    // Keeps the choices: ReportSettings::current() and the settings store.
    void apply();

private:
    void showSettings(const ReportSettings &s);
    void paperChosen();
    void unitsChosen();
    void setRanges();

    QString m_title;
    QPageLayout::Orientation m_default;
    ReportSettings::Units m_units = ReportSettings::Units::Inches;
    QComboBox *m_paper = nullptr;
    QDoubleSpinBox *m_width = nullptr;
    QDoubleSpinBox *m_length = nullptr;
    QRadioButton *m_portrait = nullptr;
    QRadioButton *m_landscape = nullptr;
    QDoubleSpinBox *m_top = nullptr;
    QDoubleSpinBox *m_bottom = nullptr;
    QDoubleSpinBox *m_left = nullptr;
    QDoubleSpinBox *m_right = nullptr;
    QComboBox *m_unitsBox = nullptr;
    QFontComboBox *m_font = nullptr;
    QSpinBox *m_size = nullptr;
};

} // namespace dv
