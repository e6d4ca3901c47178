#pragma once

#include "core/transfer/Transfer.h"

#include <QDate>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace dv {

// The transfer dialogs' two dates: "Starting date" and "Ending date" in the
// long date format (both today at first), changed with "Select date range".
class TransferDatePanel : public QWidget {
    Q_OBJECT
public:
    explicit TransferDatePanel(const QDate &today, QWidget *parent = nullptr);

    QDate start() const { return m_start; }
    QDate end() const { return m_end; }
    void setDates(const QDate &start, const QDate &end);
    // The date-range dialog with the two dates; confirmed, it sets them.
    void selectRange();

private:
    QDate m_start, m_end;
    QLineEdit *m_startBox;
    QLineEdit *m_endBox;
};

// The transfer dialogs' banner and explanation, at the top of the layout.
void addTransferHeading(QVBoxLayout *layout, QWidget *dialog, const QString &banner, const QString &text);
// The dialogs' status line, empty at first.
QLabel *transferStatusLine(QWidget *dialog);
// The dialogs' OK, the default button.
QPushButton *transferOkButton(QWidget *dialog);

class WorkProgress;
// Progress of a transfer: each status in the status line, the progress
// dialog shown when due; false once the user cancelled.
Transfer::Progress transferProgress(QLabel *statusLine, WorkProgress &progress);

} // namespace dv
