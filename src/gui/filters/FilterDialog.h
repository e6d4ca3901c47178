#pragma once

#include "core/filters/DateRangePresets.h"

#include <QDialog>
#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace dv {

struct FilterSettings;
class FilterPickView;
class HistoryComboBox;
class SettingsStore;
class TitleLabel;

// "Task and To-do Filters": edits the program's one filter. Every control
// writes its setting into the FilterSettings at once (evaluation reads them
// there) and announces it with filterChanged(), so the views can follow.
// The dialog lives for the whole run and is shown and hidden; hiding it, by
// any means, stores the settings.
class FilterDialog : public QDialog {
    Q_OBJECT
public:
    FilterDialog(FilterSettings &settings, SettingsStore &store, QWidget *parent = nullptr);

    FilterSettings &settings() { return m_settings; }
    // Shows the settings in the controls (after the lists were filled anew).
    void showSettings();
    // "Filters : On" in red or "Filters : Off" in the dialogs' title colour.
    void refreshStatus();
    QString statusText() const;

    // OK: announced by okPressed(); a modal showing ends accepted, the
    // dialog of the whole run hides.
    void accept() override;
    // Clear switches every filter off.
    void clearFilters();
    void showInformation();
    void pickDateRange();

    // Asks for a date range; by default the date-range dialog. Tests put
    // their own in.
    using DatePicker = std::function<std::optional<DateSpan>(const DateSpan &input, QWidget *parent)>;
    void setDatePicker(DatePicker picker) { m_pickDates = std::move(picker); }

Q_SIGNALS:
    // A setting changed in the dialog.
    void filterChanged();
    // OK was pressed (the dialog is closing) or Clear switched every filter off.
    void okPressed();
    void cleared();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildCategoriesPage();
    QWidget *buildWhoToPage();
    QWidget *buildWhoFromPage();
    QWidget *buildSubjectPage();
    QWidget *buildDatesPage();
    QWidget *buildOtherPage();
    QCheckBox *box(const QString &name, const QString &caption, QWidget *parent);
    QPushButton *button(const QString &name, const QString &caption, const QString &hint, QWidget *parent);
    void setHint(QWidget *widget, const QString &hint);
    void applyHints();
    void applyPanelColours();
    // Copies every control into the settings, then refreshes and announces.
    void controlsChanged();
    void listClicked(QCheckBox *filterBox);
    void showDates();

    FilterSettings &m_settings;
    SettingsStore &m_store;
    DatePicker m_pickDates;
    bool m_showing = false; // controls are being set from the settings
    QList<QPair<QWidget *, QString>> m_hints;

    TitleLabel *m_status;
    QTabWidget *m_pages;
    // Categories.
    QCheckBox *m_cbCategory;
    FilterPickView *m_lbCategory;
    // Who to / who from.
    QCheckBox *m_cbWhoTo;
    QCheckBox *m_cbEveryone;
    FilterPickView *m_lbWhoTo;
    QCheckBox *m_cbWhoFrom;
    FilterPickView *m_lbWhoFrom;
    // Subject.
    QCheckBox *m_cbSubject;
    QComboBox *m_cmbContains;
    HistoryComboBox *m_txtSubject;
    QCheckBox *m_cbSubCase;
    QCheckBox *m_cbSubWhole;
    // Dates.
    QCheckBox *m_cbDateRange;
    QLabel *m_lblStartDate;
    QLabel *m_lblEndDate;
    QComboBox *m_cmbWhichDate;
    QCheckBox *m_cbDayOfWeek;
    std::array<QCheckBox *, 7> m_cbWeekdays{};
    // Other.
    QCheckBox *m_cbNotDone;
    QLabel *m_pnlNotDone;
    QCheckBox *m_cbDone;
    QLabel *m_pnlDone;
    QCheckBox *m_cbPriority;
    std::array<QCheckBox *, 5> m_cbPriorities{};
    QCheckBox *m_cbPrivate;
    QRadioButton *m_rbPrivateOnly;
    QRadioButton *m_rbNonPrivate;
};

} // namespace dv
