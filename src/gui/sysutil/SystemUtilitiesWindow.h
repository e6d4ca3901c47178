#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTreeWidget;

namespace dv {

class Store;

// "Dayvault Pro System Utilities" (program dvadmin): the administrator's
// window over the code taskutil uses. Pages: the users table, record locks,
// the aliases of the engine configuration, the import of a country's public
// holidays and the upgrade of a store's indexes.
//
// Reading needs nothing; before its first change the window asks once for a
// supervisor's user ID and password (dlgSupervisorLogin) and checks them
// against the users table. A store without any supervisor lets a change
// through only after a warning, asked at each change until a user holds the
// right, so that a new office can make its first supervisor. Every button
// runs under the program's error policy: an engine error is shown, never
// fatal.
class SystemUtilitiesWindow : public QWidget {
    Q_OBJECT
public:
    // The window works on the store of the alias it was opened for (not
    // owned); machine names this workstation in the locks it takes.
    SystemUtilitiesWindow(Store &store, const QString &aliasName, const QString &machine, QWidget *parent = nullptr);

    // The supervisor who passed the check in this run; empty until then.
    QString supervisorId() const { return m_supervisor; }

private:
    QWidget *makeUsersPage();
    QWidget *makeLocksPage();
    QWidget *makeAliasesPage();
    QWidget *makeHolidaysPage();
    QWidget *makeIndexesPage();

    // Whether a change may be made now: asks for a supervisor once per run.
    bool mayChange();
    void tell(const QString &text); // the status line and an information box
    void refreshAll();

    // Users.
    void refreshUsers();
    void userChosen();
    QString chosenUserId(); // the user chosen in the list; tells when there is none
    // The password typed twice (as compared); false when they differ.
    bool typedPassword(QString &password);
    void addUser();
    void renameUser();
    void removeUser();
    void setPassword();
    void clearPassword();
    void setSupervisor(bool on);

    // Record locks.
    void refreshLocks();
    void clearStaleLocks();

    // Aliases.
    void refreshAliases();
    void aliasChosen();
    void browseFolder();
    void writeAlias();
    void removeAlias();
    void testAlias();
    void updateAliasFields();

    // Holidays and indexes.
    void showCountryHolidays();
    void importHolidays();
    void upgradeIndexes();

    Store &m_store;
    QString m_aliasName;
    QString m_machine;
    QString m_supervisor;

    QTabWidget *m_pages = nullptr;
    QLabel *lblStatus = nullptr;

    QTreeWidget *lvUsers = nullptr;
    QLineEdit *edUserId = nullptr;
    QLineEdit *edFullName = nullptr;
    QLineEdit *edPassword = nullptr;
    QLineEdit *edPasswordAgain = nullptr;
    QCheckBox *cbSupervisor = nullptr;

    QTreeWidget *lvLocks = nullptr;

    QTreeWidget *lvAliases = nullptr;
    QLineEdit *edAliasName = nullptr;
    QRadioButton *rbFolder = nullptr;
    QRadioButton *rbServer = nullptr;
    QLineEdit *edFolder = nullptr;
    QLineEdit *edHost = nullptr;
    QSpinBox *spPort = nullptr;
    QLineEdit *edDatabase = nullptr;
    QLineEdit *edServerUser = nullptr;
    QList<QWidget *> m_folderFields;
    QList<QWidget *> m_serverFields;

    QComboBox *cbCountry = nullptr;
    QListWidget *lbCountryHolidays = nullptr;
};

} // namespace dv
