#pragma once

#include <QDate>
#include <QDialog>
#include <QStringList>

class QTableWidget;

namespace dv {

class Store;
class TitleLabel;

// "Show Holidays": the holidays of one date, name and Who, under the title
// "N holiday's on <date>". Its callers style the title.
class TfrmShowHolidays : public QDialog {
    Q_OBJECT
public:
    // The current user's holidays of the date, read through a handle of its
    // own on the holiday table.
    TfrmShowHolidays(Store &store, const QDate &date, QWidget *parent = nullptr);
    // Holidays already found (lines of the name, a tab and the Who text).
    TfrmShowHolidays(const QStringList &lines, const QDate &date, QWidget *parent = nullptr);

    TitleLabel *title() const { return m_title; }
    QTableWidget *grid() const { return m_grid; }

private:
    void build();
    void fill(const QStringList &lines, const QDate &date);

    TitleLabel *m_title = nullptr;
    QTableWidget *m_grid = nullptr;
};

} // namespace dv
