#pragma once

#include <QString>

class QWidget;

namespace dv {

class Table;

// The assignee dialog for an editor's Who or Completed-by box, titled
// "Select assignees", with the logged-in user among the users. Returns the
// Who list the dialog gives back (the given one after Cancel).
QString chooseAssignees(QWidget *parent, Table &users, const QString &who);

} // namespace dv
