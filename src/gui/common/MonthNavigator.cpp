#include "gui/common/MonthNavigator.h"

#include "core/common/Clock.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QToolButton>

namespace dv {

MonthNavigator::MonthNavigator(QWidget *parent) : QWidget(parent), m_date(Clock::today())
{
    setToolTip(tr("Month navigation"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(1);
    auto addButton = [this, layout](const QString &text, const QString &name, const QString &tip, int months) {
        auto *b = new QToolButton(this);
        b->setObjectName(name);
        b->setText(text);
        b->setToolTip(tip);
        b->setAutoRaise(true);
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, [this, months] { stepMonths(months); });
        layout->addWidget(b);
    };
    addButton(QStringLiteral("\u00ab"), QStringLiteral("navPriorYear"), tr("Prior year"), -12);
    addButton(QStringLiteral("\u2039"), QStringLiteral("navPriorMonth"), tr("Prior month"), -1);
    m_label = new QLabel(this);
    m_label->setAlignment(Qt::AlignCenter);
    QFont f = m_label->font();
    f.setBold(true);
    m_label->setFont(f);
    layout->addWidget(m_label, 1);
    addButton(QStringLiteral("\u203a"), QStringLiteral("navNextMonth"), tr("Next month"), 1);
    addButton(QStringLiteral("\u00bb"), QStringLiteral("navNextYear"), tr("Next year"), 12);
    showDate();
}

void MonthNavigator::setDate(const QDate &date)
{
    if (!date.isValid())
        return;
    m_date = date;
    showDate();
}

void MonthNavigator::stepMonths(int months)
{
    m_date = m_date.addMonths(months);
    showDate();
    Q_EMIT changed();
}

void MonthNavigator::showDate()
{
    m_label->setText(QLocale().standaloneMonthName(m_date.month()) + QLatin1Char(' ') + QString::number(m_date.year()));
}

} // namespace dv
