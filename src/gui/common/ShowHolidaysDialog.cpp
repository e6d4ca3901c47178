#include "gui/common/ShowHolidaysDialog.h"
#include "gui/common/HelpWindow.h"

#include "core/common/Session.h"
#include "core/datastore/Table.h"
#include "core/holidays/HolidayFinder.h"
#include "core/options/Options.h"
#include "core/records/Tables.h"
#include "core/settings/DisplayFormats.h"
#include "gui/common/TitleLabel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace dv {

ShowHolidaysDialog::ShowHolidaysDialog(Store &store, const QDate &date, QWidget *parent) : QDialog(parent)
{
    build();
    QStringList lines;
    {
        Table holidays(store, TableNames::Holidays);
        holidays.open();
        findHolidays(holidays, currentUserId(), false, &lines, date);
    }
    fill(lines, date);
}

ShowHolidaysDialog::ShowHolidaysDialog(const QStringList &lines, const QDate &date, QWidget *parent) : QDialog(parent)
{
    build();
    fill(lines, date);
}

void ShowHolidaysDialog::build()
{
    setObjectName(QStringLiteral("frmShowHolidays"));
    HelpWindow::installHelpKey(this, QStringLiteral("Holidays_Screen"));
    setWindowTitle(QStringLiteral("Show Holidays"));
    resize(460, 260);
    m_title = new TitleLabel(QString(), this);
    m_title->setObjectName(QStringLiteral("lblTitle"));
    m_grid = new QTableWidget(0, 2, this);
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Holiday Name"), QStringLiteral("Who")});
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setColumnWidth(0, 220);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("btCancel"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
}

void ShowHolidaysDialog::fill(const QStringList &lines, const QDate &date)
{
    m_grid->setRowCount(int(lines.size()));
    for (int r = 0; r < lines.size(); ++r) {
        const QString &line = lines[r];
        const int tab = line.indexOf(QLatin1Char('\t'));
        m_grid->setItem(r, 0, new QTableWidgetItem(tab < 0 ? line : line.left(tab)));
        m_grid->setItem(r, 1, new QTableWidgetItem(tab < 0 ? QString() : line.mid(tab + 1).left(255)));
    }
    m_title->setText(QString::number(lines.size()) + QStringLiteral(" holiday's on ") + DisplayFormats::dateText(date));
}

void ShowHolidaysDialog::showLines(QWidget *parent, const QStringList &lines, const QDate &date)
{
    ShowHolidaysDialog dialog(lines, date, parent);
    applyTitleShadow(dialog.title(), Options::current().shadows);
    dialog.exec();
}

} // namespace dv
