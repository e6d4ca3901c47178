#include "gui/editing/DateTimeBoxes.h"

#include "core/common/Prompter.h"
#include "core/datastore/EngineError.h"
#include "core/editing/EditTexts.h"
#include "gui/editing/PopupDialogs.h"

#include <QAction>
#include <QKeyEvent>
#include <QStyle>

namespace dv {

PickerBox::PickerBox(QWidget *parent)
    : QLineEdit(parent)
{
    QAction *drop = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    connect(drop, &QAction::triggered, this, [this] { popup(); });
    // Typed text counts when the user leaves the box or presses Enter.
    connect(this, &QLineEdit::editingFinished, this, [this] {
        if (!isModified())
            return;
        setModified(false);
        commitText();
    });
}

PickerBox::~PickerBox() = default;

void PickerBox::setLink(std::unique_ptr<FieldLink> link)
{
    m_link = std::move(link);
    refresh();
}

bool PickerBox::writeLink(const QVariant &value)
{
    try {
        m_link->write(value);
        return true;
    } catch (const EngineError &e) {
        ShowError(e.message());
        return false;
    }
}

void PickerBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier)) {
        popup();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

DateBox::DateBox(QWidget *parent)
    : PickerBox(parent)
{
    setToolTip(QStringLiteral("Press alt-down arrow"));
}

QDate DateBox::date() const
{
    if (m_link)
        return m_link->read().toDate();
    return EditTexts::parseDate(text());
}

void DateBox::setDate(const QDate &date)
{
    setText(EditTexts::dateText(date));
}

void DateBox::refresh()
{
    if (m_link)
        setText(EditTexts::dateText(m_link->read().toDate()));
}

bool DateBox::popup()
{
    const bool chosen = ShowDateDialog(this);
    if (chosen) {
        refresh();
        Q_EMIT valueChosen();
    }
    return chosen;
}

void DateBox::commitText()
{
    if (!m_link)
        return;
    const QDate d = EditTexts::parseDate(text());
    if (text().trimmed().isEmpty())
        writeLink(QVariant());
    else if (d.isValid())
        writeLink(d);
    refresh();
    Q_EMIT valueChosen();
}

TimeBox::TimeBox(QWidget *parent)
    : PickerBox(parent)
{
    setToolTip(QStringLiteral("Press alt-downarrow"));
}

QTime TimeBox::time() const
{
    if (m_link)
        return m_link->read().toTime();
    return EditTexts::parseTime(text());
}

void TimeBox::setTime(const QTime &time)
{
    setText(EditTexts::timeText(time));
}

void TimeBox::refresh()
{
    if (m_link)
        setText(EditTexts::timeText(m_link->read().toTime()));
}

bool TimeBox::popup()
{
    const bool chosen = ShowTimeDialog(this);
    if (chosen) {
        refresh();
        Q_EMIT valueChosen();
    }
    return chosen;
}

void TimeBox::commitText()
{
    if (!m_link)
        return;
    const QTime t = EditTexts::parseTime(text());
    if (text().trimmed().isEmpty())
        writeLink(QVariant());
    else if (t.isValid())
        writeLink(t);
    refresh();
    Q_EMIT valueChosen();
}

} // namespace dv
