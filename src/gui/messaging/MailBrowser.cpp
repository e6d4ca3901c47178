/*
 * Drives the message browse window. It shows a grid over the shared message table, filtered by the
 * From and To boxes, the saved-message box and the private-message rule, with actions to read,
 * find, delete and print. Setup is split in two. The constructor builds the widgets and starts the
 * change watcher. The first showEvent fills the boxes, puts one filter on the shared table and on
 * a second handle used only by Find, and binds the grid model. done() undoes that setup, and the
 * destructor drops the filter only when done() never ran after opening. m_open keeps both from
 * running twice, and m_reading holds off watcher reloads while a message is read.
 */
#include "gui/messaging/MailBrowser.h"
#include "gui/common/HelpWindow.h"

#include "core/common/Prompter.h"
#include "core/datastore/Store.h"
#include "core/messaging/MessageStore.h"
#include "core/options/Options.h"
#include "core/records/DataModule.h"
#include "core/records/Tables.h"
#include "core/settings/SettingsStore.h"
#include "gui/common/Guarded.h"
#include "gui/common/HelpTopic.h"
#include "gui/common/RecordGridView.h"
#include "gui/common/TitleLabel.h"
#include "gui/messaging/MessageReader.h"
#include "gui/messaging/MessagingWidgets.h"
#include "gui/reports/ReportPreview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace dv {

namespace M = Fields::Messages;

namespace {
// Section and key names under which the grid's column layout and the window placement are saved
// and restored.
const QString kGridSection = QStringLiteral("IOMail");
const QString kGridName = QStringLiteral("gridBrowse");
const QString kPlaceSection = QStringLiteral("frmBrowse");
const QString kPlaceName = QStringLiteral("frmMsgBrowse");
// The entry meaning no restriction in the From and To boxes; accepts() treats it the same as an
// empty box.
const QString kAll = QStringLiteral("<All>");
} // namespace

// showEvent hands this list to restoreGridLayout and then to the model as the grid's columns.
QStringList MailBrowser::designColumns()
{
    return {QStringLiteral("Date\t9\tDate\tF"),       QStringLiteral("Time\t10\tTime\tF"),
            QStringLiteral("Received\t8\tSaved\tF"),  QStringLiteral("WhoFrom\t5\tFrom\tF"),
            QStringLiteral("WhoTo\t5\tTo\tF"),        QStringLiteral("Subject\t23\tSubject\tF"),
            QStringLiteral("Private\t6\tPrivate\tF"), QStringLiteral("CC\t21\tCC\tF")};
}

MailBrowser::MailBrowser(MessageStore &msg, std::function<DataModule *()> data, QWidget *parent)
    : QDialog(parent), m_msg(msg), m_data(std::move(data))
{
    setObjectName(QStringLiteral("frmMsgBrowse"));
    HelpWindow::installHelpKey(this, QStringLiteral("Browse_Dayvault_Messages"));
    setWindowTitle(QStringLiteral("Browse Dayvault Professional messages"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    setSizeGripEnabled(true);
    auto *layout = new QVBoxLayout(this);
    m_title = new TitleLabel(QStringLiteral("Browse Dayvault Professional messages"), this);
    m_title->setObjectName(QStringLiteral("lblTitle"));
    layout->addWidget(m_title);
    m_model = new MessageGridModel(true, this);
    m_grid = new RecordGridView(this);
    m_grid->setObjectName(QStringLiteral("dbGrid1"));
    m_grid->setGridModel(m_model);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(m_grid, 1);

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("popMenu"));
    QAction *read = m_menu->addAction(QStringLiteral("Read message"));
    connect(read, &QAction::triggered, this, &MailBrowser::readMessage);
    // Enter reads the message picked, wherever the focus is in this window.
    read->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    read->setShortcutContext(Qt::WindowShortcut);
    // The action is also added to the dialog itself, because an action that lives only on a hidden
    // menu receives no shortcuts.
    addAction(read);
    connect(m_menu->addAction(QStringLiteral("Find message")), &QAction::triggered, this, &MailBrowser::findMessage);
    connect(m_menu->addAction(QStringLiteral("Print messages")), &QAction::triggered, this,
            &MailBrowser::printMessages);
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { m_menu->popup(m_grid->viewport()->mapToGlobal(p)); });
    connect(m_grid, &QAbstractItemView::doubleClicked, this, &MailBrowser::readMessage);

    auto *choices = new QHBoxLayout;
    m_from = new QComboBox(this);
    m_from->setObjectName(QStringLiteral("cbFrom"));
    m_to = new QComboBox(this);
    m_to->setObjectName(QStringLiteral("cbTo"));
    auto *lblFrom = new QLabel(QStringLiteral("F&rom:"), this);
    lblFrom->setBuddy(m_from);
    auto *lblTo = new QLabel(QStringLiteral("&To:"), this);
    lblTo->setBuddy(m_to);
    m_excludeSaved = new QCheckBox(QStringLiteral("Exclude saved messages? "), this);
    m_excludeSaved->setObjectName(QStringLiteral("cbExcludeSaved"));
    // Right-to-left places the tick box after its text, so the question reads first.
    m_excludeSaved->setLayoutDirection(Qt::RightToLeft);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("lblCount"));
    m_count->setTextFormat(Qt::PlainText);
    m_count->setMinimumWidth(40);
    choices->addWidget(lblFrom);
    choices->addWidget(m_from);
    choices->addSpacing(12);
    choices->addWidget(lblTo);
    choices->addWidget(m_to);
    choices->addSpacing(12);
    choices->addWidget(m_excludeSaved);
    choices->addStretch();
    choices->addWidget(new QLabel(QStringLiteral("Count:"), this));
    choices->addWidget(m_count);
    layout->addLayout(choices);

    const QList<QPushButton *> buttons = addMailButtonRow(layout, this,
                                                          {{"btDelete", QStringLiteral("&Delete")},
                                                           {"btHelp", QStringLiteral("&Help")},
                                                           {"btClose", QStringLiteral("Close")}});
    // The indices follow the order of the three entries passed in.
    m_delete = buttons[0];
    m_help = buttons[1];
    m_close = buttons[2];
    connect(m_delete, &QPushButton::clicked, this, &MailBrowser::deleteSelected);
    // The Delete key deletes the message picked, as the button does.
    auto *deleteKey = new QAction(this);
    deleteKey->setShortcut(QKeySequence::Delete);
    deleteKey->setShortcutContext(Qt::WindowShortcut);
    // The key clicks the button rather than calling deleteSelected, so a disabled Delete button
    // also blocks the key.
    connect(deleteKey, &QAction::triggered, m_delete, &QPushButton::click);
    addAction(deleteKey);
    connect(m_help, &QPushButton::clicked, this, [] { showHelpTopic(QStringLiteral("Browse_Dayvault_Messages")); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    resize(820, 420);
    // Centred when no placement is stored.
    restoreMailPlacement(this, kPlaceSection, kPlaceName);
    // The watcher may be null, and QPointer clears itself if the watcher is destroyed first; in
    // either case the list simply does not follow other workstations.
    m_watcher = msg.store().watcher();
    if (m_watcher) {
        connect(m_watcher, &ChangeWatcher::tablesChanged, this, &MailBrowser::tablesChanged);
        m_watcher->start();
    }
}

MailBrowser::~MailBrowser()
{
    if (m_findDialog)
        m_findDialog->close();
    // Gone without closing (hidden only): the handle's filter must not
    // outlive the browse it points into.
    if (m_open) {
        // The model is detached from the shared table before the filter that captures this window
        // is dropped.
        m_model->setTable(nullptr);
        dropMessageFilter(m_msg.tblMessage);
    }
    // Placement is saved on every destruction, whether or not done() ran.
    saveMailPlacement(this, kPlaceSection, kPlaceName);
}

// Any failed test rejects the message. A private message passes only when it is addressed to the
// current user, whatever the boxes say. Then To and From must match unless the box shows <All> or
// is empty. Last, with Exclude saved ticked, a message whose Received flag is set is left out.
// Example: for user AB, a private message to CD is rejected at the first test even with To set to
// <All>.
bool MailBrowser::accepts(const RecordView &r) const
{
    const QString user = m_msg.userId();
    const QString to = r.asString(M::WhoTo);
    if (r.asBoolean(M::Private) && to != user)
        return false;
    const QString wantTo = m_to->currentText();
    if (!wantTo.isEmpty() && wantTo != kAll && to != wantTo)
        return false;
    const QString wantFrom = m_from->currentText();
    if (!wantFrom.isEmpty() && wantFrom != kAll && r.asString(M::WhoFrom) != wantFrom)
        return false;
    return !(m_excludeSaved->isChecked() && r.asBoolean(M::Received));
}

void MailBrowser::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first show after construction or after done() sets things up; a show after merely
    // hiding keeps the filter and table as they are.
    if (m_open)
        return;
    m_open = true;
    restoreMailPlacement(this, kPlaceSection, kPlaceName);
    applyTitleShadow(m_title, Options::current().shadows);
    // The boxes are refilled with their signals blocked. On a later opening after done(), the
    // change connections made below already exist, and each clear or addItem would otherwise
    // reload.
    const QSignalBlocker b1(m_from), b2(m_to);
    m_from->clear();
    m_to->clear();
    m_from->addItem(kAll);
    m_to->addItem(kAll);
    QStringList ids;
    // ids stays empty when the read fails, leaving only <All> in each box.
    guarded([&] { ids = m_msg.userIds(); });
    m_from->addItems(ids);
    m_to->addItems(ids);
    m_from->setCurrentIndex(0);
    // findText gives -1 when the current user is not in the list. That leaves the To box with
    // nothing chosen and an empty text, so accepts() does not filter by recipient.
    m_to->setCurrentIndex(m_to->findText(m_msg.userId()));
    // One predicate serves both handles, so Find walks exactly the messages the grid shows, in the
    // same date order.
    const Table::Filter predicate = [this](const RecordView &r) { return accepts(r); };
    guarded([&] {
        Table &t = m_msg.tblMessage;
        t.setIndexName(IndexNames::MessageDate);
        t.setFilter(predicate);
        t.setFiltered(true);
        t.refresh();
        // Find gets its own table handle, so stepping through notes never moves the shared handle
        // that the grid, Read and Delete rely on.
        m_find = std::make_unique<Table>(m_msg.store(), TableNames::Messages);
        m_find->open();
        m_find->setIndexName(IndexNames::MessageDate);
        m_find->setFilter(predicate);
        m_find->setFiltered(true);
    });
    QStringList columns = designColumns();
    SettingsStore::instance().restoreGridLayout(kGridSection, kGridName, columns);
    m_model->setColumns(columns);
    m_model->setTable(&m_msg.tblMessage);
    m_grid->applyColumns();
    reload();
    // Filter changes do not install a new predicate: it reads the boxes each time it runs, so a
    // refresh through reload() is enough.
    auto changed = [this] { reload(); };
    connect(m_from, &QComboBox::currentIndexChanged, this, changed);
    connect(m_to, &QComboBox::currentIndexChanged, this, changed);
    connect(m_excludeSaved, &QCheckBox::toggled, this, changed);
}

void MailBrowser::tablesChanged(const QStringList &tables)
{
    // Change events for other tables are ignored, as are any that arrive before the first show or
    // after done().
    if (!m_open || !tables.contains(TableNames::Messages))
        return;
    // Not under the read screen, which shows a message of the same handle:
    // the list is read again when it closes.
    if (!m_reading)
        reload();
}

void MailBrowser::reload()
{
    Table &t = m_msg.tblMessage;
    // The current key and row are taken before the refresh. selectKey then gets both, with a row
    // of -1 (nothing picked) raised to 0.
    const QVariantList keep = m_grid->currentKey();
    const int row = m_grid->currentRowIndex();
    guarded([&] {
        t.refresh();
        m_model->reload();
    });
    m_grid->selectKey(keep, qMax(row, 0));
    m_count->setText(QString::number(count()));
}

int MailBrowser::count() const
{
    int n = 0;
    // Returns 0 when the count cannot be read, since n keeps its starting value.
    guarded([&] { n = m_msg.tblMessage.recordCount(); });
    return n;
}

bool MailBrowser::selectCurrent()
{
    const QVariantList key = m_grid->currentKey();
    if (key.isEmpty())
        return false;
    bool found = false;
    // A failed lookup ends here without a message or reload; only a clean "not found" is reported
    // as a vanished message.
    if (!guarded([&] { found = m_msg.tblMessage.gotoKey(key); }))
        return false;
    if (found)
        return true;
    // Never its neighbour: the message picked is gone.
    showError(MessageReader::goneText());
    // Reloading drops the vanished row from the grid and corrects the count.
    reload();
    return false;
}

void MailBrowser::deleteSelected()
{
    Table &t = m_msg.tblMessage;
    int n = 0;
    if (!guarded([&] { n = t.recordCount(); }))
        return;
    // The count is checked before the key, so an empty list reports "Nothing to delete" without
    // any lookup.
    if (n == 0 || m_grid->currentKey().isEmpty()) {
        showError(QStringLiteral("Nothing to delete"));
        return;
    }
    if (!selectCurrent())
        return;
    // WhoTo is read from the record selectCurrent just positioned, so the owner test uses the
    // stored value of the message being removed.
    if (t.asString(M::WhoTo) != m_msg.userId()) {
        showError(QStringLiteral("You cannot delete other user's mail"));
        return;
    }
    // The row is remembered before removal; afterwards selectKey gets an empty key and this row,
    // so the selection goes by position only.
    const int row = m_grid->currentRowIndex();
    // Even if the removal fails, the list is still refreshed and recounted.
    guarded([&] { t.remove(); });
    guarded([&] {
        t.refresh();
        m_model->reload();
    });
    m_grid->selectKey({}, row);
    m_count->setText(QString::number(count()));
}

void MailBrowser::readMessage()
{
    int n = 0;
    // Nothing happens on an empty list or when the count cannot be read.
    if (!guarded([&] { n = m_msg.tblMessage.recordCount(); }) || n == 0)
        return;
    if (m_grid->currentKey().isEmpty())
        m_grid->selectKey({}, 0);
    if (!selectCurrent())
        return;
    m_reading = true;
    {
        // The reader is scoped so that it is destroyed before m_reading is cleared and the list is
        // read again.
        MessageReader read(m_msg, false, this);
        read.exec();
    }
    m_reading = false;
    reload();
}

void MailBrowser::findMessage()
{
    // m_find exists only once showEvent's setup reached it and until done(), so Find does nothing
    // outside that span.
    if (!m_find)
        return;
    // Each opening restarts the search from the first message that passes the filter.
    guarded([&] {
        m_find->refresh();
        m_find->first();
    });
    // The dialog is built once and kept as a child of this window; later calls only position and
    // show it. Find Next reads the captured widgets' state at each click.
    if (!m_findDialog) {
        m_findDialog = new QDialog(this);
        m_findDialog->setObjectName(QStringLiteral("FindDialog1"));
        m_findDialog->setWindowTitle(QStringLiteral("Find"));
        auto *grid = new QGridLayout(m_findDialog);
        auto *text = new QLineEdit(m_findDialog);
        text->setObjectName(QStringLiteral("edFindText"));
        auto *label = new QLabel(QStringLiteral("Fi&nd what:"), m_findDialog);
        label->setBuddy(text);
        auto *word = new QCheckBox(QStringLiteral("Match &whole word only"), m_findDialog);
        word->setObjectName(QStringLiteral("cbWholeWord"));
        auto *matchCase = new QCheckBox(QStringLiteral("Match &case"), m_findDialog);
        matchCase->setObjectName(QStringLiteral("cbMatchCase"));
        auto *next = new QPushButton(QStringLiteral("&Find Next"), m_findDialog);
        next->setObjectName(QStringLiteral("btFindNext"));
        next->setDefault(true);
        auto *cancel = new QPushButton(QStringLiteral("Cancel"), m_findDialog);
        cancel->setObjectName(QStringLiteral("btCancel"));
        grid->addWidget(label, 0, 0);
        grid->addWidget(text, 0, 1);
        grid->addWidget(next, 0, 2);
        grid->addWidget(word, 1, 0, 1, 2);
        grid->addWidget(cancel, 1, 2);
        grid->addWidget(matchCase, 2, 0, 1, 2);
        connect(next, &QPushButton::clicked, this,
                [this, text, word, matchCase] { findNext(text->text(), word->isChecked(), matchCase->isChecked()); });
        connect(cancel, &QPushButton::clicked, m_findDialog, &QDialog::close);
    }
    // Beside the browse screen (or below it), so the found message stays in sight.
    if (!m_findDialog->isVisible()) {
        const QRect me = frameGeometry();
        const QSize size = m_findDialog->sizeHint();
        const QRect avail = screen() ? screen()->availableGeometry() : QRect();
        QPoint at(me.right() + 8, me.top());
        if (avail.isValid() && at.x() + size.width() > avail.right())
            at = QPoint(me.right() - size.width(), me.bottom() + 8);
        if (avail.isValid() && at.y() + size.height() > avail.bottom())
            at = QPoint(me.right() - size.width(), me.top() - size.height() - 8);
        m_findDialog->move(at);
    }
    m_findDialog->show();
    m_findDialog->raise();
    m_findDialog->activateWindow();
}

bool MailBrowser::findNext(const QString &text, bool wholeWord, bool matchCase)
{
    if (!m_find)
        return false;
    bool found = false;
    guarded([&] {
        // The loop starts wherever m_find stands, which after a hit is one record past the match,
        // so repeated Find Next walks forward. The return below leaves only the lambda; found
        // carries the result out.
        for (; !m_find->eof(); m_find->next()) {
            if (!noteMatches(m_find->asString(M::Note), text, wholeWord, matchCase))
                continue;
            const QVariantList key = m_find->currentKey();
            // The model fetches rows up to the match so the grid can select it. The shared handle
            // is moved there too, so Read and Delete act on the found message.
            m_model->fetchUntilKey(key);
            m_msg.tblMessage.gotoKey(key);
            m_grid->selectKey(key);
            // Stepping past the match keeps the next call from finding the same message again.
            m_find->next();
            found = true;
            return;
        }
    });
    if (found)
        return true;
    Prompter::instance().showError(QStringLiteral("Could not find \"") + text +
                                       QStringLiteral("\" in any I/O mail messages. Search reset to top of list."),
                                   false);
    // The search wraps: the handle is put back on the first message, so the next Find Next starts
    // from the top.
    guarded([&] {
        m_find->refresh();
        m_find->first();
    });
    return false;
}

void MailBrowser::printMessages()
{
    // The data module is fetched only when printing; a null function or a null result makes Print
    // do nothing.
    DataModule *data = m_data ? m_data() : nullptr;
    if (!data)
        return;
    ReportRequest request;
    request.kind = ReportKind::Mail;
    // The report uses the same accepts() test, so it covers what the grid shows under the current
    // choices.
    request.messageFilter = [this](const RecordView &r) { return accepts(r); };
    guarded([&] { ReportPreview::show(this, *data, request); });
}

// Runs however exec ends: it marks the window closed, detaches the model, releases the shared
// list, destroys the Find handle and saves the grid columns. Clearing m_open first makes the
// destructor skip its own cleanup and lets a later show set up again.
void MailBrowser::done(int result)
{
    if (m_open) {
        m_open = false;
        if (m_findDialog)
            m_findDialog->close();
        m_model->setTable(nullptr);
        releaseMessageList(m_msg.tblMessage);
        m_find.reset();
        SettingsStore::instance().saveGridLayout(kGridSection, kGridName, m_model->columnDescriptions());
    }
    QDialog::done(result);
}

} // namespace dv
