#include "gui/editing/AssigneeChoice.h"

#include "gui/common/TitleLabel.h"
#include "gui/startup/UserPicker.h"

namespace dv {

QString chooseAssignees(QWidget *parent, Table &users, const QString &who)
{
    UserPicker dialog(users, parent);
    dialog.setWindowTitle(QStringLiteral("Select assignees"));
    dialog.title()->setText(QStringLiteral("Select assignees"));
    dialog.setWhoList(who, false);
    dialog.exec();
    return dialog.whoList();
}

} // namespace dv
