#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace dv {

class DataModule;
class MessageGridModel;
class RecordGridView;
class TdmMsg;
class TitleLabel;

// "List of new messages": the current user's unsaved messages on the
// message handle (filtered while the list is open); Read opens the read
// screen with Save.
class TfrmMsgNew : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMsgNew(TdmMsg &msg, QWidget *parent = nullptr);
    ~TfrmMsgNew() override;

    static QStringList designColumns();
    RecordGridView *grid() const { return m_grid; }
    int count() const;
    void reload();

    void btReadClick();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    TdmMsg &m_msg;
    bool m_open = false;
    TitleLabel *m_title;
    RecordGridView *m_grid;
    MessageGridModel *m_model;
    QLabel *m_count;
    QPushButton *m_read, *m_close, *m_help;
};

} // namespace dv
