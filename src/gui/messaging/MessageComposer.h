#pragma once

#include <QDialog>
#include <QTimer>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

namespace dv {

class MessageStore;

// "Send a Dayvault Professional mail message": composes the record of the
// reply handle that the caller appended (the new-message rule has run).
// Send checks it and sends it with its carbon copies, all or nothing; while
// a recipient's record is held at another workstation the send is tried
// again from a timer for a moment (the window keeps answering), then the
// user is told and the screen stays open for another Send. Cancel drops it.
class MessageComposer : public QDialog {
    Q_OBJECT
public:
    explicit MessageComposer(MessageStore &msg, QWidget *parent = nullptr);

    // The note to start with (a reply's quoted text).
    void setNote(const QString &note);

    void send();
    void chooseCopyRecipients();
    void chooseAttachment();
    void spellCheck();
    // Send is waiting for a recipient's record held elsewhere.
    bool sending() const { return m_retry.isActive(); }
    // Cancel: drops the reply being written.
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void load();
    void store();
    void noteMenu(const QPoint &pos);
    void trySend();
    void showSubjectCount();

    MessageStore &m_msg;
    bool m_done = false;
    QLineEdit *m_from;
    QComboBox *m_to;
    QLineEdit *m_subject;
    QLabel *m_subjectCount;
    QLineEdit *m_cc;
    QCheckBox *m_private;
    QTextEdit *m_note;
    QLineEdit *m_attachment;
    QPushButton *m_send;
    QTimer m_retry;
    int m_tries = 0;
};

} // namespace dv
