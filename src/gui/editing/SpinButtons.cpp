/*
 * Stacks two auto-repeating tool buttons in a vertical layout with no margins and forwards their
 * clicks as upClicked and downClicked. A button shows its arrow when it has no caption and its
 * text otherwise.
 */
#include "gui/editing/SpinButtons.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace dv {

namespace {

QToolButton *makeButton(QWidget *parent, const QString &text, Qt::ArrowType arrow)
{
    auto *b = new QToolButton(parent);
    if (text.isEmpty())
        b->setArrowType(arrow);
    else
        b->setText(text);
    b->setAutoRepeat(true);
    // Clicks never take keyboard focus from whatever widget holds it.
    b->setFocusPolicy(Qt::NoFocus);
    // The pair shares whatever height its owner gives it.
    b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    return b;
}

} // namespace

SpinButtons::SpinButtons(QWidget *parent, const QString &upText, const QString &downText)
    : QWidget(parent), m_up(makeButton(this, upText, Qt::UpArrow)), m_down(makeButton(this, downText, Qt::DownArrow))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_up);
    layout->addWidget(m_down);
    // Only the up caption is tested. Arrow pairs get a fixed width of 16 pixels, and captioned
    // pairs size to their text.
    if (upText.isEmpty()) {
        m_up->setFixedWidth(16);
        m_down->setFixedWidth(16);
    }
    connect(m_up, &QToolButton::clicked, this, &SpinButtons::upClicked);
    connect(m_down, &QToolButton::clicked, this, &SpinButtons::downClicked);
}

} // namespace dv
