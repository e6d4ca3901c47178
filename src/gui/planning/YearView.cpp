/*
 * Shows one year as twelve MonthCalendars in a 4×3 grid, one of them current, all drawn by a
 * shared YearDayPainter. The selected date is always the current calendar's date. Clicks, tabbing,
 * the arrow and page keys and the year buttons change the current calendar or its date, and pick
 * then hands that date to the main window through the context callback. m_painting stays false
 * during construction and while layoutCalendars repositions the calendars, and the painter reads
 * it through the drawingEnabled lambda. The window's size and place are read from the settings on
 * opening and written back in done.
 */
#include "gui/planning/YearView.h"
#include "gui/common/HelpWindow.h"

#include "core/filters/FilterAccepts.h"
#include "core/options/Options.h"
#include "core/settings/SettingsStore.h"
#include "gui/common/ButtonIcons.h"
#include "gui/common/Contrast.h"
#include "gui/common/DayMarkPainter.h"
#include "gui/common/DialogButton.h"
#include "gui/common/Guarded.h"
#include "gui/common/MonthCalendar.h"
#include "gui/common/WaitCursor.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>

namespace dv {

namespace {

// The year view's calendars show only their own month's days.
class YearDayPainter : public DayMarkPainter {
public:
    using DayMarkPainter::DayMarkPainter;
    void drawCell(MonthCalendar &calendar, CalendarCell &cell) override
    {
        // Cells of neighbouring months are flagged controlDraws = false and skipped, and only
        // in-month cells reach the base painter.
        if (!cell.inMonth) {
            cell.controlDraws = false;
            return;
        }
        DayMarkPainter::drawCell(calendar, cell);
    }
};

// The same day of the month in another month or year, or that month's last
// day when it is shorter (29 February in a year without one gives the 28th).
QDate sameDayIn(int year, int month, int day)
{
    const QDate first(year, month, 1);
    // The first of the month only supplies daysInMonth. For example, day 31 in April gives min(31,
    // 30) = 30.
    return QDate(year, month, std::min(day, first.daysInMonth()));
}

} // namespace

YearView::YearView(Context context, QWidget *parent) : QDialog(parent), m_context(std::move(context))
{
    WaitCursor wait;
    setObjectName(QStringLiteral("TfrmYear"));
    HelpWindow::installHelpKey(this, QStringLiteral("Planning_and_Overview"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setSizeGripEnabled(true);

    // The painter holds lambdas that capture this dialog. The destructor therefore detaches it
    // from every calendar.
    m_painter = std::make_unique<YearDayPainter>(
        DayMarkPainter::Owner{.drawingEnabled = [this] { return m_painting; },
                              .currentCalendar = [this]() -> const MonthCalendar * { return currentCalendar(); }});
    m_painter->setColorHandle(m_context.colorHandle);
    m_painter->setHolidayHandle(m_context.holidays);
    m_painter->setOptionsReady(true);

    // An invalid context date, for example when no currentDate callback was given, opens the view
    // on today.
    const QDate start = m_context.date.isValid() ? m_context.date : QDate::currentDate();
    m_year = start.year();
    // m_current is a 0-based month index, so March gives 2.
    m_current = start.month() - 1;
    const Qt::DayOfWeek weekStart = Options::current().weekStartsSunday ? Qt::Sunday : Qt::Monday;
    for (int i = 0; i < 12; ++i) {
        auto *cal = new MonthCalendar(this);
        cal->setObjectName(QStringLiteral("cal%1").arg(i + 1));
        cal->setFirstDayOfWeek(weekStart);
        cal->setMarkToday(true);
        cal->setFocusPolicy(Qt::StrongFocus);
        // Only the starting month gets the start date. Every other calendar opens on the first day
        // of its month.
        cal->setDate(i == m_current ? start : QDate(m_year, i + 1, 1));
        cal->setCellPainter(m_painter.get());
        cal->installEventFilter(this);
        // A click first makes its calendar current, then hands that calendar's date on.
        connect(cal, &MonthCalendar::clicked, this, guardedSlot([this, i] {
                    makeCurrent(i);
                    pick();
                }));
        // A double-click on a day of the calendar's own month selects that day, picks it and
        // closes the dialog as accepted. A double-click on another month's day is ignored.
        connect(cal, &MonthCalendar::cellDoubleClicked, this, guardedSlot([this, i, cal](int, int pos, bool inMonth) {
                    if (!inMonth)
                        return;
                    cal->setDate(cal->dateOfCell(pos));
                    makeCurrent(i);
                    pick();
                    accept();
                }));
        m_cals[size_t(i)] = cal;
    }

    m_bar = new QWidget(this);
    m_bar->setObjectName(QStringLiteral("pnlBottom"));
    auto *row = new QHBoxLayout(m_bar);
    row->setContentsMargins(4, 3, 4, 3);
    m_prior = dialogButton(m_bar, "btPrior", QStringLiteral("&Prior"), QStringLiteral("The year before"));
    m_next = dialogButton(m_bar, "btNext", QStringLiteral("&Next"), QStringLiteral("The year after"));
    m_filter = dialogButton(m_bar, "btFilter", QStringLiteral("&Filter"), QStringLiteral("Filter tasks"));
    m_close = dialogButton(m_bar, "btClose", QStringLiteral("Close"));
    row->addWidget(m_prior);
    row->addWidget(m_next);
    row->addWidget(m_filter);
    row->addStretch(1);
    row->addWidget(m_close);
    // The filter is installed on the buttons too, so the arrow and page keys work while a button
    // has focus.
    for (QPushButton *b : {m_prior, m_next, m_filter, m_close})
        b->installEventFilter(this);
    // The selected date moves with the year: the main window follows it.
    connect(m_prior, &QPushButton::clicked, this, guardedSlot([this] {
                priorYear();
                pick();
            }));
    connect(m_next, &QPushButton::clicked, this, guardedSlot([this] {
                nextYear();
                pick();
            }));
    connect(m_filter, &QPushButton::clicked, this, guardedSlot([this] { editFilter(); }));
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    // This builds a tab loop: Close, January through December, Prior, Next, Filter, then Close
    // again.
    for (int i = 0; i < 12; ++i)
        setTabOrder(i == 0 ? static_cast<QWidget *>(m_close) : m_cals[size_t(i - 1)], m_cals[size_t(i)]);
    setTabOrder(m_cals[11], m_prior);
    setTabOrder(m_prior, m_next);
    setTabOrder(m_next, m_filter);
    setTabOrder(m_filter, m_close);

    const SettingsStore &s = SettingsStore::instance();
    resize(s.readProperty(RootProperties::YearWidth), s.readProperty(RootProperties::YearHeight));
    move(s.readProperty(RootProperties::YearLeft), s.readProperty(RootProperties::YearTop));

    makeCurrent(m_current);
    updateTitle();
    updateFilterPicture();
    // Painting is switched on only after the current calendar, the title and the filter icon are
    // set.
    m_painting = true;
    currentCalendar()->setFocus();
}

YearView::~YearView()
{
    // The destructor body runs before m_painter is destroyed, but the calendars, as child widgets,
    // live until the QDialog base is destroyed. Detaching them here keeps them from holding a
    // pointer to the deleted painter.
    for (MonthCalendar *cal : m_cals)
        cal->setCellPainter(nullptr);
}

QDate YearView::selectedDate() const { return currentCalendar()->date(); }

void YearView::updateTitle()
{
    // The year is padded to four digits, so 987 shows as 0987.
    setWindowTitle(QStringLiteral("Yearly calendar for %1").arg(m_year, 4, 10, QLatin1Char('0')));
}

void YearView::updateFilterPicture()
{
    m_filter->setIcon(ButtonIcons::icon(filterIsActive() ? QStringLiteral("filteron") : QStringLiteral("filteroff")));
}

void YearView::repaintCalendars()
{
    for (MonthCalendar *cal : m_cals)
        cal->update();
}

void YearView::makeCurrent(int index)
{
    m_current = index;
    const QColor plain = palette().color(QPalette::Button);
    // The highlight is passed through withContrast against the button colour with 3.0. Only the
    // current calendar gets it as its selected background, together with a frame and a raised
    // 2-pixel bevel.
    const QColor highlight = withContrast(palette().color(QPalette::Highlight), plain, 3.0);
    for (int i = 0; i < 12; ++i) {
        MonthCalendar *cal = m_cals[size_t(i)];
        const bool current = i == index;
        cal->setSelectedBackground(current ? highlight : plain);
        cal->setSelectedFrame(current);
        cal->setOuterBevel(current ? MonthCalendar::Bevel::Raised : MonthCalendar::Bevel::Lowered);
        cal->setBevelWidth(current ? 2 : 1);
    }
    // Focus moves only when the dialog is visible. The constructor focuses the current calendar
    // itself at its end.
    if (isVisible())
        currentCalendar()->setFocus();
}

void YearView::pick()
{
    if (m_context.pickDate)
        m_context.pickDate(selectedDate());
}

void YearView::shiftYear(int years)
{
    WaitCursor wait;
    m_year += years;
    for (int i = 0; i < 12; ++i) {
        MonthCalendar *cal = m_cals[size_t(i)];
        // Each calendar keeps its day of the month in the new year. For example, 29 February 2024
        // shifted by +1 becomes 28 February 2025.
        cal->setDate(sameDayIn(m_year, i + 1, cal->day()));
    }
    updateTitle();
}

void YearView::priorYear() { shiftYear(-1); }

void YearView::nextYear() { shiftYear(1); }

void YearView::editFilter()
{
    if (m_context.editFilter)
        m_context.editFilter();
    // The filter can change which days are marked, so all twelve calendars repaint, whether or not
    // the filter dialog was confirmed.
    repaintCalendars();
    updateFilterPicture();
}

void YearView::moveDays(int days)
{
    const QDate target = selectedDate().addDays(days);
    // Arrow moves stay within the shown year. For example, Down on 28 December targets 4 January
    // of the next year and is ignored.
    if (target.year() != m_year)
        return;
    // Crossing into another month makes that month's calendar current before its date is set.
    if (target.month() - 1 != m_current)
        makeCurrent(target.month() - 1);
    currentCalendar()->setDate(target);
}

void YearView::pageUp()
{
    // On January, Page Up goes to the previous year and stays on January. Otherwise it moves to
    // the previous month and keeps that calendar's own date.
    if (m_current == 0)
        priorYear();
    else
        makeCurrent(m_current - 1);
}

void YearView::pageDown()
{
    if (m_current == 11)
        nextYear();
    else
        makeCurrent(m_current + 1);
    // Page Down always lands on the first of the month it reaches. For example, from December it
    // reaches 1 January of the next year.
    currentCalendar()->setDate(QDate(m_year, m_current + 1, 1));
}

bool YearView::handleKey(int key)
{
    switch (key) {
    case Qt::Key_Left:
        moveDays(-1);
        break;
    case Qt::Key_Right:
        moveDays(1);
        break;
    case Qt::Key_Up:
        moveDays(-7);
        break;
    case Qt::Key_Down:
        moveDays(7);
        break;
    case Qt::Key_PageUp:
        pageUp();
        break;
    case Qt::Key_PageDown:
        pageDown();
        break;
    default:
        return false;
    }
    // Whatever moved, the current calendar counts as clicked.
    makeCurrent(m_current);
    pick();
    return true;
}

bool YearView::eventFilter(QObject *watched, QEvent *event)
{
    // Keys reach the window before its controls.
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Ctrl and Alt combinations pass through untouched, so button mnemonics such as Alt+P
        // still work.
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return QDialog::eventFilter(watched, event);
        bool handled = false;
        // A handled key stops here, so the calendar under focus does not also move its own date.
        guarded([&] { handled = handleKey(key->key()); });
        if (handled)
            return true;
    } else if (event->type() == QEvent::FocusIn) {
        // Tabbing onto a calendar makes it current, as a click would.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // The index is 12 when the watched object is not a calendar, for example a button.
        const int index = int(std::find(m_cals.begin(), m_cals.end(), watched) - m_cals.begin());
        // Only Tab and Backtab count here; a mouse click is handled by the clicked signal. A
        // calendar that is already current is left alone.
        if (index < 12 && index != m_current && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)) {
            guarded([&] {
                makeCurrent(index);
                pick();
            });
        }
    }
    return QDialog::eventFilter(watched, event);
}

void YearView::keyPressEvent(QKeyEvent *event)
{
    bool handled = false;
    // This handles keys that reach the dialog itself, with the same rules as eventFilter.
    if (!(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        guarded([&] { handled = handleKey(event->key()); });
    if (!handled)
        QDialog::keyPressEvent(event); // Escape closes
}

void YearView::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    layoutCalendars();
}

void YearView::layoutCalendars()
{
    // The previous painting state is restored afterwards, so a layout that runs during
    // construction does not switch painting on early.
    const bool painting = m_painting;
    m_painting = false;
    setUpdatesEnabled(false);
    const int barHeight = m_bar->sizeHint().height();
    // Calendars are placed at col * (w - 1) with w one pixel over a quarter, so neighbours overlap
    // by one pixel. For example, a width of 801 gives w = 201 and x positions 0, 200, 400 and 600.
    const int w = width() / 4 + 1;
    const int h = std::max(0, (height() - barHeight) / 3);
    // Heights below 50 give 4 point, below 75 give 6 point, and otherwise the options' calendar
    // font size is used. That size is -1 when the font is set in pixels, which the fontSize > 0
    // test skips.
    const int fontSize = h < 50 ? 4 : h < 75 ? 6 : Options::current().calendarFont.pointSize();
    for (int i = 0; i < 12; ++i) {
        MonthCalendar *cal = m_cals[size_t(i)];
        const int col = i % 4;
        const int row = i / 4;
        cal->setGeometry(col * (w - 1), row * (h + 1), w, h);
        // The weekday header needs more than 106 pixels of height, labels need more than 50, and
        // raised labels need at least 75.
        cal->setShowWeekdayHeader(h > 106);
        cal->setShowLabels(h > 50);
        cal->setLabelStyle(h >= 75 ? MonthCalendar::TextStyle::Raised : MonthCalendar::TextStyle::Flat);
        if (fontSize > 0)
            cal->setAllFontSizes(fontSize);
    }
    const int barTop = 3 * (h + 1);
    // The button bar fills everything below the three rows, and it is never shorter than its
    // preferred height.
    m_bar->setGeometry(0, barTop, width(), std::max(barHeight, height() - barTop));
    setUpdatesEnabled(true);
    m_painting = painting;
    repaintCalendars();
}

void YearView::done(int result)
{
    // done runs for every close (Close, Escape or a double-click), so the size and place are saved
    // each time.
    SettingsStore &s = SettingsStore::instance();
    s.writeProperty(RootProperties::YearHeight, height());
    s.writeProperty(RootProperties::YearWidth, width());
    s.writeProperty(RootProperties::YearTop, y());
    s.writeProperty(RootProperties::YearLeft, x());
    QDialog::done(result);
}

} // namespace dv
