#pragma once

#include "core/planning/ActivityChart.h"

#include <QDialog>
#include <functional>
#include <memory>

class QComboBox;
class QListWidget;
class QPushButton;
class QTableView;

namespace dv {

class ActivityGridModel;
class DataModule;

// The activity grid: one month as a chart of time slots, a column per day,
// where the slots taken by tasks are coloured (done, not done, several at
// once) and weekends, today and holidays shaded, for one person or for
// everybody. A click on a slot lists the day's holidays and the tasks of
// that run of taken slots in a small floating list.
class ActivityGridView : public QDialog {
    Q_OBJECT
public:
    struct Context {
        DataModule *data = nullptr;
        // The filter dialog; afterwards the main window's views are read again.
        std::function<bool()> editFilter;
    };

    explicit ActivityGridView(Context context, QWidget *parent = nullptr);
    ~ActivityGridView() override;

    const ActivityChart &chart() const { return *m_chart; }
    QDate shownMonth() const { return m_month; }
    QTableView *grid() const { return m_grid; }
    QListWidget *floatingList() const { return m_list; }

    // Reads the shown month again and redraws the chart.
    void build();
    void showMonth(const QDate &date);
    void previousMonth();
    void nextMonth();
    void thisMonth();
    void editFilter();
    void print();
    // The floating list for a day (1..days) and slot, shown near point (in
    // the grid's viewport); hidden when it has no lines.
    void showBlock(int day, int slot, const QPoint &point);
    // The person chosen: empty for everybody.
    QString person() const;

protected:
    void done(int result) override;

private:
    void applyInterval(int choice, bool scroll);
    void hideList();
    void updateFilterPicture();
    void restorePlacement();
    void savePlacement();

    Context m_context;
    std::unique_ptr<Table> m_events; // tasks on the date-and-time index, with the filter installed
    std::unique_ptr<ActivityChart> m_chart;
    QList<ChartTask> m_tasks;
    QDate m_month;
    SlotInterval m_interval;
    ActivityGridModel *m_model = nullptr;
    QTableView *m_grid = nullptr;
    QListWidget *m_list = nullptr;
    QComboBox *m_who = nullptr;
    QComboBox *m_intervalBox = nullptr;
    QPushButton *m_filter = nullptr;
    bool m_clicked = false;
};

} // namespace dv
