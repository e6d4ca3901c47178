#include "gui/holidays/HolidayFields.h"

#include "core/datastore/Table.h"
#include "core/records/Tables.h"
#include "core/settings/DisplayFormats.h"
#include "gui/editing/AssigneeChoice.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QToolButton>

namespace dv {

namespace F = Fields::Holidays;

namespace {

template<typename W>
W *named(W *w, const char *name, const QString &hint = QString())
{
    w->setObjectName(QLatin1String(name));
    if (!hint.isEmpty())
        w->setToolTip(hint);
    return w;
}

QDateEdit *dateEdit(QWidget *parent, const char *name, const QString &hint)
{
    auto *e = named(new QDateEdit(parent), name, hint);
    e->setCalendarPopup(true);
    e->setDisplayFormat(DisplayFormats::shortDateFormat());
    return e;
}

constexpr int kLeapYear = 2000;

} // namespace

HolidayFields::HolidayFields(QWidget *parent, Table &users) : QObject(parent), m_users(users)
{
    name = named(new QLineEdit(parent), "edHoliday", QStringLiteral("Name of holiday or vacation"));
    name->setMaxLength(60);
    everyone = named(new QRadioButton(QStringLiteral("Holiday affects ever&yone?"), parent), "rbEveryone",
                     QStringLiteral("Check if holiday affects all users"));
    onlyUsers = named(new QRadioButton(QStringLiteral("Holiday only affects the following &users:"), parent), "rbUsers",
                      QStringLiteral("Check if holiday only affects certain users"));
    auto *whoGroup = new QButtonGroup(this);
    whoGroup->addButton(everyone);
    whoGroup->addButton(onlyUsers);
    who = named(new QLineEdit(parent), "edWho", QStringLiteral("Who is affected by holiday or vacation"));
    who->setReadOnly(true);
    whoButton = named(new QToolButton(parent), "btWho", QStringLiteral("Who is affected by holiday or vacation"));
    whoButton->setText(QStringLiteral("..."));

    oneTime = named(new QRadioButton(QStringLiteral("&One time holiday"), parent), "rbOneTime",
                    QStringLiteral("Type of holiday"));
    annual = named(new QRadioButton(QStringLiteral("&Annual repeating"), parent), "rbAnnual",
                   QStringLiteral("Type of holiday"));
    auto *typeGroup = new QButtonGroup(this);
    typeGroup->addButton(oneTime);
    typeGroup->addButton(annual);

    start = dateEdit(parent, "edStart", QStringLiteral("Starting date must be before ending date"));
    end = dateEdit(parent, "edEnd", QStringLiteral("Ending date"));
    length = named(new QLabel(parent), "lblDays");

    const QLocale locale;
    month = named(new QComboBox(parent), "cbMonth", QStringLiteral("Month of holiday or vacation"));
    for (int m = 1; m <= 12; ++m)
        month->addItem(locale.standaloneMonthName(m, QLocale::LongFormat));
    specificDay = named(new QRadioButton(QStringLiteral("&Specific day of month"), parent), "rbSpecific");
    day = named(new QComboBox(parent), "cbDay", QStringLiteral("The nth day of the month"));
    floatingDay = named(new QRadioButton(QStringLiteral("&Floating day of month"), parent), "rbFloating");
    auto *dayGroup = new QButtonGroup(this);
    dayGroup->addButton(specificDay);
    dayGroup->addButton(floatingDay);
    ordinal = named(new QComboBox(parent), "cbNth", QStringLiteral("First, Second, Third, Fourth, Last weekday"));
    ordinal->addItems({QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Third"),
                       QStringLiteral("Fourth"), QStringLiteral("Last")});
    weekday = named(new QComboBox(parent), "cbWeekday", QStringLiteral("Day of week"));
    for (int d = 1; d <= 7; ++d)
        weekday->addItem(locale.standaloneDayName((d + 5) % 7 + 1, QLocale::LongFormat)); // Sunday first

    perpetual = named(new QRadioButton(QStringLiteral("Repeat holiday every year perpetually"), parent), "rbPerpetual",
                      QStringLiteral("Check if holiday never ends"));
    until = named(new QRadioButton(QStringLiteral("Repeat holiday until:"), parent), "rbUntil",
                  QStringLiteral("Check if holiday or vacation has an ending date"));
    auto *untilGroup = new QButtonGroup(this);
    untilGroup->addButton(perpetual);
    untilGroup->addButton(until);
    untilDate = dateEdit(parent, "edUntil", QString());

    day->setMaxVisibleItems(16);
    // The month list keeps its width whichever day lists show beside it.
    month->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    refillDays();

    connect(month, &QComboBox::currentIndexChanged, this, &HolidayFields::refillDays);
    m_lastStart = start->date();
    connect(start, &QDateEdit::dateChanged, this, &HolidayFields::startChanged);
    connect(end, &QDateEdit::dateChanged, this, &HolidayFields::updateLength);
    connect(whoButton, &QToolButton::clicked, this, &HolidayFields::chooseWho);
    for (QRadioButton *b : {everyone, onlyUsers, oneTime, annual, specificDay, floatingDay, perpetual, until})
        connect(b, &QRadioButton::toggled, this, &HolidayFields::updateStates);
    connect(oneTime, &QRadioButton::toggled, this, &HolidayFields::kindChanged);
}

void HolidayFields::refillDays()
{
    const int keep = std::max(day->currentIndex(), 0);
    const int days = QDate(kLeapYear, month->currentIndex() + 1, 1).daysInMonth();
    const QSignalBlocker block(day);
    day->clear();
    for (int d = 1; d <= days; ++d)
        day->addItem(QString::number(d));
    day->setCurrentIndex(std::min(keep, days - 1));
}

void HolidayFields::startChanged(const QDate &date)
{
    // The end keeps its distance from the start, so the length stays.
    const qint64 moved = m_lastStart.isValid() ? m_lastStart.daysTo(date) : 0;
    m_lastStart = date;
    if (moved != 0)
        end->setDate(end->date().addDays(moved));
    updateLength();
}

void HolidayFields::updateLength()
{
    length->setText(QString::number(start->date().daysTo(end->date()) + 1) + QStringLiteral(" days"));
}

void HolidayFields::updateStates()
{
    who->setEnabled(onlyUsers->isChecked());
    whoButton->setEnabled(onlyUsers->isChecked());
    day->setVisible(!floatingDay->isChecked());
    ordinal->setVisible(floatingDay->isChecked());
    weekday->setVisible(floatingDay->isChecked());
    untilDate->setEnabled(until->isChecked());
}

void HolidayFields::chooseWho()
{
    const QString chosen = chooseAssignees(qobject_cast<QWidget *>(parent()), m_users, who->text());
    who->setText(chosen);
}

void HolidayFields::load(const Table &r, bool editorStyle)
{
    name->setText(r.asString(F::Holiday));
    (r.asBoolean(F::Global) ? everyone : onlyUsers)->setChecked(true);
    who->setText(r.asString(F::Who));
    (r.asBoolean(F::Fixed) ? oneTime : annual)->setChecked(true);
    start->setDate(r.asDate(F::FixStart).isValid() ? r.asDate(F::FixStart) : QDate::currentDate());
    end->setDate(r.asDate(F::FixEnd).isValid() ? r.asDate(F::FixEnd) : start->date());
    (r.asBoolean(F::Floating) ? floatingDay : specificDay)->setChecked(true);
    (r.asBoolean(F::QUntil) ? until : perpetual)->setChecked(true);
    untilDate->setDate(r.asDate(F::Until).isValid() ? r.asDate(F::Until) : QDate::currentDate().addDays(365));
    if (editorStyle) {
        const int m = r.asInteger(F::Imonth);
        month->setCurrentIndex(m >= 1 && m <= 12 ? m - 1 : 0);
        if (r.asBoolean(F::Floating)) {
            ordinal->setCurrentIndex(std::clamp(r.asInteger(F::Nth), 1, 5) - 1);
            weekday->setCurrentIndex(std::clamp(r.asInteger(F::DayOfWeek), 1, 7) - 1);
        } else {
            ordinal->setCurrentIndex(1); // Second
            weekday->setCurrentIndex(1); // Monday
        }
        refillDays();
        const int d = r.asInteger(F::MonthDay);
        day->setCurrentIndex(d < 1 ? 0 : std::min(d, day->count()) - 1);
    } else {
        month->setCurrentIndex(0);
        refillDays();
        day->setCurrentIndex(0);
        ordinal->setCurrentIndex(0);
        weekday->setCurrentIndex(0);
    }
    updateLength();
    updateStates();
}

void HolidayFields::write(Table &r) const
{
    r.setValue(F::Holiday, name->text());
    r.setValue(F::Who, who->text());
    r.setValue(F::Global, everyone->isChecked());
    const bool fixed = oneTime->isChecked();
    r.setValue(F::Fixed, fixed);
    r.setValue(F::FixStart, start->date());
    r.setValue(F::FixEnd, end->date());
    if (fixed) {
        r.setValue(F::Imonth, start->date().month());
        r.setValue(F::MonthDay, start->date().day());
    } else {
        r.setValue(F::Imonth, month->currentIndex() + 1);
        r.setValue(F::MonthDay, day->currentIndex() + 1);
    }
    r.setValue(F::Floating, floatingDay->isChecked());
    r.setValue(F::Nth, ordinal->currentIndex() + 1);
    r.setValue(F::DayOfWeek, weekday->currentIndex() + 1);
    r.setValue(F::QUntil, until->isChecked());
    r.setValue(F::Until, untilDate->date());
}

HolidayFields::Problem HolidayFields::checkWho(const QString &usersMessage) const
{
    if (onlyUsers->isChecked() && who->text().trimmed().isEmpty())
        return {usersMessage, who};
    return {};
}

HolidayFields::Problem HolidayFields::checkName(const QString &nameMessage) const
{
    if (name->text().trimmed().isEmpty())
        return {nameMessage, name};
    return {};
}

HolidayFields::Problem HolidayFields::checkDates() const
{
    if (!oneTime->isChecked())
        return {};
    if (end->date() < start->date())
        return {QStringLiteral("The ending date is before the starting date"), start};
    if (start->date().daysTo(end->date()) > 28)
        return {QStringLiteral("The date range spans more than 4 weeks.  Create a new holiday."), end};
    return {};
}

QString HolidayFields::ordinalText() const { return ordinal->currentText(); }
QString HolidayFields::monthText() const { return month->currentText(); }
QString HolidayFields::weekdayText() const { return weekday->currentText(); }

} // namespace dv
