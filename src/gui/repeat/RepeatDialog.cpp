#include "gui/repeat/RepeatDialog.h"
#include "gui/common/HelpWindow.h"
#include "gui/common/WaitCursor.h"

#include "core/common/Clock.h"
#include "core/common/DateHelpers.h"
#include "core/common/Prompter.h"
#include "core/datastore/EngineError.h"
#include "core/datastore/Table.h"
#include "core/repeat/RepeatSeriesWriter.h"
#include "core/settings/DisplayFormats.h"
#include "gui/common/HelpTopic.h"
#include "gui/common/TabColumnsDelegate.h"
#include "gui/repeat/RecurPatternPanel.h"

#include <QApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace dv {

namespace {

QPushButton *button(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

RepeatPreview::LineBuilder previewLineBuilder()
{
    // Dates in the program's one short format, as everywhere else.
    return RepeatPreview::LineBuilder(RepeatPreview::dateFormat(DisplayFormats::shortDateFormat()), QLocale(),
                                      [](const QDate &d) { return relativeDateText(d); });
}

} // namespace

RepeatDialog::RepeatDialog(Table &events, Services services, QWidget *parent, int listCapacity)
    : QDialog(parent), m_events(events), m_services(std::move(services)),
      m_master(RepeatMaster::fromRecord(events, events.def())), m_list(previewLineBuilder(), listCapacity)
{
    setObjectName(QStringLiteral("frmRecur"));
    HelpWindow::installHelpKey(this, QStringLiteral("Repeating_Task_Screen"));
    if (!m_services.askNewDate) {
        m_services.askNewDate = [this](const QString &preset) -> std::optional<QString> {
            bool ok = false;
            const QString answer = QInputDialog::getText(this, QStringLiteral("Edit date"), QStringLiteral("New date"),
                                                         QLineEdit::Normal, preset, &ok);
            if (!ok)
                return std::nullopt;
            return answer;
        };
    }
    buildUi();
    setWindowTitle(QStringLiteral("Repeating event for ") + m_master.subject + QStringLiteral("..."));

    const QDate masterDate = m_master.date.isValid() ? m_master.date : Clock::today();
    m_start->setDate(masterDate);
    m_end->setDate(masterDate.addDays(30));
    // The day count shows the span from the start and follows the user's changes.
    connect(m_start, &QDateEdit::dateChanged, this, &RepeatDialog::updateDayCount);
    connect(m_end, &QDateEdit::dateChanged, this, &RepeatDialog::updateDayCount);
    connect(m_start, &QDateEdit::editingFinished, this, &RepeatDialog::updateDayCount);
    connect(m_end, &QDateEdit::editingFinished, this, &RepeatDialog::updateDayCount);
    updateDayCount();
}

RepeatDialog::~RepeatDialog() = default;

void RepeatDialog::buildUi()
{
    auto *top = new QVBoxLayout(this);

    auto *dates = new QGridLayout;
    auto *startLabel = new QLabel(QStringLiteral("&Start Date"), this);
    m_start = new QDateEdit(this);
    m_start->setObjectName(QStringLiteral("edStartDate"));
    auto *endLabel = new QLabel(QStringLiteral("E&nd Date"), this);
    m_end = new QDateEdit(this);
    m_end->setObjectName(QStringLiteral("edEndDate"));
    for (QDateEdit *e : {m_start, m_end}) {
        e->setCalendarPopup(true);
        e->setDisplayFormat(m_list.builder().dateFormat());
    }
    startLabel->setBuddy(m_start);
    endLabel->setBuddy(m_end);
    m_days = new QLabel(QStringLiteral("0"), this);
    m_days->setObjectName(QStringLiteral("lbDays"));
    dates->addWidget(startLabel, 0, 0);
    dates->addWidget(m_start, 0, 1);
    dates->addWidget(endLabel, 1, 0);
    dates->addWidget(m_end, 1, 1);
    dates->addWidget(m_days, 1, 2, Qt::AlignRight);
    dates->addWidget(new QLabel(QStringLiteral("Days"), this), 1, 3);
    dates->setColumnStretch(4, 1);
    top->addLayout(dates);

    m_pattern = new RecurPatternPanel(this);
    top->addWidget(m_pattern);

    auto *listRow = new QHBoxLayout;
    auto *listColumn = new QVBoxLayout;
    m_count = new QLabel(QStringLiteral("Number of dates: "), this);
    m_count->setObjectName(QStringLiteral("lbCount"));
    m_dates = new QListWidget(this);
    m_dates->setObjectName(QStringLiteral("lbDates"));
    m_dates->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_dates->setUniformItemSizes(true); // thousands of lines stay quick
    m_dates->setContextMenuPolicy(Qt::CustomContextMenu);
    m_dates->installEventFilter(this);
    // Date, weekday and note in aligned columns.
    m_columns = new TabColumnsDelegate(m_dates);
    m_dates->setItemDelegate(m_columns);
    listColumn->addWidget(m_count);
    listColumn->addWidget(m_dates, 1);
    listRow->addLayout(listColumn, 1);

    m_datesMenu = new QMenu(this);
    m_datesMenu->setObjectName(QStringLiteral("pmDates"));
    QAction *editDate = m_datesMenu->addAction(QStringLiteral("Edit date"));
    editDate->setObjectName(QStringLiteral("miEditDate"));
    QAction *viewHolidays = m_datesMenu->addAction(QStringLiteral("View holidays for date"));
    viewHolidays->setObjectName(QStringLiteral("miViewHolidays"));
    connect(editDate, &QAction::triggered, this, &RepeatDialog::editDate);
    connect(viewHolidays, &QAction::triggered, this, &RepeatDialog::lbDatesViewHolidays);
    connect(m_dates, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_datesMenu->popup(m_dates->viewport()->mapToGlobal(pos)); });
    connect(m_dates, &QListWidget::itemDoubleClicked, this, &RepeatDialog::lbDatesViewHolidays);
    connect(m_dates, &QListWidget::itemSelectionChanged, this, &RepeatDialog::updateSelectionButtons);

    auto *buttons = new QVBoxLayout;
    m_btPreview = button(this, QStringLiteral("btPreview"), QStringLiteral("&Preview"));
    m_btPreview->setDefault(true);
    m_btReset = button(this, QStringLiteral("btReset"), QStringLiteral("&Reset"));
    m_btDelete = button(this, QStringLiteral("btDelete"), QStringLiteral("&Delete"));
    m_btEdit = button(this, QStringLiteral("btEdit"), QStringLiteral("&Edit"));
    m_btHolidayCheck = button(this, QStringLiteral("btHolidayCheck"), QStringLiteral("H&oliday check"));
    m_btOK = button(this, QStringLiteral("btOK"), QStringLiteral("OK"));
    m_btCancel = button(this, QStringLiteral("btCancel"), QStringLiteral("Cancel"));
    m_btHelp = button(this, QStringLiteral("btHelp"), QStringLiteral("&Help"));
    for (QPushButton *b : {m_btPreview, m_btReset, m_btDelete, m_btEdit, m_btHolidayCheck})
        buttons->addWidget(b);
    buttons->addStretch();
    for (QPushButton *b : {m_btOK, m_btCancel, m_btHelp})
        buttons->addWidget(b);
    listRow->addLayout(buttons);
    top->addLayout(listRow, 1);

    connect(m_btPreview, &QPushButton::clicked, this, &RepeatDialog::preview);
    connect(m_btReset, &QPushButton::clicked, this, &RepeatDialog::resetList);
    connect(m_btDelete, &QPushButton::clicked, this, &RepeatDialog::deleteSelected);
    connect(m_btEdit, &QPushButton::clicked, this, &RepeatDialog::editDate);
    connect(m_btHolidayCheck, &QPushButton::clicked, this, &RepeatDialog::checkHolidays);
    connect(m_btOK, &QPushButton::clicked, this, &RepeatDialog::accept);
    connect(m_btCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_btHelp, &QPushButton::clicked, this, &RepeatDialog::showHelp);

    for (QPushButton *b : {m_btOK, m_btDelete, m_btEdit, m_btHolidayCheck})
        b->setEnabled(false);
    resize(620, 560);
}

void RepeatDialog::updateDayCount() { m_days->setText(QString::number(m_start->date().daysTo(m_end->date()))); }

QList<int> RepeatDialog::selectedRows() const
{
    QList<int> rows;
    const QModelIndexList selected = m_dates->selectionModel()->selectedRows();
    rows.reserve(selected.size());
    for (const QModelIndex &i : selected)
        rows.append(i.row());
    return rows;
}

void RepeatDialog::updateSelectionButtons()
{
    const bool any = m_dates->selectionModel()->hasSelection();
    m_btDelete->setEnabled(any);
    m_btEdit->setEnabled(any);
}

void RepeatDialog::updateListButtons()
{
    m_btOK->setEnabled(!m_list.isEmpty());
    m_btHolidayCheck->setEnabled(!m_list.isEmpty());
}

void RepeatDialog::showLines()
{
    m_dates->clear();
    m_dates->addItems(m_list.lines());
    alignColumns();
}

void RepeatDialog::alignColumns()
{
    m_columns->setColumnWidths(TabColumnsDelegate::widthsFor(m_list.lines(), m_dates->fontMetrics()));
    m_dates->viewport()->update();
}

void RepeatDialog::preview()
{
    if (!m_list.generate(m_pattern->settings(), m_start->date(), m_end->date(), m_master.date))
        return;
    showLines();
    m_count->setText(RepeatPreviewList::countText(m_list.count()));
    updateSelectionButtons();
    updateListButtons();
}

void RepeatDialog::resetList()
{
    m_list.reset();
    m_dates->clear();
    m_count->clear();
    for (QPushButton *b : {m_btOK, m_btDelete, m_btEdit, m_btHolidayCheck})
        b->setEnabled(false);
}

void RepeatDialog::deleteSelected()
{
    const QList<int> rows = selectedRows();
    if (rows.isEmpty())
        return;
    m_list.removeRows(rows);
    showLines();
    m_count->setText(RepeatPreviewList::countText(m_list.count()));
    updateSelectionButtons();
    updateListButtons();
}

int RepeatDialog::oneSelectedRow(const QString &tooMany) const
{
    if (m_list.isEmpty())
        return -1;
    if (selectedRows().size() >= 2) {
        showError(tooMany);
        return -1;
    }
    return m_dates->currentRow();
}

void RepeatDialog::editDate()
{
    const int row = oneSelectedRow(QStringLiteral("Select only ONE date to edit"));
    if (row < 0 || !m_list.dateOf(row).isValid())
        return;
    const QString preset = m_list.dateTextOf(row);
    const std::optional<QString> answer = m_services.askNewDate(preset);
    if (!answer || *answer == preset)
        return;
    if (m_list.replaceWithEdited(row, *answer))
        m_dates->item(row)->setText(m_list.lines().at(row));
    alignColumns();
}

void RepeatDialog::checkHolidays()
{
    int found = 0;
    {
        const WaitCursor wait;
        found = m_list.markHolidays(m_services.holidayAt);
        for (int row = 0; row < m_list.count(); ++row) {
            if (m_dates->item(row)->text() != m_list.lines().at(row))
                m_dates->item(row)->setText(m_list.lines().at(row));
        }
        alignColumns();
    }
    showInfo(RepeatPreviewList::holidayCountText(found));
}

void RepeatDialog::lbDatesViewHolidays()
{
    const int row = oneSelectedRow(QStringLiteral("Select only ONE date"));
    if (row < 0 || row >= m_list.count())
        return;
    const QString line = m_list.lines().at(row);
    if (RepeatPreview::hasHolidayMarker(line)) {
        const QDate d = m_list.dateOf(row);
        if (d.isValid() && m_services.showHolidays)
            m_services.showHolidays(d);
        return;
    }
    showError(QStringLiteral("This date \"") + m_list.dateTextOf(row) +
              QStringLiteral("\" does not conflict with a holiday"));
}

void RepeatDialog::accept()
{
    if (!askYesNo(QStringLiteral("Really add %1 events to the calendar?").arg(m_list.count()), Prompter::Kind::Info))
        return;
    try {
        const WaitCursor wait;
        m_inserted = RepeatSeriesWriter(m_events).insert(m_master, m_list.dates());
    } catch (const EngineError &e) {
        // Nothing of the series was kept; the dialog stays open.
        m_inserted = 0;
        showError(e.message());
        return;
    }
    QDialog::accept();
}

void RepeatDialog::showHelp() { showHelpTopic(QStringLiteral("Repeating_Task_Screen")); }

bool RepeatDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_dates && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        deleteSelected();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace dv
