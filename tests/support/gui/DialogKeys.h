#pragma once

// The keyboard side of a window, as a test reads it: the order Tab goes
// through the controls, and the Alt-letters that clash on one page (the
// controls shown together: the window's own and those of the current page
// of each tab widget).

#include <QString>
#include <QStringList>

class QWidget;

namespace dv::test {

// Shows the window and makes it the active window, so key presses reach it.
void showActiveWindow(QWidget *window);

// The object names of the focus widget and of the next `steps` controls that
// Tab moves to, starting from `start` (given the focus first). An unnamed
// focus widget is named by its class.
QStringList tabOrder(QWidget *start, int steps);

// The letter a caption gives Alt (lower case), or a null character.
QChar mnemonicOf(const QString &caption);

// Alt-letters used twice among the controls shown together, for every page
// of every tab widget of the window: one line per clash,
// "page: Alt+F: cbDateRange, cbDayOfWeek". Empty when every letter is unique.
QStringList mnemonicClashes(QWidget *window);

} // namespace dv::test
