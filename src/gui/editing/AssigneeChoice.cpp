#include "gui/editing/AssigneeChoice.h"

namespace dv {

QString ChooseAssignees(QWidget *, Table &, const QString &who)
{
    return who;
}

} // namespace dv
