#include "gui/repeat/RepeatCommand.h"

#include "core/common/Prompter.h"
#include "core/datastore/EngineError.h"
#include "core/holidays/HolidayFinder.h"
#include "core/records/DataModule.h"
#include "core/records/Tables.h"
#include "gui/common/ShowHolidaysDialog.h"

#include <QApplication>

namespace dv {

RepeatDialog::Services repeatServices(DataModule &dm, const QString &masterWho)
{
    RepeatDialog::Services s;
    s.holidayAt = [&dm, masterWho](const QDate &date) {
        return findAssigneeHoliday(dm.tblHoliday, masterWho, date).holiday;
    };
    // The holidays of every assignee of the series on a marked date.
    s.showHolidays = [&dm, masterWho](const QDate &date) {
        ShowHolidaysDialog::showLines(QApplication::activeModalWidget(),
                                      assigneeHolidays(dm.tblHoliday, masterWho, date), date);
    };
    return s;
}

int repeatTask(DataModule &dm, QWidget *parent)
{
    Table &events = dm.tblEvents;
    if (events.state() == Table::State::Edit || events.state() == Table::State::Insert)
        events.post();
    if (events.asBoolean(Fields::Events::Done) && !askYesNo(QStringLiteral("Really repeat a completed task?")))
        return 0;

    const QVariantList bookmark = events.currentKey();
    int inserted = 0;
    bool accepted = false;
    {
        RepeatDialog dialog(events, repeatServices(dm, events.asString(Fields::Events::Who)), parent);
        accepted = dialog.exec() == QDialog::Accepted;
        inserted = dialog.insertedCount();
    }
    events.gotoKey(bookmark);
    if (!accepted)
        return 0;

    // The series exists by now; a master that cannot take its own link is
    // told about, not undone.
    try {
        events.edit();
        events.setValue(Fields::Events::MasterRecno, events.value(Fields::Events::Recno));
        events.post();
    } catch (const EngineError &e) {
        if (events.state() == Table::State::Edit)
            events.cancel();
        showError(e.message());
    }
    return inserted;
}

} // namespace dv
