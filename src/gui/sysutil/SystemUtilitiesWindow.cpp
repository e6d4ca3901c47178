/*
 * Runs the System Utilities window over one Store, on five pages: users, record locks, aliases,
 * built-in holidays and index upgrade. Every action that changes something calls mayChange before
 * it writes; mayChange asks once for a supervisor login and keeps the ID in m_supervisor, so later
 * changes pass without asking. The lists are rebuilt whole by the refresh methods, which keep the
 * chosen row by its first-column key; the users list is also rebuilt whenever the follower reports
 * a change to the users table. Each action opens its own users Table handle just for its own run,
 * and reports through showError, showInfo and the status line.
 */
#include "gui/sysutil/SystemUtilitiesWindow.h"

#include "core/common/Prompter.h"
#include "core/datastore/AliasConfig.h"
#include "core/datastore/EngineError.h"
#include "core/datastore/Store.h"
#include "core/datastore/Table.h"
#include "core/holidays/BuiltInHolidays.h"
#include "core/holidays/HolidayImport.h"
#include "core/records/IndexUpgrade.h"
#include "core/records/Tables.h"
#include "core/startup/Login.h"
#include "core/startup/PasswordHash.h"
#include "core/startup/UserAdmin.h"
#include "gui/common/DialogButton.h"
#include "gui/common/FilePick.h"
#include "gui/common/Guarded.h"
#include "gui/common/HelpWindow.h"
#include "gui/common/LetterCase.h"
#include "gui/common/TableFollower.h"
#include "gui/common/WaitCursor.h"
#include "gui/sysutil/SupervisorLoginDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace dv {

namespace {

// A flat, single-selection list with columns sized to their contents; its first column holds the
// key that chosenKey and chooseKey work with.
QTreeWidget *makeList(QWidget *parent, const char *name, const QStringList &columns)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setHeaderLabels(columns);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return list;
}

QLabel *labelFor(QWidget *parent, const QString &text, QWidget *buddy)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

// A maxLength of zero or below keeps the field's default limit.
QLineEdit *makeEdit(QWidget *parent, const char *name, int maxLength = 0)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    return edit;
}

// Password fields share the length cap and the lower-case forcing of the supervisor login, so what
// is typed on the Users page compares like what is typed there.
QLineEdit *makePasswordEdit(QWidget *parent, const char *name)
{
    QLineEdit *edit = makeEdit(parent, name, UserAdmin::kMaxPasswordLength);
    edit->setEchoMode(QLineEdit::Password);
    forceLetterCase(edit, LetterCase::Lower);
    return edit;
}

// The key of the chosen row of a list (its first column); empty when none.
QString chosenKey(const QTreeWidget *list)
{
    const QTreeWidgetItem *item = list->currentItem();
    // currentItem can stay set after the selection is cleared, so the item must also be selected
    // to count as chosen.
    return item && item->isSelected() ? item->text(0) : QString();
}

// Chooses the row of that key again after a list was read anew.
void chooseKey(QTreeWidget *list, const QString &key)
{
    // The first row whose key matches becomes current; when none matches, as for an empty key or a
    // row removed meanwhile, no row is chosen.
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        if (list->topLevelItem(i)->text(0) == key) {
            list->setCurrentItem(list->topLevelItem(i));
            return;
        }
    }
}

QString yesNo(bool value) { return value ? QStringLiteral("yes") : QStringLiteral("no"); }

} // namespace

// m_machine is kept for setIdentity after a supervisor login; the pages must exist before
// refreshAll, since the refresh methods fill the lists the page builders create.
SystemUtilitiesWindow::SystemUtilitiesWindow(Store &store, const QString &aliasName, const QString &machine,
                                             QWidget *parent)
    : QWidget(parent), m_store(store), m_aliasName(aliasName), m_machine(machine)
{
    setObjectName(QStringLiteral("frmSystemUtilities"));
    setWindowTitle(QStringLiteral("Dayvault Pro System Utilities"));

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pcPages"));
    m_pages->addTab(makeUsersPage(), QStringLiteral("&Users"));
    m_pages->addTab(makeLocksPage(), QStringLiteral("Record &locks"));
    m_pages->addTab(makeAliasesPage(), QStringLiteral("&Aliases"));
    m_pages->addTab(makeHolidaysPage(), QStringLiteral("&Holidays"));
    m_pages->addTab(makeIndexesPage(), QStringLiteral("I&ndexes"));

    // Plain text, so the alias name is shown as it stands, never read as markup.
    auto *storeLabel = new QLabel(QStringLiteral("Store: alias %1").arg(aliasName), this);
    storeLabel->setObjectName(QStringLiteral("lblStore"));
    storeLabel->setTextFormat(Qt::PlainText);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setTextFormat(Qt::PlainText);
    lblStatus->setWordWrap(true);
    auto *close = dialogButton(this, "btClose", QStringLiteral("&Close"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(lblStatus, 1);
    bottom->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(storeLabel);
    layout->addWidget(m_pages, 1);
    layout->addLayout(bottom);
    resize(720, 480);

    HelpWindow::installHelpKey(this, QStringLiteral("System_Utilities"));
    // refreshAll gives the first fill; from then on the follower calls refreshUsers on each
    // reported change of the users table, while locks and aliases wait for their own buttons.
    refreshAll();
    // The users list follows what other desks change.
    new TableFollower(this, m_store, {TableNames::Users}, [this] { refreshUsers(); });
}

void SystemUtilitiesWindow::refreshAll()
{
    // Each list on its own: a store that cannot be read leaves the aliases
    // and the holiday list of the program usable.
    guarded([this] { refreshUsers(); });
    guarded([this] { refreshLocks(); });
    // These two are called without guarded, so an exception from either is not caught here.
    refreshAliases();
    showCountryHolidays();
}

// For results worth a message box (stale locks, holiday import, index upgrade): the text goes both
// to the status line and to showInfo.
void SystemUtilitiesWindow::tell(const QString &text)
{
    lblStatus->setText(text);
    showInfo(text);
}

// --- the supervisor check --------------------------------------------------

bool SystemUtilitiesWindow::mayChange()
{
    // Once a supervisor has logged in here, every later change passes without asking again.
    if (!m_supervisor.isEmpty())
        return true;
    bool anySupervisor = false;
    {
        // The block scope ends this handle before the prompt or the login dialog is shown.
        Table users(m_store, TableNames::Users);
        users.open();
        anySupervisor = UserAdmin::anySupervisor(users);
    }
    if (!anySupervisor) {
        // A new office: nobody could pass the check. Asked at every change
        // until some user holds the right.
        return Prompter::instance().askYesNo(
            QStringLiteral("No user of this store has the supervisor right, so this change cannot be checked "
                           "against a supervisor's password.\n\nMake the change anyway? Give a user the supervisor "
                           "right first: from then on every change needs a supervisor's password."),
            QStringLiteral("No supervisor"), Prompter::Kind::Error);
    }
    // Cancel, or closing the dialog, refuses the change without any message.
    SupervisorLoginDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QString id = dialog.userId();
    // Read after the dialog: no handle stays open while it waits.
    Table users(m_store, TableNames::Users);
    users.open();
    const QString refused = QStringLiteral("\nNothing was changed.");
    // The three checks run in this order so an unknown or empty ID, a wrong password and a missing
    // right each get their own message, all ending in "Nothing was changed.".
    if (id.isEmpty() || !UserAdmin::exists(users, id)) {
        showError(QStringLiteral("User %1 is unknown.").arg(id) + refused);
        return false;
    }
    // The typed password, already normalised by the dialog, is checked against the Password field
    // read from the users handle.
    if (!verifyPassword(dialog.password(), users.asString(Fields::Users::Password))) {
        showError(QStringLiteral("Invalid password.") + refused);
        return false;
    }
    if (!Login::hasSupervisorRight(users, id)) {
        showError(QStringLiteral("User %1 has no supervisor right.").arg(id) + refused);
        return false;
    }
    // Kept only once all three checks have passed; the store's identity then names this supervisor
    // and this machine for the changes that follow.
    m_supervisor = id;
    m_store.setIdentity(id, m_machine);
    lblStatus->setText(QStringLiteral("Changes are made as supervisor %1.").arg(id));
    return true;
}

// --- users -------------------------------------------------------------------

QWidget *SystemUtilitiesWindow::makeUsersPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsUsers"));
    lvUsers = makeList(page, "lvUsers",
                       {QStringLiteral("ID"), QStringLiteral("Full name"), QStringLiteral("Password"),
                        QStringLiteral("On-line"), QStringLiteral("Supervisor")});
    // Choosing a row copies its ID and full name into the edit fields through userChosen.
    connect(lvUsers, &QTreeWidget::itemSelectionChanged, this, &SystemUtilitiesWindow::userChosen);

    edUserId = makeEdit(page, "edUserId", 3);
    forceLetterCase(edUserId, LetterCase::Upper);
    edFullName = makeEdit(page, "edFullName");
    edPassword = makePasswordEdit(page, "edPassword");
    edPasswordAgain = makePasswordEdit(page, "edPasswordAgain");
    // Read only by addUser; an existing user's right is changed by the Make supervisor and Drop
    // supervisor right buttons.
    cbSupervisor = new QCheckBox(QStringLiteral("Super&visor (a new user)"), page);
    cbSupervisor->setObjectName(QStringLiteral("cbSupervisor"));

    auto *form = new QFormLayout;
    form->addRow(labelFor(page, QStringLiteral("User &ID:"), edUserId), edUserId);
    form->addRow(labelFor(page, QStringLiteral("&Full name:"), edFullName), edFullName);
    form->addRow(labelFor(page, QStringLiteral("&Password:"), edPassword), edPassword);
    form->addRow(labelFor(page, QStringLiteral("Type it a&gain:"), edPasswordAgain), edPasswordAgain);
    form->addRow(QString(), cbSupervisor);

    auto *add = dialogButton(page, "btAdd", QStringLiteral("A&dd"), QStringLiteral("Add the user of this ID"));
    auto *rename = dialogButton(page, "btRename", QStringLiteral("&Rename"),
                                QStringLiteral("Give the chosen user the full name typed in"));
    auto *remove = dialogButton(page, "btRemove", QStringLiteral("Re&move"), QStringLiteral("Remove the chosen user"));
    auto *password = dialogButton(page, "btSetPassword", QStringLiteral("Set pass&word"),
                                  QStringLiteral("Give the chosen user the password typed in twice"));
    auto *clear = dialogButton(page, "btClearPassword", QStringLiteral("Cl&ear password"),
                               QStringLiteral("The chosen user logs in without a password"));
    auto *on = dialogButton(page, "btSupervisorOn", QStringLiteral("Make supervi&sor"),
                            QStringLiteral("Give the chosen user the supervisor right"));
    auto *off = dialogButton(page, "btSupervisorOff", QStringLiteral("Drop supervisor righ&t"),
                             QStringLiteral("Take the supervisor right from the chosen user"));
    // Each action button runs through guardedSlot; the Browse button, the radio toggle and the
    // selection changes elsewhere on the window are connected directly.
    connect(add, &QPushButton::clicked, this, guardedSlot([this] { addUser(); }));
    connect(rename, &QPushButton::clicked, this, guardedSlot([this] { renameUser(); }));
    connect(remove, &QPushButton::clicked, this, guardedSlot([this] { removeUser(); }));
    connect(password, &QPushButton::clicked, this, guardedSlot([this] { setPassword(); }));
    connect(clear, &QPushButton::clicked, this, guardedSlot([this] { clearPassword(); }));
    connect(on, &QPushButton::clicked, this, guardedSlot([this] { setSupervisor(true); }));
    connect(off, &QPushButton::clicked, this, guardedSlot([this] { setSupervisor(false); }));
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {add, rename, remove, password, clear, on, off})
        buttons->addWidget(b);
    buttons->addStretch();

    auto *fields = new QHBoxLayout;
    fields->addLayout(form, 1);
    fields->addLayout(buttons);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(labelFor(page, QStringLiteral("&Known users:"), lvUsers));
    layout->addWidget(lvUsers, 1);
    layout->addLayout(fields);
    return page;
}

void SystemUtilitiesWindow::refreshUsers()
{
    // Taken before clear, which drops the current item.
    const QString chosen = chosenKey(lvUsers);
    lvUsers->clear();
    Table users(m_store, TableNames::Users);
    users.open();
    for (const UserAdmin::User &u : UserAdmin::users(users))
        new QTreeWidgetItem(lvUsers, {u.id, u.fullName, yesNo(u.hasPassword), yesNo(u.isOn), yesNo(u.supervisor)});
    chooseKey(lvUsers, chosen);
}

void SystemUtilitiesWindow::userChosen()
{
    // A current item that is not selected, as after the selection is cleared, is ignored; the
    // password fields keep whatever is typed in them.
    const QTreeWidgetItem *item = lvUsers->currentItem();
    if (!item || !item->isSelected())
        return;
    edUserId->setText(item->text(0));
    edFullName->setText(item->text(1));
}

// Shows the error itself, so callers only return on an empty result.
QString SystemUtilitiesWindow::chosenUserId()
{
    const QString id = chosenKey(lvUsers);
    if (id.isEmpty())
        showError(QStringLiteral("Choose a user in the list first."));
    return id;
}

bool SystemUtilitiesWindow::typedPassword(QString &password)
{
    // Both entries pass through passwordAsCompared before the comparison; password is set even
    // when they differ, and two empty fields match and give an empty password.
    password = UserAdmin::passwordAsCompared(edPassword->text());
    if (password != UserAdmin::passwordAsCompared(edPasswordAgain->text())) {
        showError(QStringLiteral("The two passwords differ. Type the same password twice."));
        return false;
    }
    return true;
}

void SystemUtilitiesWindow::addUser()
{
    // An empty normalised ID counts as a bad ID; the message quotes the text as typed, since id
    // then has nothing to show.
    const QString id = UserAdmin::normalisedId(edUserId->text());
    if (id.isEmpty()) {
        showError(UserAdmin::outcomeText(UserAdmin::Outcome::BadId, edUserId->text()));
        return;
    }
    if (edFullName->text().trimmed().isEmpty()) {
        showError(UserAdmin::outcomeText(UserAdmin::Outcome::EmptyName, id));
        return;
    }
    QString password;
    // The input checks come before mayChange, so a typing error is reported without asking for a
    // supervisor login.
    if (!typedPassword(password) || !mayChange())
        return;
    Table users(m_store, TableNames::Users);
    users.open();
    const UserAdmin::Outcome outcome =
        UserAdmin::add(users, id, edFullName->text(), password, cbSupervisor->isChecked());
    if (outcome != UserAdmin::Outcome::Done) {
        showError(UserAdmin::outcomeText(outcome, id));
        return;
    }
    // Cleared only on success, so a refused add keeps the typed passwords for another try.
    edPassword->clear();
    edPasswordAgain->clear();
    refreshUsers();
    // Makes the new user the chosen row, whose ID and name userChosen copies back into the fields.
    chooseKey(lvUsers, id);
    lblStatus->setText(QStringLiteral("Added user %1.").arg(id));
}

void SystemUtilitiesWindow::renameUser()
{
    const QString id = chosenUserId();
    if (id.isEmpty())
        return;
    if (edFullName->text().trimmed().isEmpty()) {
        showError(UserAdmin::outcomeText(UserAdmin::Outcome::EmptyName, id));
        return;
    }
    if (!mayChange())
        return;
    Table users(m_store, TableNames::Users);
    users.open();
    const UserAdmin::Outcome outcome = UserAdmin::rename(users, id, edFullName->text());
    if (outcome != UserAdmin::Outcome::Done)
        showError(UserAdmin::outcomeText(outcome, id));
    else
        lblStatus->setText(QStringLiteral("Renamed user %1.").arg(id));
    // Refreshed whatever the outcome, so the list shows the table as it is now; the same holds for
    // the other user actions that reach their write.
    refreshUsers();
}

void SystemUtilitiesWindow::removeUser()
{
    const QString id = chosenUserId();
    if (id.isEmpty() || !mayChange())
        return;
    Table users(m_store, TableNames::Users);
    users.open();
    // Both refusals come after mayChange and before the question, and skip the refresh: the last
    // supervisor stays, and the logged-in supervisor is kept, which would otherwise leave
    // m_supervisor naming a removed user.
    if (UserAdmin::isLastSupervisor(users, id)) {
        showError(UserAdmin::outcomeText(UserAdmin::Outcome::LastSupervisor, id));
        return;
    }
    if (id == m_supervisor) {
        showError(
            QStringLiteral("You are logged in to this window as %1: another supervisor removes this user.").arg(id));
        return;
    }
    if (!askYesNo(QStringLiteral("Remove user %1 from the users table?").arg(id), QStringLiteral("Remove user")))
        return;
    // The same handle serves the last-supervisor check and the removal.
    const UserAdmin::Outcome outcome = UserAdmin::remove(users, id);
    if (outcome != UserAdmin::Outcome::Done)
        showError(UserAdmin::outcomeText(outcome, id));
    else
        lblStatus->setText(QStringLiteral("Removed user %1.").arg(id));
    refreshUsers();
}

void SystemUtilitiesWindow::setPassword()
{
    const QString id = chosenUserId();
    QString password;
    if (id.isEmpty() || !typedPassword(password))
        return;
    // An empty pair is refused here; clearPassword passes an empty QString to the same
    // UserAdmin::setPassword instead.
    if (password.isEmpty()) {
        showError(QStringLiteral("Type the new password twice, or use Clear password."));
        return;
    }
    if (!mayChange())
        return;
    Table users(m_store, TableNames::Users);
    users.open();
    const UserAdmin::Outcome outcome = UserAdmin::setPassword(users, id, password);
    // Cleared whatever the outcome, unlike in addUser.
    edPassword->clear();
    edPasswordAgain->clear();
    if (outcome != UserAdmin::Outcome::Done)
        showError(UserAdmin::outcomeText(outcome, id));
    else
        lblStatus->setText(QStringLiteral("User %1 has a new password.").arg(id));
    refreshUsers();
}

void SystemUtilitiesWindow::clearPassword()
{
    const QString id = chosenUserId();
    if (id.isEmpty() || !mayChange())
        return;
    Table users(m_store, TableNames::Users);
    users.open();
    const UserAdmin::Outcome outcome = UserAdmin::setPassword(users, id, QString());
    if (outcome != UserAdmin::Outcome::Done)
        showError(UserAdmin::outcomeText(outcome, id));
    else
        lblStatus->setText(QStringLiteral("User %1 logs in without a password.").arg(id));
    refreshUsers();
}

void SystemUtilitiesWindow::setSupervisor(bool on)
{
    const QString id = chosenUserId();
    if (id.isEmpty() || !mayChange())
        return;
    Table users(m_store, TableNames::Users);
    users.open();
    // Only taking the right away is checked: without any supervisor, mayChange would fall back to
    // its no-supervisor question.
    if (!on && UserAdmin::isLastSupervisor(users, id)) {
        showError(UserAdmin::outcomeText(UserAdmin::Outcome::LastSupervisor, id));
        return;
    }
    const UserAdmin::Outcome outcome = UserAdmin::setSupervisor(users, id, on);
    if (outcome != UserAdmin::Outcome::Done)
        showError(UserAdmin::outcomeText(outcome, id));
    else
        lblStatus->setText(on ? QStringLiteral("User %1 is a supervisor.").arg(id)
                              : QStringLiteral("User %1 is no supervisor any more.").arg(id));
    refreshUsers();
}

// --- record locks --------------------------------------------------------------

QWidget *SystemUtilitiesWindow::makeLocksPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsLocks"));
    lvLocks = makeList(page, "lvLocks",
                       {QStringLiteral("Table"), QStringLiteral("Key"), QStringLiteral("User"),
                        QStringLiteral("Machine"), QStringLiteral("Since"), QStringLiteral("Stale")});
    auto *refresh = dialogButton(page, "btRefresh", QStringLiteral("&Refresh"));
    auto *clear = dialogButton(page, "btClearStale", QStringLiteral("Clear &stale locks"),
                               QStringLiteral("Remove the locks of workstations that are gone"));
    connect(refresh, &QPushButton::clicked, this, guardedSlot([this] { refreshLocks(); }));
    connect(clear, &QPushButton::clicked, this, guardedSlot([this] { clearStaleLocks(); }));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(refresh);
    buttons->addWidget(clear);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(labelFor(page, QStringLiteral("Loc&ked records:"), lvLocks));
    layout->addWidget(lvLocks, 1);
    layout->addLayout(buttons);
    return page;
}

void SystemUtilitiesWindow::refreshLocks()
{
    // No row is chosen again after the rebuild; each lock of m_store.locks() becomes one row.
    lvLocks->clear();
    for (const Store::LockInfo &l : m_store.locks())
        new QTreeWidgetItem(lvLocks, {l.table, l.key, l.userId, l.machine, l.since, yesNo(l.stale)});
}

void SystemUtilitiesWindow::clearStaleLocks()
{
    if (!mayChange())
        return;
    int cleared = 0;
    {
        // Watching the holders' heartbeats takes up to the take-over time.
        WaitCursor wait;
        // The wait cursor covers only the clearing, so it is gone before the refresh and the
        // message box.
        cleared = m_store.clearStaleLocks();
    }
    refreshLocks();
    tell(QStringLiteral("Cleared %1 stale lock(s).").arg(cleared));
}

// --- aliases ----------------------------------------------------------------------

QWidget *SystemUtilitiesWindow::makeAliasesPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsAliases"));
    lvAliases = makeList(page, "lvAliases",
                         {QStringLiteral("Alias"), QStringLiteral("Engine"), QStringLiteral("Folder or server")});
    connect(lvAliases, &QTreeWidget::itemSelectionChanged, this, &SystemUtilitiesWindow::aliasChosen);

    // Up to 32 characters; writeAlias checks which characters they are.
    edAliasName = makeEdit(page, "edAliasName", 32);
    rbFolder = new QRadioButton(QStringLiteral("SQLite data &folder:"), page);
    rbFolder->setObjectName(QStringLiteral("rbFolder"));
    // Folder starts chosen; the updateAliasFields call at the end of the build enables the
    // matching fields.
    rbFolder->setChecked(true);
    edFolder = makeEdit(page, "edFolder");
    auto *browse = dialogButton(page, "btBrowse", QStringLiteral("&Browse..."));
    rbServer = new QRadioButton(QStringLiteral("Postgre&SQL server"), page);
    rbServer->setObjectName(QStringLiteral("rbServer"));
    edHost = makeEdit(page, "edHost");
    spPort = new QSpinBox(page);
    spPort->setObjectName(QStringLiteral("spPort"));
    // The whole TCP port range, starting at 5432, PostgreSQL's usual port.
    spPort->setRange(1, 65535);
    spPort->setValue(5432);
    edDatabase = makeEdit(page, "edDatabase");
    edServerUser = makeEdit(page, "edServerUser");
    auto *hostLabel = labelFor(page, QStringLiteral("Hos&t:"), edHost);
    auto *portLabel = labelFor(page, QStringLiteral("Po&rt:"), spPort);
    auto *databaseLabel = labelFor(page, QStringLiteral("Databas&e:"), edDatabase);
    auto *userLabel = labelFor(page, QStringLiteral("Ser&ver user:"), edServerUser);
    m_folderFields = {edFolder, browse};
    // The labels are in the server group so they grey out with their fields.
    m_serverFields = {edHost, spPort, edDatabase, edServerUser, hostLabel, portLabel, databaseLabel, userLabel};
    // Only rbFolder's toggle is connected: the two radio buttons share a parent and are exclusive,
    // so switching to the server also toggles rbFolder.
    connect(rbFolder, &QRadioButton::toggled, this, &SystemUtilitiesWindow::updateAliasFields);
    connect(browse, &QPushButton::clicked, this, &SystemUtilitiesWindow::browseFolder);

    auto *grid = new QGridLayout;
    grid->addWidget(labelFor(page, QStringLiteral("Alias na&me:"), edAliasName), 0, 0);
    grid->addWidget(edAliasName, 0, 1, 1, 2);
    grid->addWidget(rbFolder, 1, 0);
    grid->addWidget(edFolder, 1, 1);
    grid->addWidget(browse, 1, 2);
    grid->addWidget(rbServer, 2, 0, 1, 3);
    grid->addWidget(hostLabel, 3, 0);
    grid->addWidget(edHost, 3, 1, 1, 2);
    grid->addWidget(portLabel, 4, 0);
    grid->addWidget(spPort, 4, 1);
    grid->addWidget(databaseLabel, 5, 0);
    grid->addWidget(edDatabase, 5, 1, 1, 2);
    grid->addWidget(userLabel, 6, 0);
    grid->addWidget(edServerUser, 6, 1, 1, 2);
    auto *note = new QLabel(QStringLiteral("The server's password is not kept here: it comes from ~/.pgpass or "
                                           "the PASSWORD line of the engine configuration."),
                            page);
    note->setWordWrap(true);
    grid->addWidget(note, 7, 0, 1, 3);

    auto *write = dialogButton(page, "btWriteAlias", QStringLiteral("&Write alias"),
                               QStringLiteral("Point the alias at this folder or server"));
    auto *remove = dialogButton(page, "btRemoveAlias", QStringLiteral("Remove al&ias"));
    auto *test = dialogButton(page, "btTestAlias", QStringLiteral("Test c&onnection"),
                              QStringLiteral("Open the store of the alias"));
    connect(write, &QPushButton::clicked, this, guardedSlot([this] { writeAlias(); }));
    connect(remove, &QPushButton::clicked, this, guardedSlot([this] { removeAlias(); }));
    connect(test, &QPushButton::clicked, this, guardedSlot([this] { testAlias(); }));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(write);
    buttons->addWidget(remove);
    buttons->addWidget(test);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(labelFor(page, QStringLiteral("&Defined aliases:"), lvAliases));
    layout->addWidget(lvAliases, 1);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // Sets the enabled state once to match the initial folder choice, before any toggle fires.
    updateAliasFields();
    return page;
}

void SystemUtilitiesWindow::updateAliasFields()
{
    const bool folder = rbFolder->isChecked();
    for (QWidget *w : std::as_const(m_folderFields))
        w->setEnabled(folder);
    for (QWidget *w : std::as_const(m_serverFields))
        w->setEnabled(!folder);
}

// Rebuilt from the engine configuration, not from the store, keeping the chosen alias by name.
void SystemUtilitiesWindow::refreshAliases()
{
    const QString chosen = chosenKey(lvAliases);
    lvAliases->clear();
    for (const QString &name : AliasConfig::aliasNames()) {
        const auto a = AliasConfig::alias(name);
        // A name whose settings alias cannot give is left out of the list.
        if (!a)
            continue;
        // Never a password: only where the store is and who connects.
        const QString where = a->isPostgres()
                                  ? QStringLiteral("%1@%2:%3/%4").arg(a->user, a->host).arg(a->port).arg(a->database)
                                  : a->path;
        new QTreeWidgetItem(lvAliases,
                            {name, a->isPostgres() ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite"), where});
    }
    chooseKey(lvAliases, chosen);
}

void SystemUtilitiesWindow::aliasChosen()
{
    const QString name = chosenKey(lvAliases);
    // An empty key skips the lookup; an alias gone from the configuration since the last refresh
    // leaves the fields as they were.
    const auto a = name.isEmpty() ? std::nullopt : AliasConfig::alias(name);
    if (!a)
        return;
    edAliasName->setText(name);
    (a->isPostgres() ? rbServer : rbFolder)->setChecked(true);
    // A server alias empties the folder field; the server fields are filled for either engine from
    // whatever the alias holds.
    edFolder->setText(a->isPostgres() ? QString() : a->path);
    edHost->setText(a->host);
    spPort->setValue(a->port);
    edDatabase->setText(a->database);
    edServerUser->setText(a->user);
}

void SystemUtilitiesWindow::browseFolder()
{
    FilePickRequest request;
    request.title = QStringLiteral("Data folder of the alias");
    request.directory = edFolder->text();
    request.folder = true;
    const QString folder = pickFolder(this, request);
    // An empty result leaves the field as it was; a picked folder is shown with the platform's
    // separators.
    if (!folder.isEmpty())
        edFolder->setText(QDir::toNativeSeparators(folder));
}

void SystemUtilitiesWindow::writeAlias()
{
    const QString name = edAliasName->text().trimmed();
    if (!AliasConfig::isValidName(name)) {
        showError(QStringLiteral("An alias name is letters, digits and _: \"%1\"").arg(name));
        return;
    }
    AliasSettings a;
    a.name = name;
    if (rbFolder->isChecked()) {
        // Relative text resolves against the current folder; QDir of an empty string is the
        // current folder itself, which is why the blank text is refused separately below.
        const QString folder = QDir(edFolder->text().trimmed()).absolutePath();
        if (edFolder->text().trimmed().isEmpty() || !QFileInfo(folder).isDir()) {
            showError(QStringLiteral("The folder %1 does not exist").arg(edFolder->text().trimmed()));
            return;
        }
        // The absolute path is kept, not the text as typed.
        a.path = folder;
    } else {
        // Only this branch sets the driver; a folder alias keeps the AliasSettings default.
        a.driver = AliasSettings::Driver::PostgreSQL;
        a.host = edHost->text().trimmed();
        a.port = spPort->value();
        a.database = edDatabase->text().trimmed();
        a.user = edServerUser->text().trimmed();
        if (a.host.isEmpty() || a.database.isEmpty() || a.user.isEmpty()) {
            showError(QStringLiteral("A server alias needs the host, the database and the user."));
            return;
        }
    }
    // Checked after the input, as on the Users page, so a bad entry costs no supervisor login.
    if (!mayChange())
        return;
    AliasConfig::setAlias(a);
    refreshAliases();
    chooseKey(lvAliases, name);
    lblStatus->setText(QStringLiteral("Alias %1 written to %2").arg(name, AliasConfig::configFilePath()));
}

void SystemUtilitiesWindow::removeAlias()
{
    const QString name = chosenKey(lvAliases);
    if (name.isEmpty()) {
        showError(QStringLiteral("Choose an alias in the list first."));
        return;
    }
    if (!mayChange())
        return;
    // Asked only after mayChange, so a refused login never reaches the question.
    if (!askYesNo(QStringLiteral("Remove alias %1 from the engine configuration? Its store is kept.").arg(name),
                  QStringLiteral("Remove alias")))
        return;
    if (!AliasConfig::removeAlias(name))
        showError(QStringLiteral("Alias %1 is not defined").arg(name));
    else
        lblStatus->setText(QStringLiteral("Alias %1 removed.").arg(name));
    // Refreshed in both outcomes, so a name already gone drops out of the list.
    refreshAliases();
}

// Only opens a store and writes nothing, so no supervisor login is asked for.
void SystemUtilitiesWindow::testAlias()
{
    const QString name = chosenKey(lvAliases);
    if (name.isEmpty()) {
        showError(QStringLiteral("Choose an alias in the list first."));
        return;
    }
    // Looked up again rather than read from the row, so an alias removed since the refresh is
    // reported as undefined.
    const auto a = AliasConfig::alias(name);
    if (!a) {
        showError(QStringLiteral("Alias %1 is not defined").arg(name));
        return;
    }
    // The engine's own words when it does not open: the test is for them.
    try {
        WaitCursor wait;
        // The store and the wait cursor live only inside the try block; both end on success and
        // when EngineError is thrown.
        auto store = openOfficeStore(*a);
        // Tells a database that opens but lacks the program's tables from a full store; both count
        // as opening.
        const bool tables = Tables::presentIn(*store);
        lblStatus->setText(QStringLiteral("Alias %1 opens.").arg(name));
        showInfo(tables ? QStringLiteral("Alias %1 opens, and its store holds every table.").arg(name)
                        : QStringLiteral("Alias %1 opens, but holds no store yet: run taskutil init first.").arg(name));
    } catch (const EngineError &e) {
        lblStatus->setText(QStringLiteral("Alias %1 does not open.").arg(name));
        showError(QStringLiteral("Alias %1 does not open:\n%2").arg(name, e.message()));
    }
}

// --- holidays and indexes -----------------------------------------------------------

QWidget *SystemUtilitiesWindow::makeHolidaysPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsHolidays"));
    cbCountry = new QComboBox(page);
    cbCountry->setObjectName(QStringLiteral("cbCountry"));
    // The order of countries here is the index builtInHolidays takes, through currentIndex.
    cbCountry->addItems(builtInHolidayCountries());
    lbCountryHolidays = new QListWidget(page);
    lbCountryHolidays->setObjectName(QStringLiteral("lbCountryHolidays"));
    // Refills the holiday list on each country change; refreshAll gives the first fill.
    connect(cbCountry, &QComboBox::currentIndexChanged, this, &SystemUtilitiesWindow::showCountryHolidays);
    auto *import = dialogButton(page, "btImport", QStringLiteral("&Import holidays"),
                                QStringLiteral("Add the country's public holidays for everybody"));
    connect(import, &QPushButton::clicked, this, guardedSlot([this] { importHolidays(); }));

    auto *countryRow = new QHBoxLayout;
    countryRow->addWidget(labelFor(page, QStringLiteral("C&ountry:"), cbCountry));
    countryRow->addWidget(cbCountry, 1);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(countryRow);
    layout->addWidget(labelFor(page, QStringLiteral("Its holida&ys:"), lbCountryHolidays));
    layout->addWidget(lbCountryHolidays, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(import);
    buttons->addStretch();
    layout->addLayout(buttons);
    return page;
}

void SystemUtilitiesWindow::showCountryHolidays()
{
    lbCountryHolidays->clear();
    // A negative index means an empty combo box, so the list stays empty.
    if (cbCountry->currentIndex() < 0)
        return;
    for (const BuiltInHoliday &h : builtInHolidays(cbCountry->currentIndex()))
        lbCountryHolidays->addItem(builtInHolidayLine(h).replace(QLatin1Char('\t'), QStringLiteral("  ")));
}

void SystemUtilitiesWindow::importHolidays()
{
    const int country = cbCountry->currentIndex();
    // An empty country list or a refused login imports nothing.
    if (country < 0 || !mayChange())
        return;
    HolidayImportCount count;
    {
        WaitCursor wait;
        count = importBuiltInHolidays(m_store, builtInHolidays(country),
                                      m_supervisor.isEmpty() ? QStringLiteral("SYS") : m_supervisor);
    }
    // The country as shown in the combo box, then a colon and the count's own text.
    tell(QStringLiteral("%1: %2").arg(cbCountry->currentText(), count.text()));
}

QWidget *SystemUtilitiesWindow::makeIndexesPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsIndexes"));
    auto *text = new QLabel(QStringLiteral("A store made by an earlier version of the program may lack indexes "
                                           "the tables have now. Upgrading creates the missing ones; on a large "
                                           "store it takes a while."),
                            page);
    text->setWordWrap(true);
    auto *upgrade = dialogButton(page, "btUpgradeIndexes", QStringLiteral("U&pgrade indexes"));
    connect(upgrade, &QPushButton::clicked, this, guardedSlot([this] { upgradeIndexes(); }));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(upgrade);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(text);
    layout->addLayout(buttons);
    layout->addStretch();
    return page;
}

void SystemUtilitiesWindow::upgradeIndexes()
{
    if (!mayChange())
        return;
    // Built empty so it can take the result assigned inside the wait block.
    IndexUpgrade done;
    {
        WaitCursor wait;
        // The dv:: prefix names the free function, which the member upgradeIndexes would otherwise
        // hide.
        done = dv::upgradeIndexes(m_store);
    }
    tell(done.text());
}

} // namespace dv
