#pragma once

#include "core/editing/FieldLink.h"

#include <QDate>
#include <QLineEdit>
#include <QTime>
#include <memory>

namespace dv {

// An edit box with a drop-down button (also Alt+Down) that opens a picker
// dialog. The box is either linked to a field (then it shows and writes the
// field) or free (then its text is the value). A box whose value a picker
// stored gets its tag set to 1.
class PickerBox : public QLineEdit {
    Q_OBJECT
public:
    explicit PickerBox(QWidget *parent = nullptr);
    ~PickerBox() override;

    void setLink(std::unique_ptr<FieldLink> link);
    FieldLink *link() const { return m_link.get(); }

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    // Shows the linked field's value again.
    void refresh();
    // Opens the picker; true when a value was chosen.
    bool popup();
    // Writes into the linked field; false (and the user told) when the
    // record could not be changed.
    bool writeLink(const QVariant &value);

    // A box that must hold a value refuses an empty text as it refuses text
    // that reads as no value.
    void setRequired(bool required) { m_required = required; }
    // Why the box's text cannot be saved, or empty when it can. Typed text
    // that reads as no value stays in the box (never emptied behind the
    // user's back) until it is mended or the editor is cancelled.
    QString refusal() const;

Q_SIGNALS:
    // A picker or typing changed the value.
    void valueChosen();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // Writes typed text into the linked field (when it reads as a value).
    void commitText();
    // The linked field's value, or the value of the typed text.
    QVariant value() const;
    // The value kind's own parts: the text of a value, the value of a text
    // (invalid when it reads as none) and its picker dialog.
    virtual QString textOf(const QVariant &value) const = 0;
    virtual QVariant valueOf(const QString &text) const = 0;
    virtual bool runPicker() = 0;
    // The kind of value, as a message names it ("date", "time").
    virtual QString kindName() const = 0;

    std::unique_ptr<FieldLink> m_link;
    int m_tag = 0;
    bool m_required = false;
};

class DateBox : public PickerBox {
    Q_OBJECT
public:
    explicit DateBox(QWidget *parent = nullptr);
    QDate date() const;              // the field's date, or the typed date
    void setDate(const QDate &date); // unlinked: writes the text

protected:
    QString textOf(const QVariant &value) const override;
    QVariant valueOf(const QString &text) const override;
    bool runPicker() override;
    QString kindName() const override { return QStringLiteral("date"); }
};

class TimeBox : public PickerBox {
    Q_OBJECT
public:
    explicit TimeBox(QWidget *parent = nullptr);
    QTime time() const;
    void setTime(const QTime &time);

protected:
    QString textOf(const QVariant &value) const override;
    QVariant valueOf(const QString &text) const override;
    bool runPicker() override;
    QString kindName() const override { return QStringLiteral("time"); }
};

} // namespace dv
