#pragma once

#include <QDate>
#include <QDialog>
#include <QStringList>

class QTableWidget;

namespace dv {

class Store;
class TitleLabel;

// "Show Holidays": the holidays of one date, name and Who, under the title
// "N holiday's on <date>", styled as the options say when opened through
// showLines.
class ShowHolidaysDialog : public QDialog {
    Q_OBJECT
public:
    // The current user's holidays of the date, read through a handle of its
    // own on the holiday table.
    ShowHolidaysDialog(Store &store, const QDate &date, QWidget *parent = nullptr);
    // Holidays already found (lines of the name, a tab and the Who text).
    ShowHolidaysDialog(const QStringList &lines, const QDate &date, QWidget *parent = nullptr);

    // Shows holidays already found, modal over parent, its title styled.
    static void showLines(QWidget *parent, const QStringList &lines, const QDate &date);

    TitleLabel *title() const { return m_title; }
    QTableWidget *grid() const { return m_grid; }

private:
    void build();
    void fill(const QStringList &lines, const QDate &date);

    TitleLabel *m_title = nullptr;
    QTableWidget *m_grid = nullptr;
};

} // namespace dv
