#include "gui/mainwindow/StatusNotices.h"

#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QStatusBar>

namespace dv {

namespace {
constexpr int kMaxWidth = 560;
}

StatusNotices::StatusNotices(QStatusBar *bar) : QObject(bar)
{
    m_label = new QLabel(bar);
    m_label->setObjectName(QStringLiteral("lblNotices"));
    // The texts name files and carry messages of the engine: never markup.
    m_label->setTextFormat(Qt::PlainText);
    m_label->setStyleSheet(QStringLiteral("QLabel { color: #c00000; padding: 0 6px; }"));
    QFont bold = m_label->font();
    bold.setBold(true);
    m_label->setFont(bold);
    // A long notice is shortened in the bar (the tool tip has it whole):
    // it must never widen the window.
    m_label->setMaximumWidth(kMaxWidth + 12);
    m_label->hide();
    // Left of the clock and of the filter note: a permanent part of the bar,
    // so that a menu's status tip passing over the bar does not wipe it.
    bar->insertPermanentWidget(0, m_label);
}

void StatusNotices::set(Kind kind, const QString &text)
{
    if (text.isEmpty())
        m_texts.remove(kind);
    else
        m_texts.insert(kind, text);
    const QString shown = shownText();
    m_label->setText(m_label->fontMetrics().elidedText(shown, Qt::ElideRight, kMaxWidth));
    // Escaped: a tool tip would take a message holding '<' for markup.
    const QString lines = QStringList(m_texts.begin(), m_texts.end()).join(QLatin1Char('\n'));
    m_label->setToolTip(
        lines.isEmpty() ? QString() : QStringLiteral("<p style='white-space:pre'>%1</p>").arg(lines.toHtmlEscaped()));
    m_label->setVisible(!shown.isEmpty());
}

QString StatusNotices::shownText() const
{
    return QStringList(m_texts.begin(), m_texts.end()).join(QStringLiteral("   "));
}

} // namespace dv
