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
    {RepeatPattern::Weekly, "rbWeekly", "Wee&kly"},
    {RepeatPattern::Daily, "rbDaily", "D&aily"},
    {RepeatPattern::Annually, "rbAnnually", "Annually"},
};

// Weekday boxes are shown Monday first; their numbers are 1 = Sunday .. 7.
struct WeekdayBox {
    int dayOfWeek;
    const char *caption;
};
constexpr WeekdayBox kWeekdays[] = {{2, "Mon"}, {3, "Tue"}, {4, "Wed"}, {5, "Thu"}, {6, "Fri"}, {7, "Sat"}, {1, "Sun"}};

const char *const kOrdinalNames[] = {"cbFirst", "cbSecond", "cbThird", "cbFourth", "cbLast"};
const char *const kOrdinalCaptions[] = {"1st", "2nd", "3rd", "4th", "Last"};

int readEvery(const QSpinBox *box, RepeatPattern pattern) { return everyFromText(pattern, box->cleanText()); }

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

RepeatPattern RecurPatternPanel::pattern() const { return RepeatPattern(m_patterns->checkedId()); }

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

RecurPatternPanel::Page RecurPatternPanel::newPage(const QString &name, RepeatPattern pattern, const QString &everyName,
                                                   const QString &unit)
{
    auto *panel = new QWidget;
    panel->setObjectName(name);
    auto *grid = new QGridLayout(panel);
    auto *label = new QLabel(QStringLiteral("E&very"), panel);
    auto *box = new QSpinBox(panel);
    box->setObjectName(everyName);
    const EveryRange r = everyRange(pattern);
    box->setRange(r.min, r.max);
    box->setValue(r.min);
    label->setBuddy(box);
    grid->addWidget(label, 0, 0);
    grid->addWidget(box, 0, 1);
    grid->addWidget(new QLabel(unit, panel), 0, 2);
    m_pages[int(pattern)].every = box;
    return {panel, grid};
}

QHBoxLayout *RecurPatternPanel::weekdayRow(QWidget *panel, const QString &prefix, RepeatPattern pattern)
{
    auto *days = new QHBoxLayout;
    for (const WeekdayBox &w : kWeekdays) {
        const QString caption = QString::fromLatin1(w.caption);
        QCheckBox *box = check(panel, prefix + caption, caption);
        m_pages[int(pattern)].weekdays[w.dayOfWeek - 1] = box;
        days->addWidget(box);
    }
    return days;
}

void RecurPatternPanel::addAvoidWeekends(QWidget *panel, const QString &prefix, RepeatPattern pattern)
{
    PageControls &c = m_pages[int(pattern)];
    c.avoidSat = check(panel, prefix + QStringLiteral("AvoidSat"), QStringLiteral("Avoid Saturdays?"));
    c.avoidSun = check(panel, prefix + QStringLiteral("AvoidSun"), QStringLiteral("Avoid Sundays?"));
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
    const Page page = newPage(QStringLiteral("pnlWeekOfMonth"), RepeatPattern::WeekOfMonth,
                              QStringLiteral("edWomEvery"), QStringLiteral("Months"));
    page.grid->addWidget(new QLabel(QStringLiteral("On the"), page.panel), 1, 0);
    auto *ordinals = new QHBoxLayout;
    for (int i = 0; i < 5; ++i) {
        m_ordinals[i] =
            check(page.panel, QString::fromLatin1(kOrdinalNames[i]), QString::fromLatin1(kOrdinalCaptions[i]));
        ordinals->addWidget(m_ordinals[i]);
    }
    page.grid->addLayout(ordinals, 1, 1, 1, 3);
    keepExclusive(m_ordinals[3], m_ordinals[4]);
    keepExclusive(m_ordinals[4], m_ordinals[3]);

    page.grid->addWidget(new QLabel(QStringLiteral("On"), page.panel), 2, 0);
    page.grid->addLayout(weekdayRow(page.panel, QStringLiteral("cbWom"), RepeatPattern::WeekOfMonth), 2, 1, 1, 3);
    page.grid->setRowStretch(3, 1);
    page.grid->setColumnStretch(3, 1);
    return page.panel;
}

QWidget *RecurPatternPanel::buildDaysOfMonth()
{
    const Page page = newPage(QStringLiteral("pnlDaysOfMonth"), RepeatPattern::DaysOfMonth,
                              QStringLiteral("edDomEvery"), QStringLiteral("Months"));
    m_dayGrid = new DayOfMonthGrid(page.panel);
    page.grid->addWidget(m_dayGrid, 1, 0, 1, 4);
    addAvoidWeekends(page.panel, QStringLiteral("cbDom"), RepeatPattern::DaysOfMonth);
    const PageControls &c = m_pages[int(RepeatPattern::DaysOfMonth)];
    page.grid->addWidget(c.avoidSat, 2, 0, 1, 2);
    page.grid->addWidget(c.avoidSun, 2, 2, 1, 2);
    page.grid->setColumnStretch(3, 1);
    return page.panel;
}

QWidget *RecurPatternPanel::buildWeekly()
{
    const Page page = newPage(QStringLiteral("pnlWeekly"), RepeatPattern::Weekly, QStringLiteral("edWeeklyEvery"),
                              QStringLiteral("Weeks"));
    page.grid->addLayout(weekdayRow(page.panel, QStringLiteral("cbWeekly"), RepeatPattern::Weekly), 1, 0, 1, 4);
    page.grid->setRowStretch(2, 1);
    page.grid->setColumnStretch(3, 1);
    return page.panel;
}

QWidget *RecurPatternPanel::buildDaily()
{
    const Page page = newPage(QStringLiteral("pnlDaily"), RepeatPattern::Daily, QStringLiteral("edDailyEvery"),
                              QStringLiteral("Days"));
    addAvoidWeekends(page.panel, QStringLiteral("cbDaily"), RepeatPattern::Daily);
    const PageControls &c = m_pages[int(RepeatPattern::Daily)];
    page.grid->addWidget(c.avoidSat, 1, 0, 1, 3);
    page.grid->addWidget(c.avoidSun, 2, 0, 1, 3);
    page.grid->setRowStretch(3, 1);
    page.grid->setColumnStretch(3, 1);
    return page.panel;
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
    if (s.pattern == RepeatPattern::Annually)
        return s;
    const PageControls &c = m_pages[int(s.pattern)];
    s.every = readEvery(c.every, s.pattern);
    if (s.pattern == RepeatPattern::WeekOfMonth) {
        for (int i = 0; i < 5; ++i)
            s.setOrdinal(RepeatOrdinal(i + 1), m_ordinals[i]->isChecked());
    }
    if (s.pattern == RepeatPattern::DaysOfMonth) {
        for (int d = 1; d <= DayOfMonthGrid::kDays; ++d)
            s.setMonthDay(d, m_dayGrid->isSelected(d));
    }
    if (c.weekdays[0]) {
        for (int w = 1; w <= 7; ++w)
            s.setWeekday(w, c.weekdays[w - 1]->isChecked());
    }
    if (c.avoidSat) {
        s.avoidSaturdays = c.avoidSat->isChecked();
        s.avoidSundays = c.avoidSun->isChecked();
    }
    return s;
}

} // namespace dv
