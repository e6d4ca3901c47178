#pragma once

#include <QDialog>
#include <QVariantList>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QToolButton;

namespace dv {

class DataModule;
class MessageStore;

// "Receive your messages": the current message of the message handle (as
// the list that opened it filters the handle), with the navigator and
// Respond, Delete, Save (only from the new-message list), Forward, Print,
// Attachment and Close. Every command acts on the message shown, found again
// by its key: one deleted (or saved) at another workstation meanwhile is
// reported and never replaced by its neighbour. Enter saves (closes without
// Save), Delete deletes.
class MessageReader : public QDialog {
    Q_OBJECT
public:
    MessageReader(MessageStore &msg, bool withSave, QWidget *parent = nullptr);

    void showCurrent();
    void navigate(int step); // -2 first, -1 prior, 1 next, 2 last

    void reply();
    void deleteMessage();
    void saveMessage();
    void forward();
    void printMessage();
    void launchAttachment();

    // The lines a printed message has (each with three spaces in front).
    QStringList printLines() const;

    static QString goneText();  // "This message was deleted at another workstation."
    static QString savedText(); // saved at another workstation: no longer in this list

protected:
    void done(int result) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool noMessageLeft();
    // Puts the handle back on the message shown; false (after telling the
    // user and showing what is there now) when it is gone.
    bool onShownMessage();
    bool mayClose();
    void finishClose();

    MessageStore &m_msg;
    QVariantList m_key;        // the message shown
    bool m_shownSaved = false; // and whether it is saved
    bool m_withSave;
    bool m_closing = false;
    QLineEdit *m_from, *m_to, *m_subject, *m_date, *m_time, *m_cc, *m_attachment;
    QCheckBox *m_private;
    QTextEdit *m_note;
    QWidget *m_navigator;
    QToolButton *m_first, *m_prior, *m_next, *m_last;
    QPushButton *m_save;
};

} // namespace dv
