#pragma once

#include "core/repeat/RepeatSettings.h"

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QGridLayout;
class QRadioButton;
class QSpinBox;
class QStackedWidget;

namespace dv {

class DayOfMonthGrid;

// The pattern half of the repeat dialog: the five pattern radios and, for the
// chosen one, its panel of settings. Reads out as RepeatSettings.
class RecurPatternPanel : public QWidget {
    Q_OBJECT
public:
    explicit RecurPatternPanel(QWidget *parent = nullptr);

    RepeatPattern pattern() const;
    void setPattern(RepeatPattern pattern);
    RepeatSettings settings() const;

    DayOfMonthGrid *dayGrid() const { return m_dayGrid; }

private:
    QWidget *buildWeekOfMonth();
    QWidget *buildDaysOfMonth();
    QWidget *buildWeekly();
    QWidget *buildDaily();
    QWidget *buildAnnually();
    QSpinBox *everyRow(QWidget *panel, const QString &name, RepeatPattern pattern, const QString &unit,
                       QGridLayout *grid, int row);
    QCheckBox *check(QWidget *parent, const QString &name, const QString &caption);
    // "4th" and "Last" exclude each other: checking the second one is undone.
    void keepExclusive(QCheckBox *checked, QCheckBox *other);

    QButtonGroup *m_patterns = nullptr;
    QStackedWidget *m_panels = nullptr;

    QSpinBox *m_womEvery = nullptr;
    QCheckBox *m_ordinals[5] = {};
    QCheckBox *m_womDays[7] = {}; // by weekday number - 1 (Sunday first)

    QSpinBox *m_domEvery = nullptr;
    DayOfMonthGrid *m_dayGrid = nullptr;
    QCheckBox *m_domAvoidSat = nullptr;
    QCheckBox *m_domAvoidSun = nullptr;

    QSpinBox *m_weeklyEvery = nullptr;
    QCheckBox *m_weeklyDays[7] = {};

    QSpinBox *m_dailyEvery = nullptr;
    QCheckBox *m_dailyAvoidSat = nullptr;
    QCheckBox *m_dailyAvoidSun = nullptr;
};

} // namespace dv
