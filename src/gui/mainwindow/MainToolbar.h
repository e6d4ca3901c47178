#pragma once

#include <QToolBar>

class QToolButton;

namespace dv {

// The top toolbar of large buttons, each with a glyph above its caption and
// a brighter glyph while the mouse is over it. setSmallButtons switches
// between large buttons with captions and small ones with the caption as hint.
class MainToolbar : public QToolBar {
    Q_OBJECT
public:
    explicit MainToolbar(QWidget *parent = nullptr);

    QToolButton *button(const QString &name) const;
    // Runs the command's action on a click and follows its enabled state.
    void bind(const QString &buttonName, QAction *action);

    void setSmallButtons(bool small);
    bool smallButtons() const { return m_small; }

    // The filter button's picture and texts (filter on or off).
    void setFilterState(bool active);
    // The mailbox button's picture (mail waiting or not).
    void setMailState(bool full);

private:
    QToolButton *addButton(const QString &name, const QString &label, const QString &icon, const QString &hint);
    void addSpacer();

    bool m_small = false;
};

} // namespace dv
