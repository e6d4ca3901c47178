/*
 * Shows one month of tasks as a table of time slots, one column per day, for one chosen person or
 * for everybody. The dialog opens the events table once, with the current filter installed. Each
 * rebuild makes a fresh ActivityChart for the month, interval and person. It shades weekends,
 * today and holidays, places every task, and hands the chart to ActivityGridModel. Qt's table
 * queries are answered from that chart, and SlotDelegate paints the day cells. A click lists the
 * day's holidays and the tasks of the clicked run in a floating list over the grid. The interval
 * choice, the top visible row and the window placement are stored in done() and read back in the
 * constructor.
 */
#include "gui/planning/ActivityGridView.h"
#include "gui/common/HelpWindow.h"

#include "core/common/Clock.h"
#include "core/common/Session.h"
#include "core/filters/FilterAccepts.h"
#include "core/filters/FilterSettings.h"
#include "core/holidays/HolidayFinder.h"
#include "core/options/Options.h"
#include "core/records/DataModule.h"
#include "core/records/Tables.h"
#include "core/reports/Reports.h"
#include "core/settings/DisplayFormats.h"
#include "core/settings/SettingsStore.h"
#include "gui/common/ButtonIcons.h"
#include "gui/common/DialogButton.h"
#include "gui/common/Guarded.h"
#include "gui/common/WaitCursor.h"
#include "gui/reports/ReportPreview.h"
#include "gui/startup/FillUserCombo.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace dv {

namespace {

// Index of the interval combo, 0 to 2. The constructor treats any stored value outside that range
// as 1.
const SettingValue<int> kHours{"frmTaskGrid", "Hours", 1};
// Stored as the first visible row plus 2, so an empty grid (rowAt gives -1) stores 1. The
// constructor ignores anything below 2; for example, a stored 30 scrolls row 28 to the top.
const SettingValue<int> kTopRow{"TaskGridTop", "TopRow", 1};
const char *const kPlacementSection = "frmTaskGrid";
const char *const kPlacementName = "frmNote";

const QColor kWeekend(225, 225, 225);
const QColor kToday(50, 205, 50); // lime green
const QColor kMultiple(Qt::red);
const QColor kGridLine(205, 205, 205);
const QColor kHourLine(150, 150, 150); // the top of every full hour, when slots are shorter
// Pixel widths of a day column and of the label columns. restorePlacement also uses them to size a
// fresh window for 31 days.
constexpr int kDayWidth = 24;
constexpr int kLabelWidth = 58;

// Rows of the chart: the time slots. Columns: the days 1..n, then a column
// repeating the time labels. The day numbers with their weekday letters and
// the time labels are the headers, which stay in place while the grid scrolls.
constexpr int kShadeRole = Qt::UserRole + 1;   // SlotMark as int
// Only the label column answers kCurrentRole and only day cells answer kShadeRole and kHourRole.
// SlotDelegate tells the two kinds of cell apart by whether kShadeRole is valid.
constexpr int kCurrentRole = Qt::UserRole + 2; // the current-time label
constexpr int kHourRole = Qt::UserRole + 3;    // the slot starts a full hour

} // namespace

// Answers the view from a chart it does not own: the dialog's m_chart does. setChart must
// therefore be given a new pointer, or nullptr, before the chart it holds is destroyed.
class ActivityGridModel : public QAbstractTableModel {
public:
    // The colours that come from options and the palette. The weekend, today and multiple colours
    // are fixed constants instead.
    struct Colours {
        QColor free, holiday, done, notDone;
    };

    // The model reset makes the view query row and column counts again. currentSlot is only
    // compared with row numbers, so -1 marks no row.
    void setChart(const ActivityChart *chart, const QDate &today, int currentSlot)
    {
        beginResetModel();
        m_chart = chart;
        m_today = today;
        m_current = currentSlot;
        endResetModel();
    }
    void setColours(const Colours &c) { m_colours = c; }
    const Colours &colours() const { return m_colours; }

    // Free and any value not listed in the switch both end at the free colour.
    QColor colourOf(SlotMark m) const
    {
        switch (m) {
        case SlotMark::Weekend:
            return kWeekend;
        case SlotMark::Today:
            return kToday;
        case SlotMark::Holiday:
            return m_colours.holiday;
        case SlotMark::Done:
            return m_colours.done;
        case SlotMark::NotDone:
            return m_colours.notDone;
        case SlotMark::Multiple:
            return kMultiple;
        case SlotMark::Free:
            break;
        }
        return m_colours.free;
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() || !m_chart ? 0 : m_chart->interval().slotsPerDay;
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        // One column per day plus a trailing label column; for a 28-day month there are 29
        // columns, with the labels in column 28.
        return parent.isValid() || !m_chart ? 0 : m_chart->days() + 1;
    }
    // Day columns are 0 to days-1, so the index equal to days() is the label column.
    bool isLabelColumn(int column) const { return m_chart && column == m_chart->days(); }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!m_chart || !index.isValid())
            return {};
        // The right-hand label column repeats the slot labels and puts "<" before the current
        // slot, while the left header appends ">" to it.
        if (isLabelColumn(index.column())) {
            switch (role) {
            case Qt::DisplayRole:
                return (index.row() == m_current ? QStringLiteral("<") : QString()) + m_chart->slotLabel(index.row());
            case Qt::TextAlignmentRole:
                return int(Qt::AlignCenter);
            case kCurrentRole:
                return index.row() == m_current;
            default:
                return {};
            }
        }
        // Columns count from 0 but chart days from 1, so column 0 is day 1.
        const SlotMark m = m_chart->mark(index.column() + 1, index.row());
        switch (role) {
        case kHourRole:
            // Asked for only when slots are shorter than an hour, and never for row 0. With
            // 15-minute slots, rows whose start falls on minute 0 get the darker line on their top
            // edge.
            return index.row() > 0 && m_chart->interval().minutes < 60 && m_chart->slotStart(index.row()).minute() == 0;
        case Qt::DisplayRole:
            // A taken cell's text is the mark's own char value; free cells stay blank.
            return m == SlotMark::Free ? QString() : QString(QLatin1Char(char(m)));
        case kShadeRole:
            return int(m);
        case Qt::BackgroundRole:
            return colourOf(m);
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (!m_chart)
            return {};
        if (orientation == Qt::Vertical) {
            if (role == Qt::DisplayRole)
                return m_chart->slotLabel(section) + (section == m_current ? QStringLiteral(">") : QString());
            if (role == Qt::BackgroundRole && section == m_current)
                return kToday;
            return {};
        }
        if (isLabelColumn(section))
            return {};
        const QDate date = m_chart->dateOf(section + 1);
        if (role == Qt::DisplayRole) {
            static const QString letters = QStringLiteral("SMTWTFS");
            // dayOfWeek runs from 1 (Monday) to 7 (Sunday), so %7 puts Sunday at index 0 ('S') and
            // Wednesday at 3 ('W'). The header text is two lines, which is why build() makes the
            // header two font lines high.
            return QStringLiteral("%1\n%2").arg(section + 1).arg(letters.at(date.dayOfWeek() % 7));
        }
        // Today is tested before the weekend, so today on a Saturday or Sunday shows the today
        // colour.
        if (role == Qt::BackgroundRole && date == m_today)
            return kToday;
        if (role == Qt::BackgroundRole && date.dayOfWeek() >= 6)
            return kWeekend;
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // The click handlers also return early on this column, so label cells never open the list.
        if (isLabelColumn(index.column()))
            return Qt::ItemIsEnabled; // the last label column cannot be selected
        return QAbstractTableModel::flags(index);
    }

private:
    const ActivityChart *m_chart = nullptr;
    QDate m_today;
    // -1 until a chart is set, and again after the destructor clears the model.
    int m_current = -1;
    Colours m_colours;
};

namespace {

// Paints a slot in its colour, several tasks at once with a dark hatching
// over the red so that they never look like one open task (whose colour is
// red too by default), and frames the current-time label.
class SlotDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Label cells have no kShadeRole and get the default painting, plus a frame when they hold the
    // current time. Day cells skip the base class entirely: a fill, then the hatching, the hour
    // line and a dotted focus frame.
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QVariant shade = index.data(kShadeRole);
        if (!shade.isValid()) {
            QStyledItemDelegate::paint(p, option, index);
            if (index.data(kCurrentRole).toBool()) {
                p->save();
                p->setPen(QPen(kToday, 2));
                // Inset by one pixel so the 2-pixel pen stays inside the cell.
                p->drawRect(option.rect.adjusted(1, 1, -1, -1));
                p->restore();
            }
            return;
        }
        const auto mark = SlotMark(shade.toInt());
        p->fillRect(option.rect, index.data(Qt::BackgroundRole).value<QColor>());
        if (mark == SlotMark::Multiple)
            p->fillRect(option.rect, QBrush(QColor(110, 0, 0), Qt::BDiagPattern));
        if (index.data(kHourRole).toBool()) {
            p->save();
            p->setPen(kHourLine);
            p->drawLine(option.rect.topLeft(), option.rect.topRight());
            p->restore();
        }
        if (option.state & QStyle::State_HasFocus) {
            p->save();
            p->setPen(QPen(Qt::black, 1, Qt::DotLine));
            // Shrunk by one on the right and bottom so the 1-pixel frame falls inside the cell
            // rect.
            p->drawRect(option.rect.adjusted(0, 0, -1, -1));
            p->restore();
        }
    }
};

// A small box of the legend in a slot's colour.
QWidget *legendEntry(QWidget *parent, const QColor &colour, const QString &text, bool hatched = false)
{
    // The swatch is 14 by 14 pixels. Each QPainter lives in its own scope, so it has ended before
    // the next one starts and before the pixmap goes to the label.
    auto *box = new QLabel(parent);
    QPixmap swatch(14, 14);
    swatch.fill(colour);
    if (hatched) {
        QPainter p(&swatch);
        p.fillRect(swatch.rect(), QBrush(QColor(110, 0, 0), Qt::BDiagPattern));
    }
    {
        QPainter p(&swatch);
        p.setPen(Qt::darkGray);
        // With a 1-pixel pen, the rectangle 0..13 outlines the outermost pixels of the swatch.
        p.drawRect(0, 0, 13, 13);
    }
    box->setPixmap(swatch);
    auto *w = new QWidget(parent);
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 6, 0);
    row->setSpacing(4);
    row->addWidget(box);
    row->addWidget(new QLabel(text, w));
    return w;
}

} // namespace

// Builds the widgets and wires them, then shows the current month with the stored interval for
// everybody, and restores the scroll row and the window placement.
ActivityGridView::ActivityGridView(Context context, QWidget *parent) : QDialog(parent), m_context(std::move(context))
{
    WaitCursor wait;
    setObjectName(QStringLiteral("TfrmTaskGrid"));
    HelpWindow::installHelpKey(this, QStringLiteral("Planning_and_Overview"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setSizeGripEnabled(true);

    // Tasks are read through this table in build(). It is kept open on the date-and-time index,
    // and the filter installed here is reinstalled after each filter edit.
    DataModule &dm = *m_context.data;
    m_events = std::make_unique<Table>(dm.store(), TableNames::Events);
    m_events->setIndexName(IndexNames::DateTime);
    m_events->open();
    installFilter(*m_events, FilterSettings::instance());

    const Options &o = Options::current();
    m_model = new ActivityGridModel;
    m_model->setParent(this);
    // Free slots use the palette's base colour, so they look like empty table cells.
    m_model->setColours({palette().color(QPalette::Base), o.holidayBack, o.doneBack, o.notDoneBack});

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("grdActivity"));
    m_grid->setModel(m_model);
    m_grid->setItemDelegate(new SlotDelegate(m_grid));
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setShowGrid(true);
    m_grid->setStyleSheet(QStringLiteral("QTableView { gridline-color: %1; }").arg(kGridLine.name()));
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->horizontalHeader()->setDefaultSectionSize(kDayWidth);
    m_grid->horizontalHeader()->setMinimumSectionSize(10);
    m_grid->horizontalHeader()->setHighlightSections(false);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->verticalHeader()->setDefaultSectionSize(15);
    m_grid->verticalHeader()->setMinimumSectionSize(10);
    m_grid->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_grid->verticalHeader()->setHighlightSections(false);
    m_grid->setToolTip(QStringLiteral("Click on a colored cell to view events"));
    // The popup is placed at the cursor when the cursor lies in the clicked cell, and at the
    // cell's centre otherwise.
    connect(m_grid, &QTableView::clicked, this, guardedSlot([this](const QModelIndex &index) {
                if (!index.isValid() || m_model->isLabelColumn(index.column()))
                    return;
                const QPoint at = m_grid->viewport()->mapFromGlobal(QCursor::pos());
                const QRect cell = m_grid->visualRect(index);
                showBlock(index.column() + 1, index.row(), cell.contains(at) ? at : cell.center());
            }));
    // Enter on a slot opens its list as a click does.
    connect(m_grid, &QTableView::activated, this, guardedSlot([this](const QModelIndex &index) {
                if (!index.isValid() || m_model->isLabelColumn(index.column()))
                    return;
                showBlock(index.column() + 1, index.row(), m_grid->visualRect(index).center());
            }));
    // The list lives in viewport coordinates and would stay behind while the cells scroll, so any
    // scroll hides it.
    connect(m_grid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { hideList(); });
    connect(m_grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { hideList(); });

    // As a child of the viewport, the list is positioned directly with visualRect coordinates.
    // With no focus policy, the keyboard stays on the grid.
    m_list = new QListWidget(m_grid->viewport());
    m_list->setObjectName(QStringLiteral("lbEvents"));
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setFrameShape(QFrame::Box);
    m_list->setStyleSheet(QStringLiteral("QListWidget { background: #ffffe1; color: black; }"));
    m_list->hide();

    // The bottom panel: legend, person, interval, month and command buttons.
    auto *bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("pnlBottom"));
    auto *legend = new QHBoxLayout;
    legend->setSpacing(2);
    legend->addWidget(legendEntry(bottom, kMultiple, QStringLiteral("Multiple tasks"), true));
    legend->addWidget(legendEntry(bottom, o.holidayBack, QStringLiteral("Holiday")));
    legend->addWidget(legendEntry(bottom, kToday, QStringLiteral("Today")));
    legend->addWidget(legendEntry(bottom, kWeekend, QStringLiteral("Weekend")));
    legend->addWidget(legendEntry(bottom, o.doneBack, QStringLiteral("Done tasks")));
    legend->addWidget(legendEntry(bottom, o.notDoneBack, QStringLiteral("Not done tasks")));
    legend->addStretch(1);

    m_who = new QComboBox(bottom);
    m_who->setObjectName(QStringLiteral("cbWho"));
    fillUserCombo(m_who, dm.tblUsers, true);
    // Index 0 is read by person() as everybody. This is set before the change signal is connected,
    // so it triggers no build.
    m_who->setCurrentIndex(0);
    auto *whoLabel = new QLabel(QStringLiteral("&User:"), bottom);
    whoLabel->setBuddy(m_who);
    m_intervalBox = new QComboBox(bottom);
    m_intervalBox->setObjectName(QStringLiteral("cbInterval"));
    // The item order is the choice 0..2 passed to SlotInterval::fromChoice and stored under
    // kHours.
    m_intervalBox->addItems({QStringLiteral("15 Minute Interval"), QStringLiteral("30 Minute Interval"),
                             QStringLiteral("1 Hour Interval")});
    auto *intervalLabel = new QLabel(QStringLiteral("I&nterval:"), bottom);
    intervalLabel->setBuddy(m_intervalBox);

    auto *prev = dialogButton(bottom, "btPrevMonth", QStringLiteral("< Pre&v"), QStringLiteral("Previous month"));
    auto *today = dialogButton(bottom, "btThisMonth", QStringLiteral("T&his month"), QStringLiteral("This month"));
    auto *next = dialogButton(bottom, "btNextMonth", QStringLiteral("Ne&xt >"), QStringLiteral("Next month"));
    m_filter = dialogButton(bottom, "btFilter", QStringLiteral("&Filter"));
    auto *print = dialogButton(bottom, "btPrint", QStringLiteral("&Print"), QStringLiteral("Print this page"));
    auto *close = dialogButton(bottom, "btClose", QStringLiteral("&Close"));

    auto *controls = new QHBoxLayout;
    controls->addWidget(whoLabel);
    controls->addWidget(m_who);
    controls->addSpacing(8);
    controls->addWidget(intervalLabel);
    controls->addWidget(m_intervalBox);
    controls->addSpacing(8);
    controls->addWidget(prev);
    controls->addWidget(today);
    controls->addWidget(next);
    controls->addStretch(1);
    controls->addWidget(m_filter);
    controls->addWidget(print);
    controls->addWidget(close);
    auto *bottomLayout = new QVBoxLayout(bottom);
    bottomLayout->setContentsMargins(6, 4, 6, 6);
    bottomLayout->addLayout(legend);
    bottomLayout->addLayout(controls);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_grid, 1);
    layout->addWidget(bottom);

    connect(prev, &QPushButton::clicked, this, guardedSlot([this] { previousMonth(); }));
    connect(today, &QPushButton::clicked, this, guardedSlot([this] { thisMonth(); }));
    connect(next, &QPushButton::clicked, this, guardedSlot([this] { nextMonth(); }));
    connect(m_filter, &QPushButton::clicked, this, guardedSlot([this] { editFilter(); }));
    connect(print, &QPushButton::clicked, this, guardedSlot([this] { this->print(); }));
    // Close, like Esc, ends in done(), which stores the settings.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    // Opening: this month, the stored interval, everybody.
    m_month = Clock::today();
    int choice = SettingsStore::instance().read(kHours);
    if (choice < 0 || choice > 2)
        choice = 1;
    {
        // Both the index change and the first build happen before the change handler is connected
        // at the next statement. The chart is built only once, without the 07:00 scroll that
        // applyInterval adds for user changes.
        const QSignalBlocker quiet(m_intervalBox);
        m_intervalBox->setCurrentIndex(choice);
    }
    applyInterval(choice, false);
    connect(m_intervalBox, &QComboBox::currentIndexChanged, this,
            guardedSlot([this](int index) { applyInterval(index, true); }));
    connect(m_who, &QComboBox::currentIndexChanged, this, guardedSlot([this] {
                build();
                hideList();
            }));
    updateFilterPicture();
    const int topRow = SettingsStore::instance().read(kTopRow);
    // A stored top row is used only if it still fits the row count. Otherwise, for 15 or 30 minute
    // slots, 07:00 is scrolled to the top: row 7*60/15 = 28 or 7*60/30 = 14. Choice 2 stays at the
    // top.
    if (topRow >= 2 && topRow - 2 < m_model->rowCount())
        m_grid->scrollTo(m_model->index(topRow - 2, 0), QAbstractItemView::PositionAtTop);
    else if (choice != 2)
        m_grid->scrollTo(m_model->index(7 * 60 / m_interval.minutes, 0), QAbstractItemView::PositionAtTop);
    restorePlacement();
}

// The m_chart member is destroyed before the QObject base deletes the child model and grid, which
// is why the chart is detached first.
ActivityGridView::~ActivityGridView()
{
    // The grid and its headers outlive the chart: they must not read it.
    m_model->setChart(nullptr, {}, -1);
}

// Index 0, or -1 when the combo is empty, means everybody, shown as an empty string.
QString ActivityGridView::person() const { return m_who->currentIndex() <= 0 ? QString() : m_who->currentText(); }

// Rebuilds for the new interval. Only a user change scrolls, and only for slots shorter than an
// hour.
void ActivityGridView::applyInterval(int choice, bool scroll)
{
    m_interval = SlotInterval::fromChoice(choice);
    build();
    if (scroll && m_interval.minutes < 60) {
        // 07:00 at the top: the working day in view.
        m_grid->scrollTo(m_model->index(7 * 60 / m_interval.minutes, 0), QAbstractItemView::PositionAtTop);
    }
}

// Makes a new chart for m_month, m_interval and the chosen person. It is swapped into the model
// before the old chart is freed: setChart first, then the move into m_chart deletes the previous
// one. Reversing those two steps would leave the model reading a freed chart during its reset.
void ActivityGridView::build()
{
    WaitCursor wait;
    const QDate today = Clock::today();
    auto chart = std::make_unique<ActivityChart>(m_month, m_interval);
    const QString who = person();
    Table &holidays = m_context.data->tblHoliday;
    {
        // The batch lives for the whole day loop and ends before the tasks are read.
        const HolidayLookupBatch batch(holidays);
        for (int day = 1; day <= chart->days(); ++day) {
            const QDate date = chart->dateOf(day);
            // Only whether the lookup finds anything matters here; showBlock asks again for the
            // entries themselves.
            const bool holiday = !findHolidays(holidays, who, true, nullptr, date).isEmpty();
            chart->shadeDay(day, date.dayOfWeek() >= 6, date == today, holiday);
        }
    }
    // Kept for showBlock, which lists the tasks covering a clicked run.
    m_tasks = readChartTasks(*m_events, m_month, who);
    for (const ChartTask &t : std::as_const(m_tasks))
        chart->place(t.date, t.time, t.duration, t.done);
    const int current = chart->currentSlot(Clock::now().time());
    m_model->setChart(chart.get(), today, current);
    m_chart = std::move(chart);
    const int days = m_chart->days();
    // The model reset drops the column sizes, so each build sets the day widths and the wider
    // label column again.
    for (int column = 0; column < days; ++column)
        m_grid->horizontalHeader()->resizeSection(column, kDayWidth);
    m_grid->horizontalHeader()->resizeSection(days, kLabelWidth);
    m_grid->horizontalHeader()->setFixedHeight(m_grid->fontMetrics().height() * 2 + 6);
    m_grid->verticalHeader()->setFixedWidth(kLabelWidth);
    m_grid->doItemsLayout(); // the scroll range of the new rows, before anyone scrolls
    setWindowTitle(QStringLiteral("Task Grid for %1").arg(QLocale().toString(m_month, QStringLiteral("MMMM yyyy"))));
}

// Rebuilds for the month holding date and hides any open list, whose lines would belong to the old
// month.
void ActivityGridView::showMonth(const QDate &date)
{
    m_month = date;
    build();
    hideList();
}

void ActivityGridView::previousMonth()
{
    // Steps from the first of the month, so day numbers that the target month lacks (31 March to
    // February) never come into play.
    const QDate first(m_month.year(), m_month.month(), 1);
    showMonth(first.addMonths(-1));
}

void ActivityGridView::nextMonth()
{
    const QDate first(m_month.year(), m_month.month(), 1);
    showMonth(first.addMonths(1));
}

void ActivityGridView::thisMonth() { showMonth(Clock::today()); }

// Runs the filter dialog when one is supplied and ignores its result. The filter is reinstalled
// and the chart rebuilt either way, and the button icon follows the filter's state.
void ActivityGridView::editFilter()
{
    if (m_context.editFilter)
        m_context.editFilter();
    installFilter(*m_events, FilterSettings::instance());
    build();
    hideList();
    updateFilterPicture();
}

void ActivityGridView::updateFilterPicture()
{
    m_filter->setIcon(ButtonIcons::icon(filterIsActive() ? QStringLiteral("filteron") : QStringLiteral("filteroff")));
}

void ActivityGridView::hideList() { m_list->hide(); }

// The first click also clears the hint tooltip, once. The day's holidays are always listed, but
// tasks only when the slot carries a task mark. Those are the tasks the chart counts as covering
// the slot's run of taken slots. With no lines the list stays hidden.
void ActivityGridView::showBlock(int day, int slot, const QPoint &point)
{
    hideList();
    if (!m_clicked) {
        m_clicked = true;
        m_grid->setToolTip(QString());
    }
    const QDate date = m_chart->dateOf(day);
    m_list->clear();
    QStringList found;
    findHolidays(m_context.data->tblHoliday, person(), false, &found, date);
    for (const QString &entry : std::as_const(found))
        m_list->addItem(QStringLiteral("Holiday : %1").arg(entry));
    if (isTaskMark(m_chart->mark(day, slot))) {
        const ActivityChart::Block block = m_chart->blockAt(day, slot);
        for (const ChartTask &t : std::as_const(m_tasks)) {
            if (m_chart->covers(t, day, block))
                m_list->addItem(chartTaskLine(t, DisplayFormats::timeText(t.time)));
        }
    }
    if (m_list->count() == 0)
        return;

    // Beside the mouse, inside the grid, above its bottom edge.
    const QWidget *area = m_grid->viewport();
    const int lineHeight = m_list->fontMetrics().height() + 2;
    int width = 0;
    for (int i = 0; i < m_list->count(); ++i)
        width = std::max(width, m_list->fontMetrics().horizontalAdvance(m_list->item(i)->text()));
    // The width is the longest line plus 24, capped at the viewport width less 10. The height has
    // room for one line more than the count.
    width = std::min(width + 24, area->width() - 10);
    int height = (m_list->count() + 1) * lineHeight;
    int x = point.x() + 15;
    if (x + width > area->width())
        x = std::max(0, area->width() - width - 15);
    int y = point.y() + 10;
    // With less than 50 pixels below the point, the list moves up 50. It is then shortened to end
    // 20 pixels above the bottom, keeping at least two lines. For example, in a 400-pixel viewport
    // a click at y 380 gives y 390, then 340. Three 16-pixel lines (height 64) would end at 404,
    // past 380, so the height becomes max(32, 40) = 40.
    if (area->height() - y < 50)
        y = std::max(0, y - 50);
    if (y + height > area->height() - 20)
        height = std::max(lineHeight * 2, area->height() - 20 - y);
    m_list->setGeometry(x, y, width, height);
    m_list->show();
    m_list->raise();
}

// Prints a snapshot of the whole dialog, taken now and captured by value. It is scaled to the page
// keeping its aspect ratio, from the page's top-left corner.
void ActivityGridView::print()
{
    const QPixmap image = grab();
    ReportPreview::show(this, windowTitle(), [image](QPagedPaintDevice &device, const std::function<bool(int)> &) {
        QPainter p(&device);
        const QRect page(0, 0, device.width(), device.height());
        const QSize fitted = image.size().scaled(page.size(), Qt::KeepAspectRatio);
        p.drawPixmap(QRect(QPoint(0, 0), fitted), image);
        return 1;
    });
}

// A stored placement wins. Otherwise the width is 2*58 + 31*24 = 860 pixels plus the scroll bar,
// frames and 4, but never below sizeHint. The height is 640, and the window is centred on its
// screen or the primary one.
void ActivityGridView::restorePlacement()
{
    WindowPlacement p;
    if (SettingsStore::instance().restoreWindowPlacement(QLatin1String(kPlacementSection),
                                                         QLatin1String(kPlacementName), p)) {
        setGeometry(p.normalRect());
        return;
    }
    // Wide enough for every day of the longest month and both label columns.
    const int width = 2 * kLabelWidth + 31 * kDayWidth + m_grid->verticalScrollBar()->sizeHint().width() +
                      2 * m_grid->frameWidth() + 4;
    resize(std::max(width, sizeHint().width()), 640);
    if (const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(this->width() / 2, this->height() / 2));
}

void ActivityGridView::savePlacement()
{
    WindowPlacement p;
    p.showState = isMaximized() ? 3 : 1;
    // The un-maximised geometry is stored when Qt has one, so a maximised window reopens at its
    // normal size.
    p.setNormalRect(normalGeometry().isValid() ? normalGeometry() : geometry());
    SettingsStore::instance().saveWindowPlacement(QLatin1String(kPlacementSection), QLatin1String(kPlacementName), p);
}

// Every way of closing passes through here. It stores the interval index, the top row as rowAt(0)
// + 2 (see kTopRow) and the placement before the dialog closes.
void ActivityGridView::done(int result)
{
    SettingsStore &s = SettingsStore::instance();
    s.write(kHours, m_intervalBox->currentIndex());
    s.write(kTopRow, m_grid->rowAt(0) + 2);
    savePlacement();
    QDialog::done(result);
}

} // namespace dv
