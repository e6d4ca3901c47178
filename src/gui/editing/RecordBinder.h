#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;
class QWidget;

namespace dv {

class PickerBox;
class RichNotesEdit;
class Table;

// Ties the controls of an editor to the fields of the current record of a
// table handle, the way data-aware controls do: load() shows the record, and
// a change the user makes puts the record into edit mode (when it is merely
// browsed) and writes the field at once.
class RecordBinder : public QObject {
    Q_OBJECT
public:
    explicit RecordBinder(Table &table, QObject *parent = nullptr);

    Table &table() const { return m_table; }

    void bindText(QLineEdit *box, const QString &field); // read-only boxes are only shown
    void bindCombo(QComboBox *box, const QString &field);
    void bindCheck(QCheckBox *box, const QString &field);
    void bindSpin(QSpinBox *box, const QString &field);
    // Minutes shown as duration text; typed digits are minutes, typed
    // duration text ("1 hr 30 min") is read as such.
    void bindDuration(QLineEdit *box, const QString &field);
    void bindNotes(RichNotesEdit *box, const QString &field);
    void bindPicker(PickerBox *box, const QString &field);

    // Shows every bound field of the current record again.
    void load();
    // Writes a value the program (not a control) sets, in edit mode, and
    // shows the record again. False when the record could not be put into
    // edit mode (the user was told).
    bool write(const QString &field, const QVariant &value);
    // Puts a browsed record into edit mode; false (and the user told) when
    // another workstation holds it.
    bool ensureEditing();

Q_SIGNALS:
    // A control or write() changed the record, or load() showed it.
    void dataChanged();

private:
    struct Binding {
        QWidget *widget;
        QString field;
        std::function<void()> show;
    };
    void add(QWidget *widget, const QString &field, std::function<void()> show);
    // Writes what the user entered; on failure shows the record again.
    void store(const QString &field, const QVariant &value);

    Table &m_table;
    QList<Binding> m_bindings;
    bool m_loading = false;
};

} // namespace dv
