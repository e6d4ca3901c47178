/*
 * Keeps a list of bindings, each holding a widget, a field and a show function that copies the
 * field into the widget. load() runs every show function with m_loading set, so signals the
 * controls emit while being filled are dropped by store(). User edits go through store(), which
 * first puts a browsed record into edit mode via ensureEditing(); if that fails, it reloads so the
 * control shows the stored value again. write() serves values the program sets and reloads
 * afterwards. Pickers are the exception: they write through their own link.
 */
#include "gui/editing/RecordBinder.h"

#include "core/common/Prompter.h"
#include "core/common/TextHelpers.h"
#include "core/datastore/EngineError.h"
#include "core/datastore/Table.h"
#include "gui/common/Guarded.h"
#include "gui/editing/DateTimeBoxes.h"
#include "gui/editing/RichNotesEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

namespace dv {

namespace {

bool onlyDigits(const QString &text)
{
    // Surrounding spaces are allowed. Blank text is not counted as digits, so it goes to duration
    // parsing.
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    for (QChar c : t)
        if (!c.isDigit())
            return false;
    return true;
}

} // namespace

RecordBinder::RecordBinder(Table &table, QObject *parent) : QObject(parent), m_table(table) {}

void RecordBinder::add(QWidget *widget, const QString &field, std::function<void()> show)
{
    m_bindings.append({widget, field, std::move(show)});
}

bool RecordBinder::ensureEditing()
{
    // Any state other than Browse, such as Edit or Insert, needs no change.
    if (m_table.state() != Table::State::Browse)
        return true;
    try {
        m_table.edit();
        return true;
    } catch (const EngineError &e) {
        // The error is reported to the user here, so callers only need the false result.
        reportEngineError(e);
        return false;
    }
}

void RecordBinder::store(const QString &field, const QVariant &value)
{
    // Drops the change signals that controls emit while load() fills them, for example
    // QSpinBox::valueChanged after setValue.
    if (m_loading)
        return;
    if (!ensureEditing()) {
        // Reloading replaces the rejected edit in the control with the record's value.
        load();
        return;
    }
    m_table.setValue(field, value);
    Q_EMIT dataChanged();
}

bool RecordBinder::write(const QString &field, const QVariant &value)
{
    if (!ensureEditing())
        return false;
    m_table.setValue(field, value);
    // The reload shows the written value in its control and also emits dataChanged.
    load();
    return true;
}

void RecordBinder::load()
{
    m_loading = true;
    // Show functions run in the order the fields were bound.
    for (const Binding &b : std::as_const(m_bindings))
        b.show();
    m_loading = false;
    Q_EMIT dataChanged();
}

void RecordBinder::bindText(QLineEdit *box, const QString &field)
{
    add(box, field, [this, box, field] {
        box->setText(m_table.asString(field));
        // Puts the cursor at the start, so a long value shows its beginning.
        box->setCursorPosition(0);
    });
    // textEdited fires only for user typing, not for the setText in the show function.
    connect(box, &QLineEdit::textEdited, this, [this, field](const QString &text) { store(field, text); });
}

void RecordBinder::bindCombo(QComboBox *box, const QString &field)
{
    add(box, field, [this, box, field] {
        const QString value = m_table.asString(field);
        // An editable combo shows the value as its edit text without adding it to the list.
        if (box->isEditable()) {
            box->setEditText(value);
            return;
        }
        int i = box->findText(value);
        // An empty value that is not in the list leaves index -1, which means no selection.
        if (i < 0 && !value.isEmpty()) {
            // A value that is not among the entries is still shown.
            box->addItem(value);
            i = box->count() - 1;
        }
        box->setCurrentIndex(i);
    });
    // Only what the user picks or types is written; filling the list is not.
    connect(box, &QComboBox::activated, this, [this, box, field] { store(field, box->currentText()); });
    if (box->lineEdit())
        connect(box->lineEdit(), &QLineEdit::textEdited, this,
                [this, field](const QString &text) { store(field, text); });
}

void RecordBinder::bindCheck(QCheckBox *box, const QString &field)
{
    add(box, field, [this, box, field] { box->setChecked(m_table.asBoolean(field)); });
    connect(box, &QCheckBox::clicked, this, [this, field](bool on) { store(field, on); });
}

void RecordBinder::bindSpin(QSpinBox *box, const QString &field)
{
    add(box, field, [this, box, field] { box->setValue(m_table.asInteger(field)); });
    // valueChanged also fires for the setValue during load; the m_loading guard in store() drops
    // those.
    connect(box, &QSpinBox::valueChanged, this, [this, field](int v) { store(field, v); });
}

void RecordBinder::bindDuration(QLineEdit *box, const QString &field)
{
    add(box, field, [this, box, field] {
        // No duration reads as none: "0 min".
        box->setText(durationText(m_table.isNull(field) ? 0 : m_table.asInteger(field)));
        // Clearing the flag means that leaving the box without typing writes nothing.
        box->setModified(false);
    });
    // Read when the user leaves the box, so that half-typed text is not
    // rewritten under the cursor.
    connect(box, &QLineEdit::editingFinished, this, [this, box, field] {
        if (!box->isModified())
            return;
        const QString text = box->text();
        // Plain digits such as " 90 " are read as 90 minutes; any other text goes to
        // parseDurationText.
        const int minutes = onlyDigits(text) ? safeStrToInt(text.trimmed()) : parseDurationText(text);
        store(field, minutes);
        // Reloading rewrites the box as duration text and clears its modified flag again.
        load();
    });
}

void RecordBinder::bindNotes(RichNotesEdit *box, const QString &field)
{
    add(box, field, [this, box, field] { box->setNotesHtml(m_table.asString(field)); });
    connect(box, &RichNotesEdit::notesEdited, this, [this, box, field] { store(field, box->notesHtml()); });
}

void RecordBinder::bindPicker(PickerBox *box, const QString &field)
{
    // The picker writes the field through this link itself, without store(), so its show function
    // only refreshes it.
    box->setLink(std::make_unique<TableFieldLink>(m_table, field));
    add(box, field, [box] { box->refresh(); });
    // The value is already written through the link, so only the signal is passed on.
    connect(box, &PickerBox::valueChosen, this, [this] { Q_EMIT dataChanged(); });
}

} // namespace dv
