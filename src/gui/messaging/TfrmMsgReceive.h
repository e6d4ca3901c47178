#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QToolButton;

namespace dv {

class DataModule;
class TdmMsg;

// "Receive your messages": the current message of the message handle (as
// the list that opened it filters the handle), with the navigator and
// Respond, Delete, Save (only from the new-message list), Forward, Print,
// Attachment and Close.
class TfrmMsgReceive : public QDialog {
    Q_OBJECT
public:
    TfrmMsgReceive(TdmMsg &msg, bool withSave, QWidget *parent = nullptr);

    void showCurrent();
    void navigate(int step); // -2 first, -1 prior, 1 next, 2 last

    void btRespondClick();
    void btDeleteClick();
    void btSaveClick();
    void btForwardClick();
    void btPrintClick();
    void btAttachmentClick();

    // The lines a printed message has (each with three spaces in front).
    QStringList printLines() const;

protected:
    void done(int result) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool noMessageLeft();
    bool mayClose();
    void finishClose();

    TdmMsg &m_msg;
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
