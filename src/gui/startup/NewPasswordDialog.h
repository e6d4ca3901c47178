#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

namespace dv {

class Table;

// "Change your password" for the logged-in user: the original password
// first (when there is one), then the new one twice. The users table handle
// is the shared one; the record is edited only for the moment of the save.
class NewPasswordDialog : public QDialog {
    Q_OBJECT
public:
    enum class State { Old, New, Again };

    explicit NewPasswordDialog(Table &users, QWidget *parent = nullptr);

    State state() const { return m_state; }
    // OK: takes the password typed for the question asked, and asks the next.
    void takeTyped();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void startAsking();
    void askAgain(const QString &prompt, State state);
    bool savePassword(const QString &password);

    Table &m_users;
    State m_state = State::New;
    QString m_stored;
    QString m_remembered;
    QLabel *lblUser = nullptr;
    QLabel *lblPrompt = nullptr;
    QLabel *lblBlank = nullptr;
    QLineEdit *edPassword = nullptr;
};

} // namespace dv
