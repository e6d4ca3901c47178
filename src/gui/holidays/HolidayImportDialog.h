#pragma once

#include "core/holidays/BuiltInHolidays.h"
#include "core/holidays/IcsHolidays.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QTreeWidget;
class QPushButton;

namespace dv {

class TabColumnsDelegate;
class Table;
class TitleLabel;

// "Import International Holidays": the built-in holidays of a country in
// date order, of which the chosen ones are imported through the given handle
// (the holiday list's, whose save rules apply); those that move from year to
// year are marked as one-time holidays of the next ten years. "Import from
// file..." takes the all-day events of an iCalendar file instead, chosen
// from a preview.
class HolidayImportDialog : public QDialog {
    Q_OBJECT
public:
    HolidayImportDialog(Table &holidays, QWidget *parent = nullptr);

    QListWidget *countries() const { return m_countries; }
    QListWidget *holidays() const { return m_holidays; }
    void selectCountry(int row);
    void accept() override;
    void importIcsFile();

private:
    Table &m_table;
    QListWidget *m_countries;
    QListWidget *m_holidays;
    TabColumnsDelegate *m_columns;
    QList<BuiltInHoliday> m_shown; // the lines of m_holidays
};

// The preview of an iCalendar file's holidays: every one listed with its
// rule and checked; the events not taken are listed below with the reason.
class IcsPreviewDialog : public QDialog {
    Q_OBJECT
public:
    IcsPreviewDialog(const QString &fileName, const IcsHolidayFile &file, QWidget *parent = nullptr);
    // One row per holiday: its rule and its name, checked.
    QTreeWidget *list() const { return m_list; }
    // The holidays still checked, in file order.
    QList<IcsHoliday> chosen() const;

private:
    const IcsHolidayFile &m_file;
    QTreeWidget *m_list;
};

} // namespace dv
