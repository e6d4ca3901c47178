#pragma once

#include "gui/mainwindow/GridToolPanel.h"

#include <QColor>

class QLabel;
class QSplitter;
class QTextBrowser;

namespace dv {

// The right part of the main window's upper section: the day title and user
// line with the holiday button, the day grid with the selected task's notes
// below it, and the vertical toolbar of task commands.
class DayPanel : public GridToolPanel {
    Q_OBJECT
public:
    explicit DayPanel(QWidget *parent = nullptr);

    TitleLabel *lblDate() const { return m_lblDate; }
    TitleLabel *lblWho() const { return m_lblWho; }
    QToolButton *sbHoliday() const { return m_sbHoliday; }
    QSplitter *splitDay() const { return m_splitDay; }
    QTextBrowser *memWhat() const { return m_memWhat; }

    // The title lines: the date line and the user line; on a holiday, beside
    // the user line, the holiday button (with the number of holidays) and
    // the holiday's name in plain dark red.
    void setTitles(const QString &dateLine, const QString &userLine, const QString &holiday, int holidays,
                   bool shadows);
    QLabel *lblHoliday() const { return m_lblHoliday; }
    // The colour of the holiday's name: dark red, readable on the window.
    static QColor holidayNameColour() { return QColor(176, 0, 0); }
    // The selected task's notes; the pane is grey while the task is done.
    void showNotes(const QString &html, bool done);

Q_SIGNALS:
    void titleDoubleClicked();
    void notesDoubleClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void markLinks();

    TitleLabel *m_lblDate = nullptr;
    TitleLabel *m_lblWho = nullptr;
    QToolButton *m_sbHoliday = nullptr;
    QLabel *m_lblHoliday = nullptr;
    QSplitter *m_splitDay = nullptr;
    QTextBrowser *m_memWhat = nullptr;
};

} // namespace dv
