/*
 * Asks for a user ID and password and checks them with Login::verifyUser against the users table.
 * The constructor builds the form and test-opens the table, setting failed() when that throws.
 * Each programmatic showing runs startLogin, which proposes an ID and may press OK itself. logIn
 * counts tries, verifies, and on success saves the last user before finish sets m_mayClose, after
 * which acceptedUserId returns the ID and the window may close.
 */
#include "gui/startup/LoginDialog.h"
#include "gui/common/HelpWindow.h"

#include "core/common/Prompter.h"
#include "core/common/Session.h"
#include "core/datastore/EngineError.h"
#include "core/datastore/Table.h"
#include "core/records/Tables.h"
#include "core/settings/SettingsStore.h"
#include "core/startup/Login.h"
#include "gui/common/LetterCase.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace dv {

LoginDialog::LoginDialog(Store &store, const QStringList &arguments, SettingsStore &settings, const QString &machine,
                         QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      m_store(store), m_arguments(arguments), m_settings(settings), m_machine(machine)
{
    setObjectName(QStringLiteral("frmGetWho"));
    HelpWindow::installHelpKey(this, QStringLiteral("Login_and_Password"));
    setWindowTitle(QStringLiteral("Login to Dayvault Professional"));

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("pnlLogin"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Raised);
    edWho = new QLineEdit(panel);
    edWho->setObjectName(QStringLiteral("edWho"));
    // The ID holds at most three letters, forced to upper case; the password is forced to lower
    // case.
    edWho->setMaxLength(3);
    forceLetterCase(edWho, LetterCase::Upper);
    edPassword = new QLineEdit(panel);
    edPassword->setObjectName(QStringLiteral("edPassword"));
    edPassword->setEchoMode(QLineEdit::Password);
    forceLetterCase(edPassword, LetterCase::Lower);
    auto *whoLabel = new QLabel(QStringLiteral("&Who are you?"), panel);
    whoLabel->setBuddy(edWho);
    auto *passwordLabel = new QLabel(QStringLiteral("Type in your &password."), panel);
    passwordLabel->setBuddy(edPassword);
    // Room for four wide letters plus 16 pixels; the password field gets at least 22 times the
    // width of an x.
    edWho->setFixedWidth(edWho->fontMetrics().horizontalAdvance(QStringLiteral("WWWW")) + 16);
    edPassword->setMinimumWidth(edPassword->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 22);
    auto *grid = new QGridLayout(panel);
    grid->addWidget(whoLabel, 0, 0);
    grid->addWidget(edWho, 0, 1, Qt::AlignLeft);
    grid->addWidget(passwordLabel, 1, 0);
    grid->addWidget(edPassword, 1, 1);
    grid->setColumnStretch(1, 1);

    btOK = new QPushButton(QStringLiteral("OK"), this);
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setDefault(true);
    btCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    connect(btOK, &QPushButton::clicked, this, &LoginDialog::logIn);
    connect(btCancel, &QPushButton::clicked, this, &LoginDialog::reject);

    auto *caption = new QLabel(QStringLiteral("Dayvault Pro"), this);
    caption->setObjectName(QStringLiteral("lblProduct"));
    QFont cf = caption->font();
    cf.setBold(true);
    cf.setItalic(true);
    cf.setPointSizeF(cf.pointSizeF() * 1.4);
    caption->setFont(cf);
    caption->setStyleSheet(QStringLiteral("color: gray;"));

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(btOK);
    buttons->addWidget(btCancel);
    buttons->addStretch();
    auto *top = new QHBoxLayout;
    top->addWidget(panel, 1);
    top->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(caption);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The shared tables must be reachable before anyone can log in.
    try {
        // The table is only opened and closed; the failure is shown once here, and the caller
        // reads failed().
        Table users(m_store, TableNames::Users);
        users.open();
        users.close();
    } catch (const EngineError &e) {
        Prompter::instance().showError(e.message(), false);
        m_failed = true;
    }
}

void LoginDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only showings by show() or exec(), not window-system re-exposes, restart the login.
    if (!event->spontaneous())
        startLogin();
}

void LoginDialog::startLogin()
{
    m_result.clear();
    // Nobody counts as logged in while the dialog is up.
    Session::current().currentUserId.clear();
    const QString proposed = Login::proposedUserId(m_arguments, m_settings.readLastUser());
    if (!proposed.isEmpty())
        edPassword->setFocus();
    else
        edWho->setFocus();
    // Each showing restarts the count: every failure adds one, so after five failures it is 6 and
    // the next OK ends the dialog.
    m_tries = 1;
    m_result = proposed.left(3);
    edWho->setText(proposed);
    if (!edWho->text().isEmpty() && Login::autoConfirm(m_arguments))
        QTimer::singleShot(0, this, &LoginDialog::logIn);
}

void LoginDialog::setInputEnabled(bool on)
{
    btOK->setEnabled(on);
    edWho->setEnabled(on);
    edPassword->setEnabled(on);
}

void LoginDialog::logIn()
{
    // Once finished, no further check runs, such as a queued auto-confirm.
    if (m_mayClose)
        return;
    // Input stays disabled during the check and any error shown; only a failure enables it again.
    setInputEnabled(false);
    if (m_tries > 5) {
        m_result.clear();
        showError(QStringLiteral("Too many tries.  See the system administrator.  Goodbye."));
        finish(QDialog::Rejected);
        return;
    }
    if (verifyUser()) {
        // Saved and synced before closing, so the next start proposes this ID.
        m_settings.saveLastUser(m_result);
        m_settings.sync();
        finish(QDialog::Accepted);
        return;
    }
    ++m_tries;
    setInputEnabled(true);
    // Focus goes where the failure put it; disabling the field took it away.
    if (m_focusAfterFailure)
        m_focusAfterFailure->setFocus();
}

bool LoginDialog::verifyUser()
{
    const QString id = edWho->text();
    m_focusAfterFailure = nullptr;
    bool ok = false;
    // An engine error is shown and counts as a failed try, with no focus target.
    try {
        Table users(m_store, TableNames::Users);
        users.open();
        switch (Login::verifyUser(users, id, edPassword->text(), m_machine)) {
        case Login::Result::Accepted:
            m_result = id.left(3);
            ok = true;
            break;
        case Login::Result::BlankId:
        case Login::Result::UnknownUser:
            m_focusAfterFailure = edWho;
            break;
        case Login::Result::WrongPassword:
            m_focusAfterFailure = edPassword;
            break;
        // Declined leaves the focus target null, so logIn moves the focus nowhere.
        case Login::Result::Declined:
            break;
        }
    } catch (const EngineError &e) {
        showError(e.message());
    }
    return ok;
}

void LoginDialog::finish(int result)
{
    // Set before done so closeEvent accepts and acceptedUserId returns the result.
    m_mayClose = true;
    done(result);
}

// Cancel, and the cancel key: nobody logged in.
void LoginDialog::reject()
{
    // Once finished, the base reject runs; before that Cancel clears the result, so no user counts
    // as accepted.
    if (m_mayClose) {
        QDialog::reject();
        return;
    }
    m_result.clear();
    finish(QDialog::Rejected);
}

void LoginDialog::closeEvent(QCloseEvent *event)
{
    // Only OK and Cancel end the dialog; the window's close command is refused.
    if (m_mayClose)
        event->accept();
    else
        event->ignore();
}

} // namespace dv
