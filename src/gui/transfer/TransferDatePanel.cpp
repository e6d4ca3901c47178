/*
 * Builds what the two transfer dialogs share: the heading, the status line, the default OK button,
 * the progress callback and a panel holding a start and an end date. The panel keeps its dates in
 * m_start and m_end and mirrors them into two read-only boxes, so setDates is their only writer;
 * it runs at construction and after the date-range dialog is confirmed. transferProgress ties a
 * transfer's status reports to both the status line and a WorkProgress.
 */
#include "gui/transfer/TransferDatePanel.h"

#include "core/options/Options.h"
#include "gui/common/DialogButton.h"
#include "gui/common/TitleLabel.h"
#include "gui/common/WorkProgress.h"
#include "gui/filters/DateRangeDialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QVBoxLayout>

namespace dv {

namespace {

QLineEdit *dateBox(QWidget *parent, const char *name)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setReadOnly(true);
    // The width fits a long sample date plus 16 pixels, so a long-format date shows unclipped; the
    // box is read-only because setDates fills it.
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("Wednesday, 30 September 2026")) + 16);
    return box;
}

} // namespace

void addTransferHeading(QVBoxLayout *layout, QWidget *dialog, const QString &banner, const QString &text)
{
    auto *title = new TitleLabel(banner, dialog);
    title->setObjectName(QStringLiteral("lblTitle"));
    title->setAlignment(Qt::AlignCenter);
    // The shadow setting is read once here, from the options current when the dialog is built.
    applyTitleShadow(title, Options::current().shadows);
    layout->addWidget(title);
    // With an empty text only the banner is added, as the summary dialog asks.
    if (text.isEmpty())
        return;
    auto *explanation = new QLabel(text, dialog);
    explanation->setObjectName(QStringLiteral("lblExplanation"));
    explanation->setWordWrap(true);
    // Plain text format shows any markup-like characters of the explanation as they are.
    explanation->setTextFormat(Qt::PlainText);
    layout->addWidget(explanation);
}

QLabel *transferStatusLine(QWidget *dialog)
{
    auto *status = new QLabel(dialog);
    status->setObjectName(QStringLiteral("lblStatus"));
    status->setTextFormat(Qt::PlainText);
    status->setFrameShape(QFrame::StyledPanel);
    status->setFrameShadow(QFrame::Sunken);
    // One text line plus 8 pixels keeps the empty status line from collapsing before the first
    // status arrives.
    status->setMinimumHeight(status->fontMetrics().height() + 8);
    return status;
}

QPushButton *transferOkButton(QWidget *dialog)
{
    QPushButton *ok = dialogButton(dialog, "btOK", QStringLiteral("OK"));
    ok->setDefault(true);
    // Default and auto-default make Enter press OK.
    ok->setAutoDefault(true);
    return ok;
}

Transfer::Progress transferProgress(QLabel *statusLine, WorkProgress &progress)
{
    // The lambda keeps the address of progress, so that WorkProgress must outlive every call of
    // the returned callback. The step is given no counts, only the status, and its answer (false
    // once the user cancelled) goes back to the transfer.
    return [statusLine, &progress](const QString &status) {
        statusLine->setText(status);
        return progress.step(0, 0, status);
    };
}

TransferDatePanel::TransferDatePanel(const QDate &today, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlDates"));
    m_startBox = dateBox(this, "edStartDate");
    m_endBox = dateBox(this, "edEndDate");
    auto *startLabel = new QLabel(QStringLiteral("&Starting date"), this);
    startLabel->setBuddy(m_startBox);
    auto *endLabel = new QLabel(QStringLiteral("&Ending date"), this);
    endLabel->setBuddy(m_endBox);
    // Alt+S is the starting date's: the button takes Alt+D.
    QPushButton *select = dialogButton(this, "btSelectRange", QStringLiteral("Select &date range"));
    connect(select, &QPushButton::clicked, this, &TransferDatePanel::selectRange);

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(startLabel, 0, 0);
    layout->addWidget(m_startBox, 0, 1);
    layout->addWidget(endLabel, 1, 0);
    layout->addWidget(m_endBox, 1, 1);
    layout->addWidget(select, 0, 2, 2, 1, Qt::AlignVCenter);
    // Both dates start at today, a one-day range, until the user picks another.
    setDates(today, today);
}

void TransferDatePanel::setDates(const QDate &start, const QDate &end)
{
    m_start = start;
    m_end = end;
    // The boxes show the default locale's long format; the QDate values read by the dialogs stay
    // in m_start and m_end.
    m_startBox->setText(QLocale().toString(start, QLocale::LongFormat));
    m_endBox->setText(QLocale().toString(end, QLocale::LongFormat));
}

void TransferDatePanel::selectRange()
{
    // The range dialog opens on the current dates over the top-level window; cancelling it leaves
    // both dates unchanged.
    DateRangeDialog dialog({m_start, m_end}, window());
    if (dialog.exec() == QDialog::Accepted)
        setDates(dialog.span().start, dialog.span().end);
}

} // namespace dv
