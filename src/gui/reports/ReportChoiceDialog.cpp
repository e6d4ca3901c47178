#include "gui/reports/ReportChoiceDialog.h"
#include "gui/common/HelpWindow.h"

#include "gui/common/HelpTopic.h"
#include "gui/common/TitleLabel.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace dv {

ReportChoiceDialog::ReportChoiceDialog(Mode mode, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTodoReports"));
    HelpWindow::installHelpKey(this, QStringLiteral("Reports"));
    const QString caption =
        mode == Mode::Todos ? QStringLiteral("To-do reports") : QStringLiteral("Daily event reports");
    setWindowTitle(caption);
    auto *title = new TitleLabel(caption, this);
    title->setObjectName(QStringLiteral("lblTitle"));
    title->setAlignment(Qt::AlignCenter);

    auto *group = new QGroupBox(QStringLiteral("Type of report "), this);
    group->setObjectName(QStringLiteral("rgType"));
    m_summary = new QRadioButton(QStringLiteral("&Summary report"), group);
    m_summary->setObjectName(QStringLiteral("rbSummary"));
    m_detailed = new QRadioButton(QStringLiteral("&Detailed report"), group);
    m_detailed->setObjectName(QStringLiteral("rbDetailed"));
    m_summary->setChecked(true);
    auto *g = new QVBoxLayout(group);
    g->addWidget(m_summary);
    g->addWidget(m_detailed);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btOK"));
    ok->setDefault(true);
    QPushButton *pdf = buttons->addButton(QStringLiteral("Export to &PDF..."), QDialogButtonBox::ActionRole);
    pdf->setObjectName(QStringLiteral("btPdf"));
    QPushButton *cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btCancel"));
    QPushButton *help = buttons->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole);
    help->setObjectName(QStringLiteral("btHelp"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(pdf, &QPushButton::clicked, this, [this] { done(ExportPdf); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { showHelpTopic(QStringLiteral("Reports")); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(group);
    layout->addWidget(buttons);
}

bool ReportChoiceDialog::detailed() const { return m_detailed->isChecked(); }

} // namespace dv
