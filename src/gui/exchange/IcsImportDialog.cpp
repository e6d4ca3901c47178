/*
 * Shows an IcsImportPlan before anything is imported: a summary line counting the adds and
 * updates, one tab per item kind listing that kind's items by start, and Import/Cancel buttons.
 * The constructor builds each tab through addList, which picks the plan's items of one kind, sorts
 * them and disables the tab when it is empty; the constructor then opens the first enabled tab.
 * Import is enabled only when the plan holds at least one add or update, so exec() can return
 * Accepted only in that case.
 */
#include "gui/exchange/IcsImportDialog.h"
#include "gui/common/HelpWindow.h"

#include "core/settings/DisplayFormats.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace dv {

namespace {

// Formats a length in minutes for the Length column. Zero or less gives an empty cell. Whole days
// come first, so 1440 gives "1 day" and 2880 gives "2 days". Under an hour stays in minutes, so 45
// gives "45 min". Anything else is hours with zero-padded minutes, so 90 gives "1:30 h" and 1500
// gives "25:00 h".
QString durationText(int minutes)
{
    if (minutes <= 0)
        return QString();
    if (minutes % 1440 == 0)
        return minutes == 1440 ? QStringLiteral("1 day") : QStringLiteral("%1 days").arg(minutes / 1440);
    if (minutes < 60)
        return QStringLiteral("%1 min").arg(minutes);
    return QStringLiteral("%1:%2 h").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

IcsImportDialog::IcsImportDialog(const IcsImportPlan &plan, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmIcsImport"));
    HelpWindow::installHelpKey(this, QStringLiteral("Export_and_Import"));
    setWindowTitle(QStringLiteral("Import iCalendar"));

    const int adds = plan.count(IcsImportItem::Add);
    const int updates = plan.count(IcsImportItem::Update);
    auto *summary = new QLabel(this);
    summary->setObjectName(QStringLiteral("lblSummary"));
    summary->setWordWrap(true);
    // Everything that is neither added nor updated counts as left out; with 2 adds, 1 update and 4
    // items in all, others is 1.
    const int others = int(plan.items.size()) - adds - updates;
    // When nothing would be added or updated, the left-out count is not mentioned, because the
    // sentence below is appended only when something is to be imported.
    QString text = adds + updates == 0 ? QStringLiteral("The file holds nothing to add or update.")
                                       : QStringLiteral("%1 %2 will be added and %3 updated.")
                                             .arg(adds)
                                             .arg(adds == 1 ? QStringLiteral("task") : QStringLiteral("tasks"))
                                             .arg(updates);
    if (adds + updates > 0 && others > 0)
        text += others == 1 ? QStringLiteral(" The other event of the file is left out.")
                            : QStringLiteral(" The other %1 events of the file are left out.").arg(others);
    summary->setText(text);

    auto *tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("pcPlan"));
    // The tabs are added in the order the loop below scans them. Only the unsupported list gets
    // the Reason column.
    addList(tabs, plan, IcsImportItem::Add, "lvAdd", QStringLiteral("To be &added"), false);
    addList(tabs, plan, IcsImportItem::Update, "lvUpdate", QStringLiteral("Will &update"), false);
    addList(tabs, plan, IcsImportItem::Exists, "lvExists", QStringLiteral("Already &present"), false);
    addList(tabs, plan, IcsImportItem::Deleted, "lvDeleted", QStringLiteral("&Deleted here"), false);
    addList(tabs, plan, IcsImportItem::Unsupported, "lvUnsupported", QStringLiteral("&Cannot be represented"), true);
    // Open on the first list that holds anything.
    for (int i = 0; i < tabs->count(); ++i) {
        // addList disables every tab without rows. If all tabs are disabled, the tab widget stays
        // on the first tab, which became current when it was added.
        if (tabs->isTabEnabled(i)) {
            tabs->setCurrentIndex(i);
            break;
        }
    }

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("&Import"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btOK"));
    // Import can be clicked only when something would be added or updated, and it is the default
    // button only then.
    ok->setEnabled(adds + updates > 0);
    ok->setDefault(adds + updates > 0);
    QPushButton *cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btCancel"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(summary);
    layout->addWidget(tabs, 1);
    layout->addWidget(buttons);
    resize(820, 460);
}

QTreeWidget *IcsImportDialog::addList(QTabWidget *tabs, const IcsImportPlan &plan, IcsImportItem::Kind kind,
                                      const char *name, const QString &caption, bool showReason)
{
    auto *list = new QTreeWidget(tabs);
    list->setObjectName(QLatin1String(name));
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    QStringList headers{QStringLiteral("Date"), QStringLiteral("Time"), QStringLiteral("Length"),
                        QStringLiteral("Subject")};
    if (showReason)
        headers << QStringLiteral("Reason");
    list->setHeaderLabels(headers);
    // By date and time; those without a start last.
    QList<const IcsImportItem *> items;
    // Collects pointers into plan.items, which stay valid only while the plan passed in lives. The
    // rows are built from copied strings, so nothing here outlives the call.
    for (const IcsImportItem &it : plan.items)
        if (it.kind == kind)
            items << &it;
    // Items with a start sort before items without one. stable_sort keeps the plan's own order
    // among items that compare equal.
    std::stable_sort(items.begin(), items.end(), [](const IcsImportItem *a, const IcsImportItem *b) {
        if (a->start.isValid() != b->start.isValid())
            return a->start.isValid();
        return a->start < b->start;
    });
    QList<QTreeWidgetItem *> rows;
    for (const IcsImportItem *item : std::as_const(items)) {
        const IcsImportItem &it = *item;
        // Items without a start get no Date, and all-day items or items without a start get no
        // Time. An empty subject shows as "(no subject)".
        QStringList cells{it.start.isValid() ? DisplayFormats::dateText(it.start.date()) : QString(),
                          it.start.isValid() && !it.allDay ? DisplayFormats::timeText(it.start.time()) : QString(),
                          durationText(it.minutes), it.subject.isEmpty() ? QStringLiteral("(no subject)") : it.subject};
        if (showReason)
            cells << it.reason;
        rows << new QTreeWidgetItem(cells);
    }
    list->addTopLevelItems(rows);
    list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    list->header()->setStretchLastSection(true);
    // Selecting the first row gives keyboard navigation in the list a starting point.
    if (!rows.isEmpty())
        list->setCurrentItem(rows.first());
    // The caption carries the row count, for example "To be &added (3)". The tab of an empty list
    // is then disabled.
    const int index = tabs->addTab(list, QStringLiteral("%1 (%2)").arg(caption).arg(rows.size()));
    tabs->setTabEnabled(index, !rows.isEmpty());
    return list;
}

} // namespace dv
