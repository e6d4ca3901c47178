#include "gui/holidays/HolidayImportDialog.h"
#include "gui/common/DialogButton.h"
#include "gui/common/HelpWindow.h"
#include "gui/common/WaitCursor.h"

#include "core/common/Clock.h"
#include "core/common/Prompter.h"
#include "core/common/Session.h"
#include "core/datastore/Table.h"
#include "core/holidays/BuiltInHolidays.h"
#include "core/holidays/HolidayImport.h"
#include "gui/common/FilePick.h"
#include "gui/common/Guarded.h"
#include "gui/common/TabColumnsDelegate.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace dv {

HolidayImportDialog::HolidayImportDialog(Table &holidays, QWidget *parent) : QDialog(parent), m_table(holidays)
{
    setObjectName(QStringLiteral("frmImport"));
    HelpWindow::installHelpKey(this, QStringLiteral("Holidays_Screen"));
    setWindowTitle(QStringLiteral("Import International Holidays"));
    resize(860, 560);

    m_countries = new QListWidget(this);
    m_countries->setObjectName(QStringLiteral("lbCountries"));
    m_countries->setToolTip(QStringLiteral("List of countries"));
    m_countries->addItems(builtInHolidayCountries());
    m_countries->setMaximumWidth(170);

    m_holidays = new QListWidget(this);
    m_holidays->setObjectName(QStringLiteral("lbHolidays"));
    m_holidays->setToolTip(QStringLiteral("Holidays within a selected country"));
    m_holidays->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_columns = new TabColumnsDelegate(m_holidays);
    m_holidays->setItemDelegate(m_columns);

    auto *hint = new QLabel(QStringLiteral("Hint: Drag mouse or Ctrl-Click to select multiple entries"), this);
    hint->setObjectName(QStringLiteral("lblHint"));
    auto *movable = new QLabel(QStringLiteral("Holidays marked \"one-time\" move from year to year (with Easter, "
                                              "the equinoxes, or to a weekday between two dates): each is added as a "
                                              "one-time holiday for every year named."),
                               this);
    movable->setObjectName(QStringLiteral("lblMovable"));
    movable->setWordWrap(true);

    auto *ok = dialogButton(this, "btOK", QStringLiteral("OK"));
    ok->setDefault(true);
    auto *close = dialogButton(this, "btClose", QStringLiteral("Close"));
    auto *file = dialogButton(this, "btFile", QStringLiteral("Import from file\u2026"));
    file->setToolTip(QStringLiteral("Import the holidays of an iCalendar (.ics) file"));

    auto *lists = new QHBoxLayout;
    lists->addWidget(m_countries);
    lists->addWidget(m_holidays, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(file);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addWidget(hint);
    layout->addWidget(movable);
    layout->addLayout(buttons);

    connect(m_countries, &QListWidget::currentRowChanged, this, &HolidayImportDialog::selectCountry);
    connect(ok, &QPushButton::clicked, this, guardedSlot([this](auto &&...) { accept(); }));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(file, &QPushButton::clicked, this, guardedSlot([this](auto &&...) { importIcsFile(); }));
    m_countries->setCurrentRow(0);
}

void HolidayImportDialog::selectCountry(int row)
{
    m_holidays->clear();
    const QDate today = Clock::today();
    m_shown = builtInHolidays(row, today.year());
    QStringList lines;
    for (const BuiltInHoliday &h : std::as_const(m_shown))
        lines << builtInHolidayLine(h, today);
    // The rule and the name in columns as wide as this country needs; the
    // note of a one-time holiday after them.
    m_columns->setColumnWidths(TabColumnsDelegate::widthsFor(lines, m_holidays->fontMetrics()).mid(0, 2));
    m_holidays->addItems(lines);
}

void HolidayImportDialog::accept()
{
    if (m_holidays->selectedItems().isEmpty()) {
        showError(QStringLiteral("Nothing selected!  Click on holiday(s) above to select."));
        return;
    }
    HolidayImportCount count;
    {
        WaitCursor wait;
        for (int r = 0; r < m_holidays->count(); ++r) {
            if (m_holidays->item(r)->isSelected())
                count.add(importBuiltInHoliday(m_table, m_shown.value(r), currentUserId()));
        }
    }
    showInfo(count.text());
    QDialog::accept();
}

void HolidayImportDialog::importIcsFile()
{
    FilePickRequest request;
    request.title = QStringLiteral("Import holidays from an iCalendar file");
    request.filters = QStringLiteral("iCalendar files (*.ics)|*.ics|All files (*)|*");
    const QString path = pickOpenFile(this, request);
    if (path.isEmpty())
        return;
    const IcsHolidayFile file = readIcsHolidayFile(path);
    if (!file.error.isEmpty()) {
        showError(file.error);
        return;
    }
    if (file.holidays.isEmpty()) {
        showError(QStringLiteral("The file holds no all-day events to import as holidays."));
        return;
    }
    IcsPreviewDialog preview(QFileInfo(path).fileName(), file, this);
    if (preview.exec() != QDialog::Accepted)
        return;
    const QList<IcsHoliday> chosen = preview.chosen();
    if (chosen.isEmpty())
        return;
    HolidayImportCount count;
    {
        WaitCursor wait;
        for (const IcsHoliday &h : chosen)
            count.add(importIcsHoliday(m_table, h, currentUserId()));
    }
    showInfo(count.text());
    QDialog::accept();
}

IcsPreviewDialog::IcsPreviewDialog(const QString &fileName, const IcsHolidayFile &file, QWidget *parent)
    : QDialog(parent), m_file(file)
{
    setObjectName(QStringLiteral("frmIcsPreview"));
    HelpWindow::installHelpKey(this, QStringLiteral("Holidays_Screen"));
    setWindowTitle(QStringLiteral("Holidays in %1").arg(fileName));
    resize(620, 420);
    auto *heading = new QLabel(QStringLiteral("Holidays found in the file: clear those you do not want."), this);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("lbIcsHolidays"));
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({QStringLiteral("When"), QStringLiteral("Holiday")});
    for (const IcsHoliday &h : file.holidays) {
        auto *item = new QTreeWidgetItem(m_list, {h.whenText(), h.name()});
        item->setCheckState(0, Qt::Checked);
    }
    m_list->resizeColumnToContents(0);
    m_list->setColumnWidth(0, m_list->columnWidth(0) + 24);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(m_list, 1);
    if (!file.skipped.isEmpty()) {
        auto *skipped = new QLabel(QStringLiteral("Not imported:\n") + file.skipped.join(QLatin1Char('\n')), this);
        skipped->setObjectName(QStringLiteral("lblSkipped"));
        // The events' names as the file has them: never read as markup.
        skipped->setTextFormat(Qt::PlainText);
        skipped->setWordWrap(true);
        layout->addWidget(skipped);
    }
    auto *ok = dialogButton(this, "btOK", QStringLiteral("Import"));
    ok->setDefault(true);
    auto *cancel = dialogButton(this, "btCancel", QStringLiteral("Cancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QList<IcsHoliday> IcsPreviewDialog::chosen() const
{
    QList<IcsHoliday> list;
    for (int r = 0; r < m_list->topLevelItemCount(); ++r) {
        if (m_list->topLevelItem(r)->checkState(0) == Qt::Checked)
            list << m_file.holidays.value(r);
    }
    return list;
}

} // namespace dv
