#pragma once

#include <QDialog>

class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace dv {

class SpinButtons;

// The minutes picker ("Duration", or "Alarm lead time" for lead times):
// presets from "0 min" to "8 hrs", and hour and minute spinners up to 12
// hours. The value is only what the presets and spinners set; typing into
// the text box changes nothing.
class DurationDialog : public QDialog {
    Q_OBJECT
public:
    explicit DurationDialog(QWidget *parent = nullptr);

    int value() const { return m_value; }
    void setValue(int minutes);

    void hourUp();
    void hourDown();
    void minuteUp();
    void minuteDown();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void step(int delta);
    void presetClicked(QListWidgetItem *item);
    void refreshText();

    int m_value = 0;
    QListWidget *m_presets;
    QLineEdit *m_text;
    SpinButtons *m_hours;
    SpinButtons *m_minutes;
};

} // namespace dv
