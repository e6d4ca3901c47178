#include "gui/repeat/RecurPatternPanel.h"

#include "gui/repeat/DayOfMonthGrid.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace dv {

namespace {

struct PatternChoice {
    RepeatPattern pattern;
    const char *name;
    const char *caption;
};

constexpr PatternChoice kPatterns[] = {
    {RepeatPattern::WeekOfMonth, "rbWeekOfMonth", "&Week of Month"},
    {RepeatPattern::DaysOfMonth, "rbDaysOfMonth", "Da&ys of Month"},
    {RepeatPattern::Weekly, "rbWeekly", "W&eekly"},
    {RepeatPattern::Daily, "rbDaily", "D&aily"},
    {RepeatPattern::Annually, "rbAnnually", "Annually"},
};

// Weekday boxes are shown Monday first; their numbers are 1 = Sunday .. 7.
struct WeekdayBox {
    int dayOfWeek;
    const char *caption;
};
constexpr WeekdayBox kWeekdays[] = {{2, "Mon"}, {3, "Tue"}, {4, "Wed"}, {5, "Thu"},
                                    {6, "Fri"}, {7, "Sat"}, {1, "Sun"}};

const char *const kOrdinalNames[] = {"cbFirst", "cbSecond", "cbThird", "cbFourth", "cbLast"};
const char *const kOrdinalCaptions[] = {"1st", "2nd", "3rd", "4th", "Last"};

int readEvery(const QSpinBox *box, RepeatPattern pattern)
{
    return everyFromText(pattern, box->cleanText());
}

} // namespace

RecurPatternPanel::RecurPatternPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlPattern"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *radios = new QGroupBox(this);
    radios->setObjectName(QStringLiteral("rgPattern"));
    auto *radioLayout = new QVBoxLayout(radios);
    m_patterns = new QButtonGroup(this);
    for (const PatternChoice &c : kPatterns) {
        auto *rb = new QRadioButton(QString::fromLatin1(c.caption), radios);
        rb->setObjectName(QString::fromLatin1(c.name));
        m_patterns->addButton(rb, int(c.pattern));
        radioLayout->addWidget(rb);
    }
    radioLayout->addStretch();
    layout->addWidget(radios);

    m_panels = new QStackedWidget(this);
    m_panels->setObjectName(QStringLiteral("nbPatterns"));
    // Page index = pattern value.
    m_panels->addWidget(buildWeekOfMonth());
    m_panels->addWidget(buildDaysOfMonth());
    m_panels->addWidget(buildWeekly());
    m_panels->addWidget(buildDaily());
    m_panels->addWidget(buildAnnually());
    layout->addWidget(m_panels, 1);

    connect(m_patterns, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on)
            m_panels->setCurrentIndex(id);
    });
    setPattern(RepeatPattern::WeekOfMonth);
}

RepeatPattern RecurPatternPanel::pattern() const
{
    return RepeatPattern(m_patterns->checkedId());
}

void RecurPatternPanel::setPattern(RepeatPattern pattern)
{
    m_patterns->button(int(pattern))->setChecked(true);
    m_panels->setCurrentIndex(int(pattern));
}

QCheckBox *RecurPatternPanel::check(QWidget *parent, const QString &name, const QString &caption)
{
    auto *cb = new QCheckBox(caption, parent);
    cb->setObjectName(name);
    return cb;
}

QSpinBox *RecurPatternPanel::everyRow(QWidget *panel, const QString &name, RepeatPattern pattern,
                                      const QString &unit, QGridLayout *grid, int row)
{
    auto *label = new QLabel(QStringLiteral("E&very"), panel);
    auto *box = new QSpinBox(panel);
    box->setObjectName(name);
    const EveryRange r = everyRange(pattern);
    box->setRange(r.min, r.max);
    box->setValue(r.min);
    label->setBuddy(box);
    grid->addWidget(label, row, 0);
    grid->addWidget(box, row, 1);
    grid->addWidget(new QLabel(unit, panel), row, 2);
    return box;
}

void RecurPatternPanel::keepExclusive(QCheckBox *checked, QCheckBox *other)
{
    connect(checked, &QCheckBox::toggled, this, [checked, other](bool on) {
        if (on && other->isChecked()) {
            const QSignalBlocker block(checked);
            checked->setChecked(false);
        }
    });
}

QWidget *RecurPatternPanel::buildWeekOfMonth()
{
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("pnlWeekOfMonth"));
    auto *grid = new QGridLayout(panel);
    m_womEvery = everyRow(panel, QStringLiteral("edWomEvery"), RepeatPattern::WeekOfMonth,
                          QStringLiteral("Months"), grid, 0);

    grid->addWidget(new QLabel(QStringLiteral("On the"), panel), 1, 0);
    auto *ordinals = new QHBoxLayout;
    for (int i = 0; i < 5; ++i) {
        m_ordinals[i] = check(panel, QString::fromLatin1(kOrdinalNames[i]), QString::fromLatin1(kOrdinalCaptions[i]));
        ordinals->addWidget(m_ordinals[i]);
    }
    grid->addLayout(ordinals, 1, 1, 1, 3);
    keepExclusive(m_ordinals[3], m_ordinals[4]);
    keepExclusive(m_ordinals[4], m_ordinals[3]);

    grid->addWidget(new QLabel(QStringLiteral("On"), panel), 2, 0);
    auto *days = new QHBoxLayout;
    for (const WeekdayBox &w : kWeekdays) {
        const QString caption = QString::fromLatin1(w.caption);
        m_womDays[w.dayOfWeek - 1] = check(panel, QStringLiteral("cbWom") + caption, caption);
        days->addWidget(m_womDays[w.dayOfWeek - 1]);
    }
    grid->addLayout(days, 2, 1, 1, 3);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(3, 1);
    return panel;
}

QWidget *RecurPatternPanel::buildDaysOfMonth()
{
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("pnlDaysOfMonth"));
    auto *grid = new QGridLayout(panel);
    m_domEvery = everyRow(panel, QStringLiteral("edDomEvery"), RepeatPattern::DaysOfMonth,
                          QStringLiteral("Months"), grid, 0);
    m_dayGrid = new DayOfMonthGrid(panel);
    grid->addWidget(m_dayGrid, 1, 0, 1, 4);
    m_domAvoidSat = check(panel, QStringLiteral("cbDomAvoidSat"), QStringLiteral("Avoid Saturdays?"));
    m_domAvoidSun = check(panel, QStringLiteral("cbDomAvoidSun"), QStringLiteral("Avoid Sundays?"));
    grid->addWidget(m_domAvoidSat, 2, 0, 1, 2);
    grid->addWidget(m_domAvoidSun, 2, 2, 1, 2);
    grid->setColumnStretch(3, 1);
    return panel;
}

QWidget *RecurPatternPanel::buildWeekly()
{
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("pnlWeekly"));
    auto *grid = new QGridLayout(panel);
    m_weeklyEvery = everyRow(panel, QStringLiteral("edWeeklyEvery"), RepeatPattern::Weekly,
                             QStringLiteral("Weeks"), grid, 0);
    auto *days = new QHBoxLayout;
    for (const WeekdayBox &w : kWeekdays) {
        const QString caption = QString::fromLatin1(w.caption);
        m_weeklyDays[w.dayOfWeek - 1] = check(panel, QStringLiteral("cbWeekly") + caption, caption);
        days->addWidget(m_weeklyDays[w.dayOfWeek - 1]);
    }
    grid->addLayout(days, 1, 0, 1, 4);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(3, 1);
    return panel;
}

QWidget *RecurPatternPanel::buildDaily()
{
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("pnlDaily"));
    auto *grid = new QGridLayout(panel);
    m_dailyEvery = everyRow(panel, QStringLiteral("edDailyEvery"), RepeatPattern::Daily,
                            QStringLiteral("Days"), grid, 0);
    m_dailyAvoidSat = check(panel, QStringLiteral("cbDailyAvoidSat"), QStringLiteral("Avoid Saturdays?"));
    m_dailyAvoidSun = check(panel, QStringLiteral("cbDailyAvoidSun"), QStringLiteral("Avoid Sundays?"));
    grid->addWidget(m_dailyAvoidSat, 1, 0, 1, 3);
    grid->addWidget(m_dailyAvoidSun, 2, 0, 1, 3);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(3, 1);
    return panel;
}

QWidget *RecurPatternPanel::buildAnnually()
{
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("pnlAnnually"));
    auto *layout = new QVBoxLayout(panel);
    auto *label = new QLabel(QStringLiteral("Events are scheduled annually on the starting date above"), panel);
    label->setWordWrap(true);
    layout->addWidget(label);
    layout->addStretch();
    return panel;
}

RepeatSettings RecurPatternPanel::settings() const
{
    RepeatSettings s;
    s.pattern = pattern();
    switch (s.pattern) {
    case RepeatPattern::WeekOfMonth:
        s.every = readEvery(m_womEvery, s.pattern);
        for (int i = 0; i < 5; ++i)
            s.setOrdinal(RepeatOrdinal(i + 1), m_ordinals[i]->isChecked());
        for (int w = 1; w <= 7; ++w)
            s.setWeekday(w, m_womDays[w - 1]->isChecked());
        break;
    case RepeatPattern::DaysOfMonth:
        s.every = readEvery(m_domEvery, s.pattern);
        for (int d = 1; d <= DayOfMonthGrid::kDays; ++d)
            s.setMonthDay(d, m_dayGrid->isSelected(d));
        s.avoidSaturdays = m_domAvoidSat->isChecked();
        s.avoidSundays = m_domAvoidSun->isChecked();
        break;
    case RepeatPattern::Weekly:
        s.every = readEvery(m_weeklyEvery, s.pattern);
        for (int w = 1; w <= 7; ++w)
            s.setWeekday(w, m_weeklyDays[w - 1]->isChecked());
        break;
    case RepeatPattern::Daily:
        s.every = readEvery(m_dailyEvery, s.pattern);
        s.avoidSaturdays = m_dailyAvoidSat->isChecked();
        s.avoidSundays = m_dailyAvoidSun->isChecked();
        break;
    case RepeatPattern::Annually:
        break;
    }
    return s;
}

} // namespace dv
