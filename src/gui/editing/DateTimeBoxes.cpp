/*
 * Implements a line edit that either edits a linked field or holds a free value; DateBox and
 * TimeBox supply the text and value conversions and the picker dialog. Typed text reaches the
 * field on editingFinished through commitText, which checks refusal, writes with writeLink and
 * re-reads the field. A picker goes through popup, which runs the dialog and re-reads. Both paths
 * end in valueChosen.
 */
#include "gui/editing/DateTimeBoxes.h"

#include "core/common/Prompter.h"
#include "core/datastore/EngineError.h"
#include "core/editing/EditTexts.h"
#include "gui/common/Guarded.h"
#include "gui/editing/EditorWidgets.h"
#include "gui/editing/PopupDialogs.h"

#include <QAction>
#include <QKeyEvent>
#include <QStyle>

namespace dv {

PickerBox::PickerBox(QWidget *parent) : QLineEdit(parent)
{
    QAction *drop = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    connect(drop, &QAction::triggered, this, [this] { popup(); });
    // Typed text counts when the user leaves the box or presses Enter.
    connect(this, &QLineEdit::editingFinished, this, [this] {
        // setText clears the modified flag, so a refresh never looks like typing, and
        // editingFinished on a bare focus change writes nothing. Clearing the flag before
        // committing keeps Enter followed by leaving the box from writing twice.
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
    // This needs a link. Engine errors are reported to the user here and turned into false instead
    // of propagating.
    try {
        m_link->write(value);
        return true;
    } catch (const EngineError &e) {
        reportEngineError(e);
        return false;
    }
}

void PickerBox::keyPressEvent(QKeyEvent *event)
{
    // A pick key opens the picker and is not passed on, so the line edit never sees it.
    if (EditorWidgets::isPickKey(event)) {
        popup();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

QVariant PickerBox::value() const
{
    // When linked, this is the stored field value, not text that has been typed but not yet
    // committed.
    if (m_link)
        return m_link->read();
    return valueOf(text());
}

void PickerBox::refresh()
{
    if (m_link)
        setText(textOf(m_link->read()));
}

bool PickerBox::popup()
{
    const bool chosen = runPicker();
    if (chosen) {
        // Re-reads the field so the box shows what the picker stored; in an unlinked box this
        // leaves the text alone.
        refresh();
        Q_EMIT valueChosen();
    }
    return chosen;
}

void PickerBox::commitText()
{
    if (!m_link)
        return;
    // An emptied box clears the field unless it must hold a value; text that
    // reads as no value is left for the editor's save check to refuse.
    if (!refusal().isEmpty())
        return;
    // Blank or whitespace-only text writes an empty QVariant, which clears the field.
    writeLink(text().trimmed().isEmpty() ? QVariant() : valueOf(text()));
    refresh();
    Q_EMIT valueChosen();
}

QString PickerBox::refusal() const
{
    const QString typed = text().trimmed();
    // For example, a required DateBox with blank text gets "Please enter a date.", and typed abc
    // gets the not-valid message naming abc and date.
    if (typed.isEmpty())
        return m_required ? QStringLiteral("Please enter a %1.").arg(kindName()) : QString();
    if (!valueOf(typed).isValid())
        return QStringLiteral("\"%1\" is not a valid %2.").arg(typed, kindName());
    return QString();
}

DateBox::DateBox(QWidget *parent) : PickerBox(parent) { setToolTip(QStringLiteral("Press alt-down arrow")); }

QDate DateBox::date() const { return value().toDate(); }

// setText leaves the box unmodified, so this text is not written to a link on editingFinished.
void DateBox::setDate(const QDate &date) { setText(textOf(date)); }

QString DateBox::textOf(const QVariant &value) const { return EditTexts::dateText(value.toDate()); }

QVariant DateBox::valueOf(const QString &text) const
{
    const QDate d = EditTexts::parseDate(text);
    // An unreadable date becomes an invalid QVariant, and that is what refusal tests to reject the
    // text.
    return d.isValid() ? QVariant(d) : QVariant();
}

bool DateBox::runPicker() { return showDateDialog(this); }

TimeBox::TimeBox(QWidget *parent) : PickerBox(parent) { setToolTip(QStringLiteral("Press alt-downarrow")); }

QTime TimeBox::time() const { return value().toTime(); }

void TimeBox::setTime(const QTime &time) { setText(textOf(time)); }

QString TimeBox::textOf(const QVariant &value) const { return EditTexts::timeText(value.toTime()); }

QVariant TimeBox::valueOf(const QString &text) const
{
    const QTime t = EditTexts::parseTime(text);
    return t.isValid() ? QVariant(t) : QVariant();
}

bool TimeBox::runPicker() { return showTimeDialog(this); }

} // namespace dv
