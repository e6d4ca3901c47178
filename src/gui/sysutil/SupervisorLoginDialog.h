#pragma once

#include <QDialog>

class QLineEdit;

namespace dv {

// "Supervisor Login" of the System Utilities window: asks for a supervisor's
// user ID and password before the window's first change. Only asks; the
// window checks the answer against the users table.
class SupervisorLoginDialog : public QDialog {
    Q_OBJECT
public:
    explicit SupervisorLoginDialog(QWidget *parent = nullptr);

    QString userId() const;   // upper case, trimmed
    QString password() const; // as the login compares it (lower case, trimmed)

private:
    QLineEdit *edWho = nullptr;
    QLineEdit *edPassword = nullptr;
};

} // namespace dv
