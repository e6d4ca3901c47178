#pragma once

#include "core/planning/SystemInfo.h"

#include <QDialog>

class QLabel;

namespace dv {

// "System Information": where the program and its data are, how large the
// data are, the room on the data drive and the screen. Fixed, without
// title-bar buttons, centred on the screen.
class SystemInfoDialog : public QDialog {
    Q_OBJECT
public:
    explicit SystemInfoDialog(const SystemInfo::Facts &facts, QWidget *parent = nullptr);

    // The screen facts of the screen a widget is on (the primary one when none).
    static void readScreen(SystemInfo::Facts &facts, const QWidget *widget);

    QStringList lines() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QList<QLabel *> m_lines;
};

} // namespace dv
