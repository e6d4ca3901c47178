#pragma once

#include <QDialog>

class QLineEdit;

namespace dv {

// The window of the netdir tool: shows and changes the network control
// directory kept in NETDIR.INI beside the programs.
class NetDirDialog : public QDialog {
    Q_OBJECT
public:
    NetDirDialog(const QString &programFolder, QWidget *parent = nullptr);

private:
    void browse();
    void save();

    QString m_programFolder;
    QLineEdit *m_edit = nullptr;
};

} // namespace dv
