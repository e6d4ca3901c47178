#pragma once

#include <QDialog>

class QRadioButton;

namespace dv {

class TitleLabel;

// The choice between the summary and the detailed report of the daily tasks
// or of the to-dos. OK goes on to the report settings and the preview of the
// chosen report; "Export to PDF..." writes it to a file instead.
class ReportChoiceDialog : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Todos, DailyTasks };
    enum Result { Preview = QDialog::Accepted, ExportPdf = 2 };

    explicit ReportChoiceDialog(Mode mode, QWidget *parent = nullptr);

    bool detailed() const;

private:
    QRadioButton *m_summary = nullptr;
    QRadioButton *m_detailed = nullptr;
};

} // namespace dv
