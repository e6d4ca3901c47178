#pragma once

#include "core/messaging/Broadcasts.h"

#include <QDialog>

class QTextEdit;

namespace dv {

class TitleLabel;

// "Receive new broadcast message": who sent it and when, its text (shown
// without fetching anything it names) and Reply.
class BroadcastPopup : public QDialog {
    Q_OBJECT
public:
    BroadcastPopup(const Broadcasts::Received &received, bool shadows, QWidget *parent = nullptr);

    QString sender() const { return m_received.sender; }
    QString upperTitle() const;
    QString lowerTitle() const;
    QTextEdit *view() const { return m_view; }
    bool replyChosen() const { return m_reply; }

    void reply();

private:
    Broadcasts::Received m_received;
    bool m_reply = false;
    TitleLabel *m_senderTitle;
    TitleLabel *m_timeTitle;
    QTextEdit *m_view;
};

} // namespace dv
