#include "gui/holidays/HolidayWizard.h"
#include "gui/common/HelpWindow.h"

#include "core/common/Clock.h"
#include "core/common/Prompter.h"
#include "core/common/Recno.h"
#include "core/common/Session.h"
#include "core/datastore/Table.h"
#include "core/holidays/HolidayRule.h"
#include "core/options/Options.h"
#include "core/records/Tables.h"
#include "core/settings/DisplayFormats.h"
#include "gui/common/Guarded.h"
#include "gui/common/HintFilter.h"
#include "gui/common/TitleLabel.h"
#include "gui/holidays/HolidayFields.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace dv {

namespace F = Fields::Holidays;

namespace {

// A page with its heading in bold.
QWidget *addPage(QStackedWidget *pages, const QString &heading, QVBoxLayout *&layout)
{
    auto *w = new QWidget(pages);
    w->setObjectName(QStringLiteral("page%1").arg(pages->count()));
    layout = new QVBoxLayout(w);
    auto *h = new QLabel(heading, w);
    h->setObjectName(QStringLiteral("lblHeading%1").arg(pages->count()));
    QFont f = h->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    h->setFont(f);
    h->setWordWrap(true);
    layout->addWidget(h);
    layout->addSpacing(8);
    pages->addWidget(w);
    return w;
}

void newHolidayDefaults(Table &t)
{
    const QDateTime now = Clock::now();
    t.setValue(F::Fixed, true);
    t.setValue(F::Floating, false);
    t.setValue(F::Global, true);
    t.setValue(F::Recno, makeRecno());
    t.setValue(F::Imonth, now.date().month());
    t.setValue(F::MonthDay, now.date().day());
    t.setValue(F::Nth, 1);
    t.setValue(F::DayOfWeek, 1);
    t.setValue(F::AddWho, currentUserId());
    t.setValue(F::AddDate, now.date());
    t.setValue(F::AddTime, now.time());
    t.setValue(F::QUntil, false);
    t.setValue(F::Until, now.date().addDays(365));
    t.setValue(F::FixStart, now.date());
    t.setValue(F::FixEnd, now.date());
}

} // namespace

HolidayWizard::HolidayWizard(Store &store, Table &users, QWidget *parent)
    : QDialog(parent), m_table(std::make_unique<Table>(store, TableNames::Holidays)),
      m_fields(new HolidayFields(this, users))
{
    setObjectName(QStringLiteral("frmHolWiz"));
    HelpWindow::installHelpKey(this, QStringLiteral("Holidays_Screen"));
    setWindowTitle(QStringLiteral("Add a new Holiday Wizard"));
    resize(520, 380);
    HolidayFields &f = *m_fields;
    f.oneTime->setText(QStringLiteral("&One time holiday - occurs one time"));
    f.annual->setText(QStringLiteral("&Annual repeating - occurs on an annual basis"));

    m_title = new TitleLabel(QStringLiteral("Add a new Holiday Wizard"), this);
    m_title->setObjectName(QStringLiteral("lblTitle"));
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("pages"));
    QVBoxLayout *l = nullptr;

    // 0 Intro.
    addPage(m_pages, QStringLiteral("Add a new holiday \nto Dayvault Professional"), l);
    auto *intro = new QLabel(QStringLiteral("This wizard will enable you to add a new holiday to the calendar.  You "
                                            "will be asked a series of questions enabling you to easily add a fixed "
                                            "or floating holiday to the Dayvault Professional holiday database."),
                             m_pages);
    intro->setObjectName(QStringLiteral("lblIntro"));
    intro->setWordWrap(true);
    l->addWidget(intro);
    l->addStretch();

    // 1 Name.
    addPage(m_pages, QStringLiteral("Select name of holiday"), l);
    auto *nameLabel = new QLabel(QStringLiteral("N&ame of holiday"), m_pages);
    nameLabel->setBuddy(f.name);
    l->addWidget(nameLabel);
    l->addWidget(f.name);
    auto *guide = new QLabel(QStringLiteral("Type in the name of the holiday such as \"Vacation for Jim\", "
                                            "\"Christmas\", \"Company Picnic\", etc"),
                             m_pages);
    guide->setObjectName(QStringLiteral("lblGuide"));
    guide->setWordWrap(true);
    l->addWidget(guide);
    l->addStretch();

    // 2 Who.
    addPage(m_pages, QStringLiteral("Who does this holiday affect?"), l);
    l->addWidget(f.everyone);
    l->addWidget(f.onlyUsers);
    auto *whoRow = new QHBoxLayout;
    whoRow->addWidget(f.who, 1);
    whoRow->addWidget(f.whoButton);
    l->addLayout(whoRow);
    l->addStretch();

    // 3 Kind.
    addPage(m_pages, QStringLiteral("What kind of holiday is this?"), l);
    auto *type = new QGroupBox(QStringLiteral("Holiday type"), m_pages);
    type->setObjectName(QStringLiteral("rgType"));
    auto *typeLayout = new QVBoxLayout(type);
    typeLayout->addWidget(f.oneTime);
    typeLayout->addWidget(f.annual);
    l->addWidget(type);
    l->addStretch();

    // 4 Dates.
    addPage(m_pages, QStringLiteral("Starting and ending dates:"), l);
    auto *startLabel = new QLabel(QStringLiteral("&Starting date:"), m_pages);
    startLabel->setBuddy(f.start);
    auto *endLabel = new QLabel(QStringLiteral("&Ending date (must not span more than 4 weeks):"), m_pages);
    endLabel->setBuddy(f.end);
    auto *dates = new QGridLayout;
    dates->addWidget(startLabel, 0, 0);
    dates->addWidget(f.start, 1, 0);
    dates->addWidget(endLabel, 2, 0, 1, 3);
    dates->addWidget(f.end, 3, 0);
    dates->addWidget(f.length, 3, 1);
    dates->setColumnStretch(2, 1);
    l->addLayout(dates);
    l->addStretch();

    // 5 Day.
    addPage(m_pages, QStringLiteral("Floating or specific day of the month?"), l);
    auto *monthLabel = new QLabel(QStringLiteral("&Month:"), m_pages);
    monthLabel->setBuddy(f.month);
    auto *day = new QGridLayout;
    day->addWidget(monthLabel, 0, 0);
    day->addWidget(f.month, 0, 1);
    day->addWidget(f.specificDay, 1, 0);
    day->addWidget(f.day, 1, 1);
    day->addWidget(f.floatingDay, 2, 0);
    auto *floatRow = new QHBoxLayout;
    floatRow->addWidget(f.ordinal);
    floatRow->addWidget(f.weekday);
    day->addLayout(floatRow, 2, 1);
    day->setColumnStretch(2, 1);
    l->addLayout(day);
    l->addStretch();

    // 6 Until.
    addPage(m_pages, QStringLiteral("Repeat perpetually or until an end date?"), l);
    l->addWidget(f.perpetual);
    auto *untilRow = new QHBoxLayout;
    untilRow->addWidget(f.until);
    untilRow->addWidget(f.untilDate);
    untilRow->addStretch();
    l->addLayout(untilRow);
    l->addStretch();

    // 7 Finish.
    addPage(m_pages, QStringLiteral("Add new holiday"), l);
    m_summary = new QLabel(m_pages);
    m_summary->setObjectName(QStringLiteral("lblSummary"));
    // The name and the users as typed: never read as markup.
    m_summary->setTextFormat(Qt::PlainText);
    m_summary->setWordWrap(true);
    l->addWidget(m_summary);
    m_add = new QPushButton(QStringLiteral("Add new holiday"), m_pages);
    m_add->setObjectName(QStringLiteral("btAdd"));
    m_add->setAutoDefault(false);
    auto *addRow = new QHBoxLayout;
    addRow->addWidget(m_add);
    addRow->addStretch();
    l->addLayout(addRow);
    l->addStretch();

    m_prev = new QPushButton(QStringLiteral("<< &Prev"), this);
    m_prev->setObjectName(QStringLiteral("btPrev"));
    m_prev->setAutoDefault(false);
    m_next = new QPushButton(QStringLiteral("&Next >>"), this);
    m_next->setObjectName(QStringLiteral("btNext"));
    m_next->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("btCancel"));
    m_cancel->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_prev);
    buttons->addWidget(m_next);
    buttons->addWidget(m_cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addWidget(m_pages, 1);
    layout->addLayout(buttons);

    connect(m_prev, &QPushButton::clicked, this, &HolidayWizard::previousPage);
    connect(m_next, &QPushButton::clicked, this, &HolidayWizard::nextPage);
    connect(m_add, &QPushButton::clicked, this, guardedSlot([this](auto &&...) { accept(); }));
    connect(m_cancel, &QPushButton::clicked, this, guardedSlot([this](auto &&...) { reject(); }));
    HintFilter::install(this);

    m_table->onNewRecord = newHolidayDefaults;
    m_table->beforePost = [](Table &t) { applyHolidaySaveRules(t); };
    m_table->open();
    m_table->append();
    m_fields->load(*m_table, false);
    applyTitleShadow(m_title, Options::current().shadows);
    goTo(Intro);
}

// The handle discards a record not added when it goes.
HolidayWizard::~HolidayWizard() = default;

int HolidayWizard::page() const { return m_pages->currentIndex(); }

void HolidayWizard::goTo(int p)
{
    p = std::clamp(p, 0, int(Finish));
    m_pages->setCurrentIndex(p);
    m_prev->setEnabled(p != Intro);
    m_next->setEnabled(p != Finish);
    // On the last page Enter adds the holiday.
    m_next->setDefault(p != Finish);
    m_add->setDefault(p == Finish);
    if (p == Finish)
        m_summary->setText(summaryText());
    if (p == Name)
        m_fields->name->setFocus();
}

void HolidayWizard::nextPage()
{
    m_prev->setEnabled(true);
    m_next->setEnabled(true);
    const int p = page();
    HolidayFields::Problem problem;
    if (p == Name)
        problem = m_fields->checkName(QStringLiteral("Error: The holiday name is blank"));
    else if (p == Who)
        problem = m_fields->checkWho(QStringLiteral("Error: the holiday name must apply to at least one user"));
    else if (p == Dates)
        problem = m_fields->checkDates();
    if (!problem.message.isEmpty()) {
        goTo(p);
        showError(problem.message);
        if (problem.focus)
            problem.focus->setFocus();
        return;
    }
    const bool oneTime = m_fields->oneTime->isChecked();
    if (p == Kind && !oneTime)
        goTo(Day);
    else if (p == Dates && oneTime)
        goTo(Finish);
    else
        goTo(p + 1);
}

void HolidayWizard::previousPage()
{
    m_prev->setEnabled(true);
    m_next->setEnabled(true);
    const int p = page();
    const bool oneTime = m_fields->oneTime->isChecked();
    if (p == Finish && oneTime)
        goTo(Dates);
    else if (p == Day && !oneTime)
        goTo(Kind);
    else
        goTo(p - 1);
}

QString HolidayWizard::summaryText() const
{
    const HolidayFields &f = *m_fields;
    const QChar q = QLatin1Char('"');
    QString s = q + f.name->text() + q + QLatin1Char(' ');
    if (f.everyone->isChecked())
        s += QStringLiteral("for everyone ");
    else
        s += QStringLiteral("for user(s) ") + q + f.who->text() + q + QLatin1Char(' ');
    if (f.oneTime->isChecked())
        return s + QStringLiteral("on a one time basis from ") + DisplayFormats::dateText(f.start->date()) +
               QStringLiteral(" thru ") + DisplayFormats::dateText(f.end->date()) + QLatin1Char(' ');
    s += QStringLiteral("repeating annually ");
    if (f.floatingDay->isChecked())
        s += QStringLiteral("on the ") + f.ordinalText() + QLatin1Char(' ') + f.weekdayText() + QStringLiteral(" of ") +
             f.monthText() + QLatin1Char(' ');
    else
        s += QStringLiteral("on ") + f.monthText() + QLatin1Char(' ') + f.day->currentText() + QLatin1Char(' ');
    if (f.until->isChecked())
        return s + QStringLiteral("until ") + DisplayFormats::dateText(f.untilDate->date());
    return s + QStringLiteral("perpetually");
}

void HolidayWizard::accept()
{
    // A failed save keeps the wizard open with everything chosen.
    bool saved = false;
    if (!guarded([&] {
            m_fields->write(*m_table);
            saved = m_table->post();
        }) ||
        !saved)
        return;
    QDialog::accept();
}

void HolidayWizard::reject()
{
    if (page() == Finish && !askYesNo(QStringLiteral("Really cancel the holiday?")))
        return;
    if (m_table->state() == Table::State::Insert)
        m_table->cancel();
    QDialog::reject();
}

} // namespace dv
