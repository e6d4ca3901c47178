/*
 * Builds a frameless date-picking dialog around a PickCalendar, with a bottom row of month and
 * year panels, spinners, a relative-date or Holidays slot, and Today, OK and Cancel buttons. The
 * calendar's selected date is the dialog's only date state. Every spinner, key and button goes
 * through setDate, which writes the selection and then runs updatePanels to redraw the month, year
 * and relative-date texts from it. Activating a calendar day or pressing OK accepts, and Cancel
 * rejects. The Holidays action goes to a handler shared by every picker in the process, or else to
 * a message naming the holiday.
 */
#include "gui/editing/DatePickerDialog.h"
#include "gui/common/DialogButton.h"
#include "gui/common/HelpWindow.h"

#include "core/common/Clock.h"
#include "core/common/DateHelpers.h"
#include "core/common/Prompter.h"
#include "core/options/Options.h"
#include "gui/common/HintFilter.h"
#include "gui/editing/SpinButtons.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace dv {

namespace {

// A sunken, centred read-out label for the bottom row, at least width pixels wide and carrying the
// given object name.
QLabel *panel(QWidget *parent, const char *name, int width)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAlignment(Qt::AlignCenter);
    l->setMinimumWidth(width);
    return l;
}

} // namespace

// With no window-manager frame, the raised Panel1 frame fills the dialog at zero margins and is
// the dialog's only visible border.
DatePickerDialog::DatePickerDialog(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmPickDate"));
    HelpWindow::installHelpKey(this, QStringLiteral("Date_Time_and_Duration_Pickers"));
    setFixedSize(348, 203);

    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Panel1"));
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setLineWidth(2);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);

    m_calendar = new PickCalendar(frame);
    m_calendar->setObjectName(QStringLiteral("Calendar"));
    // The week start is read from the options once, when the dialog is built, so a later option
    // change does not reach an open picker.
    m_calendar->setFirstDayOfWeek(Options::current().weekStartsSunday ? Qt::Sunday : Qt::Monday);

    m_month = panel(frame, "pnlMonth", 70);
    auto *monthSpinner = new SpinButtons(frame);
    monthSpinner->setObjectName(QStringLiteral("MonthSpinner"));
    monthSpinner->setToolTip(QStringLiteral("PgUp/PgDn - Change the displayed month"));
    m_year = panel(frame, "pnlYear", 40);
    auto *yearSpinner = new SpinButtons(frame);
    yearSpinner->setObjectName(QStringLiteral("YearSpinner"));
    yearSpinner->setToolTip(QStringLiteral("Change the displayed year"));
    m_when = panel(frame, "pnlWhen", 80);
    m_holiday =
        dialogButton(frame, "sbHoliday", QStringLiteral("&Holidays"), QStringLiteral("Click to view holidays."));
    // It stays hidden until updatePanels finds a holiday name for the selected date, and then it
    // takes the relative-date panel's place in the row.
    m_holiday->hide();
    auto *now = dialogButton(frame, "sbNow", QString(), QStringLiteral("Ctrl+Home - Go to today"));
    now->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    m_ok = dialogButton(frame, "btnOk", QStringLiteral("OK"), QStringLiteral("Select date"));
    m_ok->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    m_cancel = dialogButton(frame, "btnCancel", QStringLiteral("Cancel"), QStringLiteral("Cancel"));
    m_cancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    // The three right-hand buttons are narrowed to 30 pixels; showEvent later strips the OK and
    // Cancel texts so only their icons show.
    for (QPushButton *b : {now, m_ok, m_cancel})
        b->setFixedWidth(30);

    auto *row = new QHBoxLayout;
    row->setSpacing(2);
    row->addWidget(m_month);
    row->addWidget(monthSpinner);
    row->addWidget(m_year);
    row->addWidget(yearSpinner);
    row->addWidget(m_when, 1);
    row->addWidget(m_holiday, 1);
    row->addWidget(now);
    row->addWidget(m_ok);
    row->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(3);
    layout->addWidget(m_calendar, 1);
    layout->addLayout(row);

    // Every selection change, by mouse or by calendar keys, redraws the panels. A double-click or
    // Enter on a day (activated) accepts the dialog with that day.
    connect(m_calendar, &QCalendarWidget::selectionChanged, this, &DatePickerDialog::updatePanels);
    connect(m_calendar, &QCalendarWidget::activated, this, &QDialog::accept);
    connect(monthSpinner, &SpinButtons::upClicked, this, &DatePickerDialog::monthUp);
    connect(monthSpinner, &SpinButtons::downClicked, this, &DatePickerDialog::monthDown);
    connect(yearSpinner, &SpinButtons::upClicked, this, &DatePickerDialog::yearUp);
    connect(yearSpinner, &SpinButtons::downClicked, this, &DatePickerDialog::yearDown);
    connect(now, &QPushButton::clicked, this, &DatePickerDialog::goToday);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_holiday, &QPushButton::clicked, this, &DatePickerDialog::showHolidays);

    // The filter goes on each child that exists at this point and on the dialog itself, so Home,
    // PageUp and PageDown work whichever control has the focus. A widget added later would not get
    // it.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
    installEventFilter(this);
    HintFilter::install(this);
    // Starts on today, so date() is valid even if the caller never calls setDate.
    setDate(Clock::today());
}

void DatePickerDialog::setDate(const QDate &date)
{
    // A null or otherwise invalid date falls back to today, so the selection always holds a real
    // date. updatePanels also runs here directly, so the panels follow the date whether or not the
    // calendar signals a change.
    m_calendar->setSelectedDate(date.isValid() ? date : Clock::today());
    updatePanels();
}

QDate DatePickerDialog::date() const { return m_calendar->selectedDate(); }

// The spinners rely on QDate's month and year arithmetic, which keeps the day inside the target
// month. From 31 March, monthUp gives the last day of February and monthDown gives 30 April; from
// 29 February of a leap year, yearUp gives 28 February.
void DatePickerDialog::monthUp() { setDate(date().addMonths(-1)); }
void DatePickerDialog::monthDown() { setDate(date().addMonths(1)); }
void DatePickerDialog::yearUp() { setDate(date().addYears(1)); }
void DatePickerDialog::yearDown() { setDate(date().addYears(-1)); }
void DatePickerDialog::goToday() { setDate(Clock::today()); }

void DatePickerDialog::showEvent(QShowEvent *event)
{
    // The two last buttons show their glyphs only.
    m_ok->setText(QString());
    m_cancel->setText(QString());
    // Recomputes the panels each time the dialog opens, so the month name and holiday state are
    // current when a dialog is shown again.
    updatePanels();
    QDialog::showEvent(event);
    m_calendar->setFocus(); // The keyboard goes to the picker as it opens, also where the desktop
    // does not give new windows the focus.
    activateWindow();
}

// The month is the default locale's full month name (MMMM) and the year has four digits (yyyy). A
// non-empty holiday name for the date swaps the relative-date panel for the Holidays button; both
// have stretch 1 in the row, so the slot keeps its width.
void DatePickerDialog::updatePanels()
{
    const QDate d = date();
    const QLocale locale;
    m_month->setText(locale.toString(d, QStringLiteral("MMMM")));
    m_year->setText(locale.toString(d, QStringLiteral("yyyy")));
    m_when->setText(relativeDateText(d));
    const bool holiday = !m_calendar->holidayName(d).isEmpty();
    m_when->setVisible(!holiday);
    m_holiday->setVisible(holiday);
}

namespace {
std::function<void(const QDate &)> &showHolidaysHandler()
{
    // This function-local static holds one handler for every DatePickerDialog in the process, and
    // it stays empty until setShowHolidaysHandler installs one. Setting it again replaces the
    // handler for all pickers, whether open or not.
    static std::function<void(const QDate &)> handler;
    return handler;
}
} // namespace

void DatePickerDialog::setShowHolidaysHandler(std::function<void(const QDate &)> handler)
{
    showHolidaysHandler() = std::move(handler);
}

void DatePickerDialog::showHolidays()
{
    // With no handler installed, the fallback shows the calendar's holiday name for the selected
    // date in an information message.
    if (showHolidaysHandler())
        showHolidaysHandler()(date());
    else
        showInfo(m_calendar->holidayName(date()));
}

// Home is acted on at key release, so the press itself is not intercepted here; the release jumps
// to today and is consumed. PageUp and PageDown presses move a month back or forward, as monthUp
// and monthDown do, and are consumed, so the focused child does not also handle them. Every other
// event goes on to QDialog's default filtering.
bool DatePickerDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Home) {
        goToday();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_PageUp) {
            setDate(date().addMonths(-1));
            return true;
        }
        if (key->key() == Qt::Key_PageDown) {
            setDate(date().addMonths(1));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace dv
