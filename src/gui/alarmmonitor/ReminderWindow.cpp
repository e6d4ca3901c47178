/*
 * Lists due reminders in a tree, one row per reminder key, and turns the buttons into signals that
 * carry those keys. addReminders appends rows but skips keys already shown. Snooze and Dismiss
 * emit the selected keys, drop those rows and hide the window once the list is empty. After every
 * change to the rows or the selection, updateButtons recomputes the heading and which buttons are
 * enabled. Each row keeps its key and its date as item data of column 0, and column 4 holds the
 * text "missed", which the heading counts.
 */
#include "gui/alarmmonitor/ReminderWindow.h"

#include "core/settings/DisplayFormats.h"
#include "gui/common/DialogButton.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace dv {

namespace {

// Each row's reminder key, stored in column 0's item data; both the duplicate check and removeKeys
// match rows on it.
constexpr int kKeyRole = Qt::UserRole;
// The reminder's date as a QDate, so Open can emit it without parsing the displayed date text.
constexpr int kDateRole = Qt::UserRole + 1;

// For example, 60 gives "1 hour" and 15 gives "15 minutes"; any other number takes the minutes
// form.
QString snoozeText(int minutes)
{
    return minutes == 60 ? QStringLiteral("1 hour") : QStringLiteral("%1 minutes").arg(minutes);
}

} // namespace

ReminderWindow::ReminderWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmReminders"));
    setWindowTitle(QStringLiteral("Dayvault Pro reminders"));
    setWindowFlag(Qt::WindowStaysOnTopHint);

    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("lblHeading"));
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("lvReminders"));
    // Five columns; the last one, untitled, reads "missed" for a missed reminder, and
    // updateButtons counts rows by an exact match on that text.
    m_list->setHeaderLabels(
        {QStringLiteral("Date"), QStringLiteral("Time"), QStringLiteral("Subject"), QStringLiteral("For"), QString()});
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setAllColumnsShowFocus(true);
    // Only the Subject column stretches; addReminders sizes the other columns to their contents.
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionResizeMode(2, QHeaderView::Stretch);
    auto *listLabel = new QLabel(QStringLiteral("&Reminders"), this);
    listLabel->setBuddy(m_list);

    m_open =
        dialogButton(this, "btOpen", QStringLiteral("&Open"), QStringLiteral("Show the task's day in Dayvault Pro"));
    m_snoozeTime = new QComboBox(this);
    m_snoozeTime->setObjectName(QStringLiteral("cbSnooze"));
    for (int minutes : snoozeChoices())
        m_snoozeTime->addItem(snoozeText(minutes), minutes);
    // Index 1 of snoozeChoices, so 10 minutes is offered at first.
    m_snoozeTime->setCurrentIndex(1);
    m_snooze = dialogButton(this, "btSnooze", QStringLiteral("&Snooze"), QStringLiteral("Remind again later"));
    auto *snoozeLabel = new QLabel(QStringLiteral("&for"), this);
    snoozeLabel->setBuddy(m_snoozeTime);
    m_dismiss = dialogButton(this, "btDismiss", QStringLiteral("&Dismiss"), QStringLiteral("No more reminders"));
    // Dismiss is the default button, so Enter dismisses the selection; dialogButton has turned
    // auto-default off for the other buttons.
    m_dismiss->setDefault(true);
    m_dismiss->setAutoDefault(true);
    QPushButton *close = dialogButton(this, "btClose", QStringLiteral("Close"));

    connect(m_open, &QPushButton::clicked, this, &ReminderWindow::openSelected);
    connect(m_snooze, &QPushButton::clicked, this, &ReminderWindow::snoozeSelected);
    connect(m_dismiss, &QPushButton::clicked, this, &ReminderWindow::dismissSelected);
    // Close only hides the dialog; the rows stay, and later addReminders calls add to them.
    connect(close, &QPushButton::clicked, this, &QDialog::hide);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &ReminderWindow::updateButtons);
    // Activating a row emits the date of the first selected row, through the same path as the Open
    // button.
    connect(m_list, &QTreeWidget::itemActivated, this, &ReminderWindow::openSelected);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_open);
    buttons->addStretch();
    buttons->addWidget(m_snooze);
    buttons->addWidget(snoozeLabel);
    buttons->addWidget(m_snoozeTime);
    buttons->addStretch();
    buttons->addWidget(m_dismiss);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addWidget(listLabel);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    resize(620, 300);
    // With the list still empty, this sets the heading to "0 reminders" and disables Open, Snooze
    // and Dismiss.
    updateButtons();
}

void ReminderWindow::addReminders(const QList<AlarmSchedule::Reminder> &reminders)
{
    for (const AlarmSchedule::Reminder &r : reminders) {
        // A linear scan for each incoming reminder, so m reminders against n rows cost up to m
        // times n key comparisons.
        bool listed = false;
        for (int i = 0; i < m_list->topLevelItemCount() && !listed; ++i)
            listed = m_list->topLevelItem(i)->data(0, kKeyRole).toString() == r.key;
        if (listed)
            continue;
        auto *item = new QTreeWidgetItem(m_list);
        item->setText(0, DisplayFormats::dateText(r.entry.moment.date()));
        item->setText(1, DisplayFormats::timeText(r.entry.moment.time()));
        item->setText(2, r.entry.subject);
        item->setText(3, r.entry.who);
        item->setText(4, r.missed ? QStringLiteral("missed") : QString());
        item->setToolTip(2, r.entry.subject);
        item->setData(0, kKeyRole, r.key);
        item->setData(0, kDateRole, r.entry.moment.date());
    }
    // Column 2 stretches, so only the other columns are fitted to their contents.
    for (int c = 0; c < m_list->columnCount(); ++c)
        if (c != 2)
            m_list->resizeColumnToContents(c);
    // A current row is set only when there is none, so adding reminders does not move the user's
    // place.
    if (!m_list->currentItem() && m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
    updateButtons();
}

int ReminderWindow::count() const { return m_list->topLevelItemCount(); }

QStringList ReminderWindow::selectedKeys() const
{
    QStringList keys;
    for (QTreeWidgetItem *item : m_list->selectedItems())
        keys << item->data(0, kKeyRole).toString();
    return keys;
}

void ReminderWindow::openSelected()
{
    const QList<QTreeWidgetItem *> items = m_list->selectedItems();
    // With several rows selected, only the first entry of selectedItems() supplies the date.
    if (!items.isEmpty())
        Q_EMIT openRequested(items.first()->data(0, kDateRole).toDate());
}

void ReminderWindow::snoozeSelected()
{
    const QStringList keys = selectedKeys();
    if (keys.isEmpty())
        return;
    // The minutes come from the combo's item data, one of snoozeChoices. The signal goes out
    // before removeKeys, so a receiver still sees the rows in the window.
    Q_EMIT snoozeRequested(keys, m_snoozeTime->currentData().toInt());
    removeKeys(keys);
}

void ReminderWindow::dismissSelected()
{
    const QStringList keys = selectedKeys();
    if (keys.isEmpty())
        return;
    Q_EMIT dismissRequested(keys);
    removeKeys(keys);
}

void ReminderWindow::removeKeys(const QStringList &keys)
{
    // Walks backwards so that taking row i does not shift the indexes still to be visited;
    // takeTopLevelItem hands the item over, and delete frees it.
    for (int i = m_list->topLevelItemCount() - 1; i >= 0; --i)
        if (keys.contains(m_list->topLevelItem(i)->data(0, kKeyRole).toString()))
            delete m_list->takeTopLevelItem(i);
    // After a removal, the first remaining row becomes current.
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
    updateButtons();
    // The window hides once nothing is left; the dialog object itself stays.
    if (count() == 0)
        hide();
}

void ReminderWindow::updateButtons()
{
    const bool any = !m_list->selectedItems().isEmpty();
    m_open->setEnabled(any);
    m_snooze->setEnabled(any);
    m_dismiss->setEnabled(any);
    // Counts the rows whose column 4 reads exactly "missed".
    const int missed = int(m_list->findItems(QStringLiteral("missed"), Qt::MatchExactly, 4).size());
    const QString reminders = count() == 1 ? QStringLiteral("1 reminder") : QStringLiteral("%1 reminders").arg(count());
    // For example, 3 rows with 1 missed give "3 reminders, 1 of them missed while the alarm
    // monitor was not running"; with none missed, just "3 reminders".
    m_heading->setText(
        missed > 0
            ? QStringLiteral("%1, %2 of them missed while the alarm monitor was not running").arg(reminders).arg(missed)
            : reminders);
}

} // namespace dv
