#include "gui/holidays/HolidayCommands.h"

#include "core/common/Prompter.h"
#include "core/datastore/EngineError.h"
#include "core/options/Options.h"
#include "core/records/DataModule.h"
#include "gui/common/Guarded.h"
#include "gui/common/ShowHolidaysDialog.h"
#include "gui/common/TitleLabel.h"
#include "gui/editing/DatePickerDialog.h"
#include "gui/holidays/HolidayList.h"

#include <QAction>
#include <QApplication>
#include <QPointer>

namespace dv {

HolidayCommands::HolidayCommands(QWidget *window, std::function<DataModule *()> data, QAction *holidays,
                                 std::function<void()> recolorCalendars, QObject *parent)
    : QObject(parent), m_window(window), m_data(std::move(data)), m_recolor(std::move(recolorCalendars))
{
    if (holidays) {
        holidays->setEnabled(true);
        connect(holidays, &QAction::triggered, this, &HolidayCommands::openList);
    }
    QPointer<QWidget> owner(window);
    auto dataOf = m_data;
    DatePickerDialog::setShowHolidaysHandler([owner, dataOf](const QDate &date) {
        DataModule *dm = dataOf ? dataOf() : nullptr;
        if (dm)
            showHolidays(QApplication::activeModalWidget() ? QApplication::activeModalWidget() : owner.data(), *dm,
                         date);
    });
}

HolidayCommands::~HolidayCommands() { DatePickerDialog::setShowHolidaysHandler({}); }

void HolidayCommands::openList()
{
    DataModule *dm = m_data ? m_data() : nullptr;
    if (!dm)
        return;
    guarded([&] {
        HolidayList list(*dm, m_window);
        list.exec();
    });
    // The shared handle shows what the list wrote before the calendars ask it.
    guarded([&] {
        if (dm->tblHoliday.isOpen())
            dm->tblHoliday.refresh();
    });
    if (m_recolor)
        guarded(m_recolor);
}

void HolidayCommands::showHolidays(QWidget *parent, DataModule &data, const QDate &date)
{
    guarded([&] {
        ShowHolidaysDialog dialog(data.store(), date, parent);
        applyTitleShadow(dialog.title(), Options::current().shadows);
        dialog.exec();
    });
}

} // namespace dv
