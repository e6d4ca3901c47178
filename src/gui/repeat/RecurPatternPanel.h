#pragma once

#include "core/repeat/RepeatSettings.h"

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QGridLayout;
class QHBoxLayout;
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
    // The controls of one pattern's page; each page has only some of them.
    struct PageControls {
        QSpinBox *every = nullptr;
        QCheckBox *weekdays[7] = {}; // by weekday number - 1 (Sunday first)
        QCheckBox *avoidSat = nullptr;
        QCheckBox *avoidSun = nullptr;
    };
    // A page and its grid, whose first row is the "Every" row.
    struct Page {
        QWidget *panel;
        QGridLayout *grid;
    };

    QWidget *buildWeekOfMonth();
    QWidget *buildDaysOfMonth();
    QWidget *buildWeekly();
    QWidget *buildDaily();
    QWidget *buildAnnually();
    Page newPage(const QString &name, RepeatPattern pattern, const QString &everyName, const QString &unit);
    QHBoxLayout *weekdayRow(QWidget *panel, const QString &prefix, RepeatPattern pattern);
    void addAvoidWeekends(QWidget *panel, const QString &prefix, RepeatPattern pattern);
    QCheckBox *check(QWidget *parent, const QString &name, const QString &caption);
    // "4th" and "Last" exclude each other: checking the second one is undone.
    void keepExclusive(QCheckBox *checked, QCheckBox *other);

    QButtonGroup *m_patterns = nullptr;
    QStackedWidget *m_panels = nullptr;

    PageControls m_pages[int(RepeatPattern::Annually)]; // by pattern value; the annual page has none
    QCheckBox *m_ordinals[5] = {};
    DayOfMonthGrid *m_dayGrid = nullptr;
};

} // namespace dv
