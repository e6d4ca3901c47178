#pragma once

#include "core/settings/TextHistory.h"

#include <QComboBox>

class QMenu;

namespace dv {

class SettingsStore;

// A text box that remembers its earlier texts (TextHistory): the drop-down
// lists them, most recent first; leaving the box puts its text at the top
// and stores the list; the pop-up menu offers
// "&Remove item from history list" for the text in the box.
class HistoryComboBox : public QComboBox {
    Q_OBJECT
public:
    // Loads the history of `name` in `section` from the store (not owned).
    HistoryComboBox(SettingsStore &store, const QString &section, const QString &name, QWidget *parent = nullptr);

    const TextHistory &history() const { return m_history; }
    // Puts the current text at the top of the history and stores it.
    void rememberText();
    // Takes the current text out of the history and stores the rest.
    void removeCurrentFromHistory();

protected:
    void focusOutEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showItems();
    void showMenu(const QPoint &pos);

    SettingsStore &m_store;
    TextHistory m_history;
};

} // namespace dv
