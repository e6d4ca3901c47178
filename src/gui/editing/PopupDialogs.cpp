/*
 * Opens the date or time dialog beside an edit box and stores what the user chose. Each function
 * builds the dialog under a wait cursor and seeds it from the box, or from today or now. It places
 * the dialog with PopupPlacement on the box's screen, runs it modally, then gives the keyboard
 * back to the box's window. A linked box whose value changed writes through its link and is
 * refreshed; otherwise the choice is put into the box itself.
 */
#include "gui/editing/PopupDialogs.h"
#include "gui/common/WaitCursor.h"

#include "core/common/Clock.h"
#include "core/editing/EditTexts.h"
#include "core/editing/PopupPlacement.h"
#include "gui/editing/DatePickerDialog.h"
#include "gui/editing/DateTimeBoxes.h"
#include "gui/editing/TimePopup.h"

#include <QApplication>
#include <QScreen>

namespace dv {

namespace {

QRect screenOf(const QWidget *w)
{
    // Falls back to the primary screen when the widget has no screen yet.
    const QScreen *s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return s->availableGeometry();
}

// The box's rectangle in global coordinates, matching the screen geometry that the placement also
// receives.
QRect globalRect(const QWidget *w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

} // namespace

bool showDateDialog(DateBox *box)
{
    std::unique_ptr<DatePickerDialog> dialog;
    QDate start;
    {
        // The scope ends the wait cursor before exec(), so the cursor is normal while the dialog
        // is open.
        WaitCursor busy;
        dialog = std::make_unique<DatePickerDialog>(box->window());
        start = box->date();
        // An empty or invalid date in the box opens the picker on today.
        dialog->setDate(start.isValid() ? start : Clock::today());
        dialog->move(PopupPlacement::forDate(screenOf(box), globalRect(box), dialog->size()));
    }
    const bool accepted = dialog->exec() == QDialog::Accepted;
    // The keyboard returns to the box's window (not left to the desktop).
    box->window()->activateWindow();
    if (!accepted)
        return false;
    const QDate chosen = dialog->date();
    // A date equal to the starting one goes to setDate rather than through the link. The tag
    // becomes 1 only when writeLink succeeds, and refresh runs either way.
    if (box->link() && chosen != start) {
        if (box->writeLink(chosen))
            box->setTag(1);
        box->refresh();
    } else {
        box->setDate(chosen);
    }
    return true;
}

bool showTimeDialog(TimeBox *box)
{
    std::unique_ptr<TimePopup> dialog;
    QTime start;
    {
        WaitCursor busy;
        dialog = std::make_unique<TimePopup>(box->window());
        // A linked box starts from its time, an unlinked one from its parsed text, and an empty
        // one from the current time.
        if (box->link())
            start = box->time();
        else if (!box->text().trimmed().isEmpty())
            start = EditTexts::parseTime(box->text());
        else
            start = Clock::now().time();
        dialog->setTime(start);
        dialog->move(PopupPlacement::forTime(screenOf(box), globalRect(box), dialog->size()));
    }
    // The exec() result is not used; acceptance is read from the dialog afterwards.
    dialog->exec();
    box->window()->activateWindow();
    if (!dialog->accepted())
        return false;
    const QTime chosen = dialog->time();
    // Times are compared to the minute. For example, 09:30:15 and 09:30:00 both give 570, so no
    // link write happens. Any two invalid times both give -1 and count as equal.
    const auto minutes = [](const QTime &t) { return t.isValid() ? t.hour() * 60 + t.minute() : -1; };
    if (box->link() && minutes(chosen) != minutes(start)) {
        if (box->writeLink(chosen))
            box->setTag(1);
        box->refresh();
    } else {
        box->setTime(chosen);
    }
    return true;
}

} // namespace dv
