#pragma once

#include "core/exchange/IcsExchange.h"

#include <QDialog>

class QTabWidget;
class QTreeWidget;

namespace dv {

// "Import iCalendar": what an import of a file would do, before it is done.
// One list per outcome (to be added, will update, already present, deleted
// here, cannot be represented) with the reasons; "&Import" goes ahead
// (exec() returns Accepted), Cancel leaves the calendar as it is.
class IcsImportDialog : public QDialog {
    Q_OBJECT
public:
    IcsImportDialog(const IcsImportPlan &plan, QWidget *parent = nullptr);

private:
    QTreeWidget *addList(QTabWidget *tabs, const IcsImportPlan &plan, IcsImportItem::Kind kind, const char *name,
                         const QString &caption, bool showReason);
};

} // namespace dv
