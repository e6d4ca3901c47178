#pragma once

#include <QWidget>

class QSplitter;
class QTextBrowser;
class QToolBar;
class QToolButton;

namespace dv {

class RecordGridModel;
class RecordGridView;
class TitleLabel;

// The right part of the main window's upper section: the day title and user
// line with the holiday button, the day grid with the selected task's notes
// below it, and the vertical toolbar of task commands.
class DayPanel : public QWidget {
    Q_OBJECT
public:
    explicit DayPanel(QWidget *parent = nullptr);

    TitleLabel *lblDate() const { return m_lblDate; }
    TitleLabel *lblWho() const { return m_lblWho; }
    QToolButton *sbHoliday() const { return m_sbHoliday; }
    QToolBar *toolBar() const { return m_toolBar; }
    QSplitter *splitDay() const { return m_splitDay; }
    RecordGridView *grid() const { return m_grid; }
    RecordGridModel *model() const { return m_model; }
    QTextBrowser *memWhat() const { return m_memWhat; }
    QToolButton *button(const QString &name) const;

    // The title lines: the date line, the user line (red on a holiday) and
    // the holiday button (shown with the number of holidays when above 0).
    void setTitles(const QString &dateLine, const QString &userLine, int holidays, bool shadows);
    // The selected task's notes; the pane is grey while the task is done.
    void showNotes(const QString &html, bool done);

Q_SIGNALS:
    void titleDoubleClicked();
    void notesDoubleClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QToolButton *addButton(const QString &name, const QString &icon, const QString &hint);

    TitleLabel *m_lblDate = nullptr;
    TitleLabel *m_lblWho = nullptr;
    QToolButton *m_sbHoliday = nullptr;
    QToolBar *m_toolBar = nullptr;
    QSplitter *m_splitDay = nullptr;
    RecordGridView *m_grid = nullptr;
    RecordGridModel *m_model = nullptr;
    QTextBrowser *m_memWhat = nullptr;
};

// The title font of the day and to-do panels: Times New Roman, 21 pixels.
QFont panelTitleFont();

} // namespace dv
