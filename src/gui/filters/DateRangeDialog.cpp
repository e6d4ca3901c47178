/*
 * Lets the user pick a start and end date through a preset list, two date boxes or a
 * RangeCalendar, and keeps the three in step. Each change path (choosePreset, startChanged,
 * endChanged, calendarSelectionMade) updates the boxes and the preset list with their signals
 * blocked, so one user action never sets off another handler. Each path then calls adjust(), which
 * applies adjustDateSpan, writes back a changed end date and shows the day count. Editing the
 * boxes or the calendar by hand moves the preset list to the DateRange entry. span() reads the
 * result from the two boxes.
 */
#include "gui/filters/DateRangeDialog.h"
#include "gui/common/HelpWindow.h"

#include "core/common/Clock.h"
#include "core/common/DateFormats.h"
#include "core/options/Options.h"
#include "gui/common/HelpTopic.h"
#include "gui/filters/RangeCalendar.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace dv {

namespace {
// Builds a date box with a calendar popup that shows the program's short date format.
QDateEdit *dateBox(const QString &name, QWidget *parent)
{
    auto *box = new QDateEdit(parent);
    box->setObjectName(name);
    box->setCalendarPopup(true);
    box->setDisplayFormat(shortDateFormat());
    box->setMinimumWidth(110);
    return box;
}
} // namespace

// The week start is read from the options once. It sets the calendar's first column and is passed
// to every preset calculation.
DateRangeDialog::DateRangeDialog(const DateSpan &input, QWidget *parent)
    : QDialog(parent), m_weekStartsSunday(Options::current().weekStartsSunday)
{
    setObjectName(QStringLiteral("frmDateRange"));
    HelpWindow::installHelpKey(this, QStringLiteral("Date_Range"));
    setWindowTitle(QStringLiteral("Select a range of dates"));

    auto *presetsBox = new QGroupBox(QStringLiteral("&Date Range"), this);
    m_presets = new QListWidget(presetsBox);
    m_presets->setObjectName(QStringLiteral("lbDateRange"));
    // A row's index is the DateRangePreset value it stands for, because the currentRowChanged
    // handler casts row numbers straight to presets.
    m_presets->addItems(dateRangePresetNames());
    m_presets->setCurrentRow(0);
    auto *presetsLayout = new QVBoxLayout(presetsBox);
    presetsLayout->addWidget(m_presets);

    auto *datesBox = new QGroupBox(this);
    auto *datesLayout = new QGridLayout(datesBox);
    m_start = dateBox(QStringLiteral("dtStart"), datesBox);
    m_end = dateBox(QStringLiteral("dtEnd"), datesBox);
    auto *startLabel = new QLabel(QStringLiteral("&Start Date"), datesBox);
    startLabel->setBuddy(m_start);
    auto *endLabel = new QLabel(QStringLiteral("&End Date"), datesBox);
    endLabel->setBuddy(m_end);
    m_days = new QLabel(datesBox);
    m_days->setObjectName(QStringLiteral("lblDays"));
    m_days->setMinimumWidth(80);
    datesLayout->addWidget(startLabel, 0, 0);
    datesLayout->addWidget(m_start, 1, 0);
    datesLayout->addWidget(endLabel, 0, 1);
    datesLayout->addWidget(m_end, 1, 1);
    datesLayout->addWidget(m_days, 1, 2);
    datesLayout->setColumnStretch(3, 1);

    m_calendar = new RangeCalendar(this);
    m_calendar->setObjectName(QStringLiteral("calRange"));
    m_calendar->setFirstDayOfWeek(m_weekStartsSunday ? Qt::Sunday : Qt::Monday);
    auto *note =
        new QLabel(QStringLiteral("Click on 6-month calendar to select starting and ending dates above."), this);
    note->setObjectName(QStringLiteral("lblNote"));

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btOK"));
    ok->setDefault(true);
    QPushButton *cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btCancel"));
    QPushButton *help = buttons->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole);
    help->setObjectName(QStringLiteral("btHelp"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { showHelpTopic(QStringLiteral("Date_Range")); });

    auto *right = new QVBoxLayout;
    right->addWidget(datesBox);
    right->addWidget(m_calendar, 1);
    right->addWidget(note);
    auto *top = new QHBoxLayout;
    top->addWidget(presetsBox);
    top->addLayout(right, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(buttons);
    presetsBox->setFixedWidth(130);

    // On show: "Date range" chosen, no day count, the input dates.
    {
        const QSignalBlocker b1(m_start);
        const QSignalBlocker b2(m_end);
        // An invalid start becomes today and an invalid end becomes the start, so the dialog
        // always opens on a valid span, at worst a single day.
        m_start->setDate(input.start.isValid() ? input.start : Clock::today());
        m_end->setDate(input.end.isValid() ? input.end : m_start->date());
    }
    m_calendar->setSelection({m_start->date(), m_end->date()});
    // The day count stays empty until the first change calls adjust().
    m_days->clear();

    connect(m_start, &QDateEdit::dateChanged, this, &DateRangeDialog::startChanged);
    connect(m_end, &QDateEdit::dateChanged, this, &DateRangeDialog::endChanged);
    connect(m_calendar, &RangeCalendar::selectionMade, this, &DateRangeDialog::calendarSelectionMade);
    // These connections are made last, so setting the initial row and dates above triggers no
    // handler.
    connect(m_presets, &QListWidget::currentRowChanged, this, [this](int row) { choosePreset(DateRangePreset(row)); });
    m_presets->setFocus();
}

DateSpan DateRangeDialog::span() const { return {m_start->date(), m_end->date()}; }

QString DateRangeDialog::dayCountText() const { return m_days->text(); }

void DateRangeDialog::choosePreset(DateRangePreset preset)
{
    // Moves the list to the preset when it is not already selected. The list's signal is blocked,
    // so this method is not entered again.
    if (m_presets->currentRow() != int(preset)) {
        const QSignalBlocker block(m_presets);
        m_presets->setCurrentRow(int(preset));
    }
    // When dateRangeForPreset gives no span, the row has changed but the dates, calendar and day
    // count stay as they are.
    const std::optional<DateSpan> span = dateRangeForPreset(preset, Clock::today(), m_weekStartsSunday);
    if (!span)
        return;
    setDates(*span);
    m_calendar->setSelection(*span);
    adjust();
}

// Blocking both boxes keeps startChanged and endChanged from firing, which would mark the range
// hand-picked and move the calendar again.
void DateRangeDialog::setDates(const DateSpan &span)
{
    const QSignalBlocker b1(m_start);
    const QSignalBlocker b2(m_end);
    m_start->setDate(span.start);
    m_end->setDate(span.end);
}

// Blocking the list keeps choosePreset from recomputing dates the user has just chosen.
void DateRangeDialog::showHandPicked()
{
    // Dates chosen by hand are no longer the ready-made range shown.
    const QSignalBlocker block(m_presets);
    m_presets->setCurrentRow(int(DateRangePreset::DateRange));
}

void DateRangeDialog::startChanged()
{
    showHandPicked();
    // Only the start edge of the calendar selection moves; any change to the end is left to
    // adjust().
    m_calendar->setSelectionStart(m_start->date());
    adjust();
}

void DateRangeDialog::endChanged()
{
    showHandPicked();
    m_calendar->setSelectionEnd(m_end->date());
    adjust();
}

void DateRangeDialog::calendarSelectionMade()
{
    showHandPicked();
    // Copies the calendar's selection into the boxes without their signals, so the calendar is not
    // updated again from its own change.
    setDates(m_calendar->selection());
    adjust();
}

void DateRangeDialog::adjust()
{
    // Only the end date is compared. If adjustDateSpan changes it, the end box and the whole
    // calendar selection take the adjusted span. The day count always describes the adjusted span,
    // not the raw one.
    const DateSpan adjusted = adjustDateSpan(span());
    if (adjusted.end != m_end->date()) {
        const QSignalBlocker block(m_end);
        m_end->setDate(adjusted.end);
        m_calendar->setSelection(adjusted);
    }
    m_days->setText(daySpanText(adjusted));
}

} // namespace dv
