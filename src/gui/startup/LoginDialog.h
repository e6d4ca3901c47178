#pragma once

#include <QDialog>
#include <QStringList>

class QLineEdit;
class QPushButton;

namespace dv {

class SettingsStore;
class Store;

// "Login to Dayvault Professional": asks who the user is, checks the
// password against the users table and stamps the login. The accepted user
// ID is empty unless a login succeeded. The dialog can only be closed by OK
// and Cancel; after five failed tries the next OK ends it.
class LoginDialog : public QDialog {
    Q_OBJECT
public:
    LoginDialog(Store &store, const QStringList &arguments, SettingsStore &settings, const QString &machine,
                QWidget *parent = nullptr);

    // Creating the dialog opens one shared table as a test; when that failed
    // the engine's message was shown and start-up must end.
    bool failed() const { return m_failed; }
    QString acceptedUserId() const { return m_mayClose ? m_result : QString(); }
    int tries() const { return m_tries; }

    // OK: checks the user and password; after too many tries the dialog ends.
    void logIn();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override; // the cancel key

private:
    void startLogin();
    bool verifyUser();
    void finish(int result);
    void setInputEnabled(bool on);

    Store &m_store;
    QStringList m_arguments;
    SettingsStore &m_settings;
    QString m_machine;
    bool m_failed = false;
    bool m_mayClose = false;
    QString m_result;
    int m_tries = 1;
    QWidget *m_focusAfterFailure = nullptr;
    QLineEdit *edWho = nullptr;
    QLineEdit *edPassword = nullptr;
    QPushButton *btOK = nullptr;
    QPushButton *btCancel = nullptr;
};

} // namespace dv
