/*
 * Changes the current user's password through prompts in one field: the original password when one
 * is stored, then the new one, then the new one again. startAsking runs at each programmatic
 * showing and reads the stored value from the users table. takeTyped moves between the states on
 * each OK, and savePassword writes the hashed password to the table before the dialog accepts.
 */
#include "gui/startup/NewPasswordDialog.h"
#include "gui/common/HelpWindow.h"

#include "core/common/Prompter.h"
#include "core/common/Session.h"
#include "core/datastore/EngineError.h"
#include "core/datastore/Table.h"
#include "core/records/Tables.h"
#include "core/startup/PasswordHash.h"
#include "gui/common/LetterCase.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace dv {

namespace {
const QString kNewPrompt = QStringLiteral("Type in your new password");
}

NewPasswordDialog::NewPasswordDialog(Table &users, QWidget *parent) : QDialog(parent), m_users(users)
{
    setObjectName(QStringLiteral("frmNewPassword"));
    HelpWindow::installHelpKey(this, QStringLiteral("Login_and_Password"));
    setWindowTitle(QStringLiteral("Change your password"));
    QFont bold = font();
    bold.setBold(true);
    // Set on the dialog, so every label, field and button takes the bold font.
    setFont(bold);

    lblUser = new QLabel(this);
    lblUser->setObjectName(QStringLiteral("lblUser"));
    lblPrompt = new QLabel(this);
    lblPrompt->setObjectName(QStringLiteral("lblPrompt"));
    edPassword = new QLineEdit(this);
    edPassword->setObjectName(QStringLiteral("edPassword"));
    edPassword->setMaxLength(20);
    edPassword->setEchoMode(QLineEdit::Password);
    forceLetterCase(edPassword, LetterCase::Lower);
    lblPrompt->setBuddy(edPassword);
    lblBlank = new QLabel(QStringLiteral("Leave blank for no password"), this);
    lblBlank->setObjectName(QStringLiteral("lblBlank"));
    // Shown only after the original password has passed; with no stored password it stays hidden.
    lblBlank->hide();
    for (QLabel *l : {lblUser, lblPrompt, lblBlank})
        l->setAlignment(Qt::AlignCenter);

    auto *btOK = new QPushButton(QStringLiteral("OK"), this);
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setDefault(true);
    auto *btCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    connect(btOK, &QPushButton::clicked, this, &NewPasswordDialog::takeTyped);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btOK);
    buttons->addWidget(btCancel);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblUser);
    layout->addWidget(lblPrompt);
    layout->addWidget(edPassword);
    layout->addWidget(lblBlank);
    layout->addLayout(buttons);
    setMinimumWidth(300);
}

void NewPasswordDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        startAsking();
}

void NewPasswordDialog::startAsking()
{
    const QString id = currentUserId();
    lblUser->setText(QStringLiteral("You are user ") + id);
    m_stored.clear();
    try {
        if (m_users.findKey({id}))
            m_stored = m_users.asString(Fields::Users::Password);
    } catch (const EngineError &e) {
        showError(e.message());
    }
    // With no stored password the original-password prompt is skipped.
    if (!m_stored.isEmpty())
        askAgain(QStringLiteral("&Type in your original password:"), State::Old);
    else
        askAgain(kNewPrompt, State::New);
}

void NewPasswordDialog::askAgain(const QString &prompt, State state)
{
    lblPrompt->setText(prompt);
    m_state = state;
    edPassword->clear();
    edPassword->setFocus();
}

void NewPasswordDialog::takeTyped()
{
    const QString typed = edPassword->text();
    switch (m_state) {
    case State::Old:
        // A wrong original password keeps the prompt and the state, with the field cleared.
        if (!verifyPassword(typed, m_stored)) {
            showError(QStringLiteral("Invalid original password.  Try again."));
            askAgain(lblPrompt->text(), State::Old);
            return;
        }
        lblBlank->show();
        askAgain(kNewPrompt, State::New);
        return;
    case State::New:
        // Kept trimmed: an entry of only spaces is not empty here, so it still asks again, and an
        // empty confirmation then matches it.
        m_remembered = typed.trimmed();
        // An empty first entry removes the password at once, with no confirmation; the dialog
        // stays open if saving failed.
        if (typed.isEmpty()) {
            if (savePassword(QString()))
                accept();
            return;
        }
        askAgain(QStringLiteral("Type it in again"), State::Again);
        return;
    case State::Again:
        // A mismatch starts over from the new password, not just the confirmation.
        if (typed.trimmed() != m_remembered) {
            showError(QStringLiteral("Passwords did not match.  Try again."));
            askAgain(kNewPrompt, State::New);
            return;
        }
        if (savePassword(m_remembered))
            accept();
        return;
    }
}

bool NewPasswordDialog::savePassword(const QString &password)
{
    try {
        // Looked up again by the current ID; an unknown user becomes an engine error that is shown
        // below.
        if (!m_users.findKey({currentUserId()}))
            throw EngineError(EngineErrorCode::NotFound,
                              QStringLiteral("User ") + currentUserId() + QStringLiteral(" is unknown."));
        m_users.edit();
        // An exception while setting or posting cancels the edit before it passes to the outer
        // handler, so the table does not stay in edit mode.
        try {
            m_users.setValue(Fields::Users::Password, hashPassword(password));
            if (m_users.post())
                return true;
        } catch (...) {
            m_users.cancel();
            throw;
        }
        // A post that returns false is cancelled too, and the method reports failure.
        m_users.cancel();
    } catch (const EngineError &e) {
        showError(e.message());
    }
    return false;
}

} // namespace dv
