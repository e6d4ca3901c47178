#pragma once

#include <QComboBox>

namespace dv {

// An editable text box with a history of up to 25 earlier texts, most
// recent first, kept in the settings store under `name` with the suffixes
// "_Count" and "_Item" plus an index from 0. A text goes to the top of the
// history when the box loses the focus; the pop-up menu offers "&Remove item
// from history list".
class HistoryCombo : public QComboBox {
    Q_OBJECT
public:
    static constexpr int kMaxItems = 25;

    HistoryCombo(const QString &section, const QString &name, QWidget *parent = nullptr);

    void load();
    void save() const;
    // Puts the current text at the top of the history (kept at 25 texts).
    void remember();

protected:
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QString m_section, m_name;
};

} // namespace dv
