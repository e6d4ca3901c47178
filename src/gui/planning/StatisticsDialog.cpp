/*
 * Builds three tab pages, one per period in kPeriods, each with a table beside a vertically
 * scrolling chart, and keeps the counts of the page shown up to date. recompute has the
 * Statistics::Counter count the columns that m_ranges gives for the current period, under the
 * program's filter, into that page's Counts. showPage then rebuilds the page's table and chart
 * from those Counts. The arrow buttons, Page Up and Page Down, a change of tab and the filter
 * button all end in recompute, so a page that is not shown keeps the counts of its last showing.
 * Printing copies the shown page's stored Counts and draws the chart again with the static
 * makeChart.
 */
#include "gui/planning/StatisticsDialog.h"
#include "gui/common/HelpWindow.h"

#include "core/common/Clock.h"
#include "core/filters/FilterAccepts.h"
#include "core/filters/FilterSettings.h"
#include "core/options/Options.h"
#include "core/planning/StatisticsReport.h"
#include "gui/common/ButtonIcons.h"
#include "gui/common/DialogButton.h"
#include "gui/common/Guarded.h"
#include "gui/common/TitleLabel.h"
#include "gui/common/WaitCursor.h"
#include "gui/reports/ReportPreview.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHorizontalStackedBarSeries>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValueAxis>

namespace dv {

namespace {

using Statistics::Period;

// Tab i shows kPeriods[i], and indexOf casts the enum straight to an index into the three-page
// m_pages. Day, Week and Month must therefore keep the values 0, 1 and 2 in this same order.
constexpr Period kPeriods[] = {Period::Day, Period::Week, Period::Month};

int indexOf(Period period) { return int(period); }

// The least height of a chart on screen for so many people: room for
// every name.
int chartHeight(int people) { return 120 + 18 * people; }

// The height of a printed chart (1/96 inch) for so many people.
qreal printedChartHeight(int people) { return std::clamp<qreal>(110 + 18 * people, 300, 860); }

} // namespace

// The ranges are opened from today and the options' week start. The counter is created once, bound
// to the store, and reused by every recompute.
StatisticsDialog::StatisticsDialog(Store &store, std::function<bool()> editFilter, QWidget *parent)
    : QDialog(parent), m_store(store), m_editFilter(std::move(editFilter)),
      m_counter(std::make_unique<Statistics::Counter>(store)),
      m_ranges(Statistics::Ranges::opening(Clock::today(), Options::current().weekStartsSunday))
{
    setObjectName(QStringLiteral("TfrmStats"));
    HelpWindow::installHelpKey(this, QStringLiteral("Planning_and_Overview"));
    setWindowTitle(QStringLiteral("Statistics / counts"));
    setModal(true);

    auto *title = new TitleLabel(QStringLiteral("Statistics/counts"), this);
    title->setObjectName(QStringLiteral("lblTitle"));
    title->setAlignment(Qt::AlignCenter);
    applyTitleShadow(title, Options::current().shadows);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("PageControl1"));
    // Pages are added in kPeriods order, which is what lets currentPeriod map a tab index back to
    // a period.
    for (Period p : kPeriods)
        m_tabs->addTab(makePage(p), Statistics::pageName(p));

    auto *key = new QLabel(QStringLiteral("Key: Not Done / Done / Duration"), this);
    key->setObjectName(QStringLiteral("lblKey"));
    auto *example = new QLabel(QStringLiteral("-/5/2:30 = 0 not done, 5 done, 2 hr 30 min duration"), this);
    example->setObjectName(QStringLiteral("lblKeyExample"));

    m_filter = dialogButton(this, "btFilter", QStringLiteral("&Filter"));
    auto *print = dialogButton(this, "btPrint", QStringLiteral("Print"),
                               QStringLiteral("Print preview of the page shown, its table and chart"));
    auto *close = dialogButton(this, "btClose", QStringLiteral("Close"));
    // Close is the default button, so Enter closes the dialog, and it rejects rather than accepts.
    close->setDefault(true);

    auto *keys = new QVBoxLayout;
    keys->setSpacing(0);
    keys->addWidget(key);
    keys->addWidget(example);
    auto *buttons = new QHBoxLayout;
    buttons->addLayout(keys);
    buttons->addStretch();
    buttons->addWidget(m_filter);
    buttons->addWidget(print);
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(buttons);

    connect(m_filter, &QPushButton::clicked, this, guardedSlot([this] { this->editFilter(); }));
    connect(print, &QPushButton::clicked, this, guardedSlot([this] { printPage(); }));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Only the page shown is ever counted, so switching tabs must count the newly shown page for
    // its current range.
    connect(m_tabs, &QTabWidget::currentChanged, this, guardedSlot([this] { recompute(); }));
    // Page Up and Page Down move the page shown, wherever the focus is (the
    // tables would otherwise take them for scrolling).
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);

    resize(1200, 600);
    // The filter icon is set first, then the opening tab (Day, index 0) gets its first count.
    showFilterState();
    guarded([this] { recompute(); });
}

StatisticsDialog::~StatisticsDialog() = default;

// Fills the page's slot in m_pages with its table, range label and chart view. The page name is
// appended to every control name, so the three pages' controls have distinct object names.
QWidget *StatisticsDialog::makePage(Period period)
{
    const QString name = Statistics::pageName(period);
    Page &page = m_pages[size_t(indexOf(period))];
    auto *widget = new QWidget(m_tabs);
    widget->setObjectName(QStringLiteral("ts") + name);

    auto *left = new QToolButton(widget);
    left->setObjectName(QStringLiteral("btBack") + name);
    left->setArrowType(Qt::LeftArrow);
    left->setToolTip(QStringLiteral("PgUp"));
    left->setAccessibleName(QStringLiteral("Back"));
    auto *right = new QToolButton(widget);
    right->setObjectName(QStringLiteral("btForward") + name);
    right->setArrowType(Qt::RightArrow);
    right->setToolTip(QStringLiteral("PgDn"));
    right->setAccessibleName(QStringLiteral("Forward"));
    // The arrows call moveBack and moveForward, which act on currentPeriod. That is this page,
    // because its arrows can only be clicked while it is shown.
    connect(left, &QToolButton::clicked, this, guardedSlot([this] { moveBack(); }));
    connect(right, &QToolButton::clicked, this, guardedSlot([this] { moveForward(); }));

    page.table = new QTableWidget(widget);
    page.table->setObjectName(QStringLiteral("grd") + name);
    // The table is read-only and single-selection, with its row height set to the font height plus
    // 8 pixels.
    page.table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    page.table->setSelectionMode(QAbstractItemView::SingleSelection);
    page.table->verticalHeader()->hide();
    page.table->verticalHeader()->setDefaultSectionSize(page.table->fontMetrics().height() + 8);
    page.table->setAlternatingRowColors(true);
    page.range = new QLabel(widget);
    page.range->setObjectName(QStringLiteral("lblRange") + name);
    // The range label is shown on the Day and Week pages only.
    page.range->setVisible(period != Period::Month);

    page.chart = new QChartView(widget);
    page.chart->setObjectName(QStringLiteral("chart") + name);
    page.chart->setRenderHint(QPainter::Antialiasing);
    // Neither the chart nor its scroll area takes focus, so the keyboard stays on the table and
    // the buttons.
    page.chart->setFocusPolicy(Qt::NoFocus);
    // Many people: the chart grows taller than the window and scrolls, so
    // that every name stays readable.
    auto *chartScroll = new QScrollArea(widget);
    chartScroll->setObjectName(QStringLiteral("sbChart") + name);
    // A resizable widget lets the chart fill the scroll area's width. The minimum height showPage
    // sets on the chart makes the area scroll vertically once that height exceeds the window.
    chartScroll->setWidgetResizable(true);
    chartScroll->setFrameShape(QFrame::NoFrame);
    chartScroll->setMinimumWidth(340);
    chartScroll->setFocusPolicy(Qt::NoFocus);
    chartScroll->setWidget(page.chart);

    auto *arrows = new QHBoxLayout;
    arrows->addWidget(left);
    arrows->addStretch();
    arrows->addWidget(page.range);
    arrows->addStretch();
    arrows->addWidget(right);
    auto *tablePane = new QWidget(widget);
    auto *tableLayout = new QVBoxLayout(tablePane);
    tableLayout->setContentsMargins(0, 0, 0, 0);
    tableLayout->addLayout(arrows);
    tableLayout->addWidget(page.table, 1);

    auto *splitter = new QSplitter(Qt::Horizontal, widget);
    splitter->setObjectName(QStringLiteral("spl") + name);
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(tablePane);
    splitter->addWidget(chartScroll);
    // All extra width goes to the chart pane. The table's width comes only from the minimum width
    // that showPage sets.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    auto *layout = new QVBoxLayout(widget);
    layout->addWidget(splitter);
    return widget;
}

Statistics::Period StatisticsDialog::currentPeriod() const
{
    // The clamp maps a tab index of -1 (no current tab) to Day instead of reading outside
    // kPeriods.
    return kPeriods[std::clamp(m_tabs->currentIndex(), 0, 2)];
}

const Statistics::Counts &StatisticsDialog::counts(Period period) const
{
    return m_pages[size_t(indexOf(period))].counts;
}

// Page Up and Page Down are taken only with no modifier; the keypad flag is ignored, so the
// keypad's keys count too. For example, Ctrl+Page Down passes on untouched. A handled key is
// consumed so the table under focus does not also scroll.
bool StatisticsDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown) &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            // Page Up moves one period back (-1) and Page Down one period forward (+1).
            guarded([&] { move(key->key() == Qt::Key_PageUp ? -1 : 1); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void StatisticsDialog::keyPressEvent(QKeyEvent *event)
{
    // Keys that reach the dialog itself go through the same Page Up and Page Down handling. Every
    // other key goes to QDialog, where Escape closes the dialog.
    if (eventFilter(this, event))
        return;
    QDialog::keyPressEvent(event);
}

void StatisticsDialog::move(int steps)
{
    // Only the current period's range is moved, and only the current page is counted again.
    m_ranges.move(currentPeriod(), steps);
    recompute();
}

void StatisticsDialog::recompute()
{
    const Period period = currentPeriod();
    Page &page = m_pages[size_t(indexOf(period))];
    {
        // The braces end the WaitCursor's lifetime right after counting, before showPage rebuilds
        // the table and chart.
        WaitCursor wait;
        // The counter fills page.counts in place for the page's columns, which begin at the range
        // start of this period, under the current FilterSettings.
        m_counter->count(FilterSettings::instance(), Statistics::pageColumns(period, m_ranges.start(period)),
                         page.counts);
    }
    showPage(period);
}

void StatisticsDialog::showPage(Period period)
{
    Page &page = m_pages[size_t(indexOf(period))];
    const Statistics::Counts &c = page.counts;
    const int columns = int(c.columns.starts.size());
    QTableWidget *t = page.table;
    // clear removes items and header labels. Column 0 then holds the user and each period column
    // follows it, so a page with 7 columns gets 8.
    t->clear();
    t->setColumnCount(columns + 1);
    t->setRowCount(int(c.people.size()));
    QStringList headings{QStringLiteral("User")};
    for (int i = 0; i < columns; ++i)
        headings << Statistics::columnHeading(period, c.columns, i);
    t->setHorizontalHeaderLabels(headings);
    for (int row = 0; row < c.people.size(); ++row) {
        auto *person = new QTableWidgetItem(c.people.at(row));
        t->setItem(row, 0, person);
        for (int i = 0; i < columns; ++i) {
            // value(i) is used instead of at(i): a row shorter than the column count yields a
            // default Cell instead of reading past its end.
            auto *cell = new QTableWidgetItem(Statistics::cellText(c.cells.at(row).value(i)));
            cell->setTextAlignment(Qt::AlignCenter);
            t->setItem(row, i + 1, cell);
        }
    }
    // Columns are fitted to their contents once, then left resizable by the user, and the last
    // column does not stretch.
    t->resizeColumnsToContents();
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    t->horizontalHeader()->setStretchLastSection(false);
    page.range->setText(Statistics::rangeText(c.columns));
    // The table wide enough for its columns (up to a point), the chart
    // taking the rest.
    int needed = 2 * t->frameWidth() + t->verticalScrollBar()->sizeHint().width();
    for (int col = 0; col < t->columnCount(); ++col)
        needed += t->columnWidth(col);
    t->setMinimumWidth(std::min(needed, 800));

    // The chart's minimum height is 120 pixels plus 18 per person, so 10 people need 300 pixels.
    // Beyond the scroll area's height the chart scrolls.
    page.chart->setMinimumHeight(chartHeight(int(c.people.size())));
    QChart *old = page.chart->chart();
    page.chart->setChart(makeChart(period, c));
    // setChart hands ownership of the previous chart back without deleting it, so it is deleted
    // here, only after the view has let go of it.
    delete old;
}

// The chart is built entirely from the Counts passed in and touches no member, which is why
// printing can call it from its own lambda. Each person gets one bar: their row total over the
// page's columns, split into not done and done.
QChart *StatisticsDialog::makeChart(Period period, const Statistics::Counts &counts, qreal namePointSize)
{
    auto *chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(4, 4, 4, 4));
    QFont titleFont = chart->titleFont();
    titleFont.setBold(true);
    titleFont.setPointSizeF(std::max<qreal>(titleFont.pointSizeF(), 10));
    chart->setTitleFont(titleFont);
    chart->setTitle(QStringLiteral("%1 tasks per person").arg(Statistics::pageName(period)));

    const Options &options = Options::current();
    auto *done = new QBarSet(QStringLiteral("Done"));
    auto *notDone = new QBarSet(QStringLiteral("Not done"));
    done->setColor(options.doneBack);
    done->setBorderColor(options.doneBack.darker(140));
    notDone->setColor(options.notDoneBack);
    notDone->setBorderColor(options.notDoneBack.darker(140));
    // From the bottom up, so that the first person of the table is on top.
    QStringList people;
    // most is the largest done plus not-done total of any person, and it sets the value axis range
    // below.
    int most = 0;
    // Rows are walked from last to first because a horizontal bar chart places its first category
    // at the bottom.
    for (qsizetype row = counts.people.size() - 1; row >= 0; --row) {
        const Statistics::Cell total = counts.rowTotal(int(row));
        people << counts.people.at(row);
        *notDone << total.notDone;
        *done << total.done;
        most = std::max(most, total.notDone + total.done);
    }
    auto *series = new QHorizontalStackedBarSeries;
    // Not done is appended first, so it forms the left part of each stacked bar and done follows
    // it.
    series->append(notDone);
    series->append(done);
    series->setBarWidth(0.6);
    chart->addSeries(series);

    auto *names = new QBarCategoryAxis;
    // Short user IDs: shown whole, never cut to an ellipsis.
    names->setTruncateLabels(false);
    // An explicit namePointSize wins. Otherwise more than 12 people give 8 point, and 0 keeps the
    // axis font as it is. For example, 20 people with no size given get 8 point.
    const qreal labelSize = namePointSize > 0 ? namePointSize : counts.people.size() > 12 ? 8 : 0;
    if (labelSize > 0) {
        QFont small = names->labelsFont();
        small.setPointSizeF(labelSize);
        names->setLabelsFont(small);
    }
    // With no people, the axis gets one blank category so that it still has a label to lay out.
    names->append(people.isEmpty() ? QStringList{QStringLiteral(" ")} : people);
    chart->addAxis(names, Qt::AlignLeft);
    series->attachAxis(names);
    auto *values = new QValueAxis;
    values->setLabelFormat(QStringLiteral("%d"));
    values->setRange(0, std::max(most, 1));
    // Whole numbers at readable steps.
    int step = 1;
    // The step is the first s with max(most, 1) / s at most 8, in integer division. For example,
    // most = 37 gives 37/1 = 37, 37/2 = 18, then 37/5 = 7, so the step is 5. From 45000 on, no s
    // matches and the step stays 1.
    for (int s : {1, 2, 5, 10, 20, 25, 50, 100, 200, 250, 500, 1000, 2000, 5000})
        if (std::max(most, 1) / s <= 8) {
            step = s;
            break;
        }
    // The top of the axis is most rounded up to a whole step: ((37 + 4) / 5) * 5 = 40.
    values->setRange(0, ((std::max(most, 1) + step - 1) / step) * step);
    values->setTickType(QValueAxis::TicksDynamic);
    values->setTickInterval(step);
    // Anchoring the ticks at 0 puts them on multiples of the step (0, 5, 10 and so on).
    values->setTickAnchor(0);
    values->setTitleText(QStringLiteral("Tasks"));
    chart->addAxis(values, Qt::AlignBottom);
    series->attachAxis(values);
    chart->legend()->setAlignment(Qt::AlignBottom);
    return chart;
}

void StatisticsDialog::editFilter()
{
    // The callback's result is not looked at, so the icon is refreshed and the page recounted even
    // after a cancelled filter dialog.
    if (m_editFilter)
        m_editFilter();
    showFilterState();
    recompute();
}

void StatisticsDialog::showFilterState()
{
    const bool active = filterIsActive();
    m_filter->setIcon(ButtonIcons::icon(active ? QStringLiteral("filteron") : QStringLiteral("filteroff")));
    m_filter->setToolTip(active ? QStringLiteral("A filter is on: only the tasks it lets through are counted")
                                : QStringLiteral("No filter: every task you may see is counted"));
}

void StatisticsDialog::printPage()
{
    const Period period = currentPeriod();
    // counts is a copy, so the preview's lambdas keep their own data even if the page is recounted
    // while the preview is open.
    const Statistics::Counts counts = this->counts(period);
    const QString title = Statistics::printTitle(period);
    // The printed chart is 110 plus 18 per person, in 1/96 inch, kept between 300 and 860. For
    // example, 5 people give 200, raised to 300, and 50 people give 1010, cut to 860.
    const qreal chartHeight = printedChartHeight(int(counts.people.size()));
    ReportPreview::show(this, title, [period, counts, chartHeight](QPagedPaintDevice &device, const auto &progress) {
        auto draw = [period, counts](QPainter &painter, const QRectF &box) {
            // Laid out at screen size and scaled to the box, so that its
            // texts keep their size beside the printed table.
            const qreal dpi = painter.device() ? painter.device()->logicalDpiX() : 96;
            // The box is converted to 96-dpi units. For example, a box 1200 wide at 300 dpi
            // becomes 384 units wide. The chart is laid out at that size and render scales it back
            // into the box.
            const QSizeF logical = box.size() * (96.0 / dpi);
            // The chart added to this stack-local scene is owned by the scene and deleted with it
            // when draw returns.
            QGraphicsScene scene;
            // Small names when many people share the page's height.
            QChart *chart = makeChart(period, counts, counts.people.size() > 30 ? 6.5 : 0);
            scene.addItem(chart);
            chart->setGeometry(QRectF(QPointF(0, 0), logical));
            // The chart's background is hidden so that it draws straight onto the page without its
            // own fill.
            chart->setBackgroundVisible(false);
            scene.setSceneRect(QRectF(QPointF(0, 0), logical));
            painter.setRenderHint(QPainter::Antialiasing);
            scene.render(&painter, box, scene.sceneRect());
        };
        StatisticsReport report(period, counts, draw, chartHeight);
        // The report gets the copied counts, the chart drawer and the printed chart height, and
        // whatever paint returns is handed back to the preview.
        return report.paint(device, progress);
    });
}

} // namespace dv
