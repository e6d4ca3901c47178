#include "gui/filters/FilterInfoDialog.h"
#include "gui/common/HelpWindow.h"

#include "core/filters/FilterAccepts.h"
#include "core/options/Options.h"
#include "gui/common/TitleLabel.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dv {

FilterInfoDialog::FilterInfoDialog(const FilterSettings &settings, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFilterInfo"));
    HelpWindow::installHelpKey(this, QStringLiteral("Filter_Screen"));
    setWindowTitle(QStringLiteral("Filter Information"));
    m_title = new TitleLabel(QStringLiteral("Filter Information"), this);
    m_title->setObjectName(QStringLiteral("lblTitle"));
    QFont titleFont(QStringLiteral("Times New Roman"));
    titleFont.setPixelSize(21);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    applyTitleShadow(m_title, Options::current().shadows);

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("memInfo"));
    m_text->setReadOnly(true);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    if (Options::current().hints)
        m_text->setToolTip(QStringLiteral("Right click to select to send to clipboard"));
    QStringList lines;
    filterSummaryLines(settings, true, lines);
    // The who entries keep their tab between user ID and full name.
    m_text->setTabStopDistance(m_text->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 6);
    m_text->setPlainText(lines.join(QLatin1Char('\n')));

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *close = buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("btClose"));
    close->setDefault(true);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addWidget(m_text, 1);
    layout->addWidget(buttons);
    resize(420, 320);
}

QString FilterInfoDialog::text() const { return m_text->toPlainText(); }

} // namespace dv
