/*
 * Builds the supervisor login form: a user ID field of at most three characters, forced to upper
 * case, and a masked password field forced to lower case and capped at UserAdmin's password
 * length. OK accepts and Cancel rejects; nothing is checked here. After exec the caller reads
 * userId() and password() and compares them with the users table itself. Both getters hand back
 * the typed text in the form the comparison uses: the ID trimmed and upper-cased, the password
 * passed through UserAdmin::passwordAsCompared.
 */
#include "gui/sysutil/SupervisorLoginDialog.h"

#include "core/startup/UserAdmin.h"
#include "gui/common/DialogButton.h"
#include "gui/common/LetterCase.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace dv {

SupervisorLoginDialog::SupervisorLoginDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgSupervisorLogin"));
    setWindowTitle(QStringLiteral("Supervisor Login"));

    auto *intro = new QLabel(QStringLiteral("Changes need a supervisor. Type in the user ID and the password of a "
                                            "user with the supervisor right."),
                             this);
    intro->setObjectName(QStringLiteral("lblIntro"));
    intro->setWordWrap(true);

    edWho = new QLineEdit(this);
    edWho->setObjectName(QStringLiteral("edWho"));
    // Three characters, the same limit the Users page of the System Utilities window puts on a new
    // user's ID.
    edWho->setMaxLength(3);
    forceLetterCase(edWho, LetterCase::Upper);
    edPassword = new QLineEdit(this);
    edPassword->setObjectName(QStringLiteral("edPassword"));
    edPassword->setEchoMode(QLineEdit::Password);
    edPassword->setMaxLength(UserAdmin::kMaxPasswordLength);
    forceLetterCase(edPassword, LetterCase::Lower);

    auto *form = new QFormLayout;
    auto *whoLabel = new QLabel(QStringLiteral("&User ID:"), this);
    whoLabel->setBuddy(edWho);
    auto *passwordLabel = new QLabel(QStringLiteral("&Password:"), this);
    passwordLabel->setBuddy(edPassword);
    form->addRow(whoLabel, edWho);
    form->addRow(passwordLabel, edPassword);

    auto *ok = dialogButton(this, "btOK", QStringLiteral("&OK"));
    // As the default button, OK is what Enter in either field triggers.
    ok->setDefault(true);
    auto *cancel = dialogButton(this, "btCancel", QStringLiteral("&Cancel"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(form);
    layout->addLayout(buttons);
    edWho->setFocus();
}

// Trimmed and upper-cased here as well as by the field, so an ID typed with spaces still compares;
// an empty field gives an empty ID, which the window reports as an unknown user.
QString SupervisorLoginDialog::userId() const { return edWho->text().trimmed().toUpper(); }

QString SupervisorLoginDialog::password() const { return UserAdmin::passwordAsCompared(edPassword->text()); }

} // namespace dv
