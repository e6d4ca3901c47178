#pragma once

#include <QDialog>
#include <functional>

class QLabel;

namespace dv {

class DataModule;
class TdmMsg;

// "Dayvault Pro Mail": how many messages wait, and the way to the send
// screen, the new-message list and the browse screen.
class TfrmMsgDriver : public QDialog {
    Q_OBJECT
public:
    TfrmMsgDriver(TdmMsg &msg, std::function<DataModule *()> data, QWidget *parent = nullptr);

    int pendingCount() const { return m_count; }
    QString pendingText() const;
    // Counts again (after refreshing the handle) and shows the count.
    void recount();

    void btSendClick();
    void btReceiveClick();
    void btBrowseClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    TdmMsg &m_msg;
    std::function<DataModule *()> m_data;
    int m_count = 0;
    QLabel *m_text;
    QLabel *m_picture;
};

} // namespace dv
