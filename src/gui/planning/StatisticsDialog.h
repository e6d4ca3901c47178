#pragma once

#include "core/planning/Statistics.h"

#include <QDialog>
#include <array>
#include <functional>
#include <memory>

class QChart;
class QChartView;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace dv {

class Store;

// "Statistics / counts": the daily tasks of each person counted per day,
// week and month (not done, done, total duration), a table and a chart of
// the same counts on each page; the three pages move together and honour
// the program's filter.
class StatisticsDialog : public QDialog {
    Q_OBJECT
public:
    // editFilter: the filter dialog, modal, refreshing the main window
    // afterwards; true when confirmed.
    StatisticsDialog(Store &store, std::function<bool()> editFilter, QWidget *parent = nullptr);
    ~StatisticsDialog() override;

    Statistics::Period currentPeriod() const;
    const Statistics::Ranges &ranges() const { return m_ranges; }
    const Statistics::Counts &counts(Statistics::Period period) const;

    // The page shown counted again for its range (the arrows, a change of
    // page or of filter).
    void recompute();
    void moveBack() { move(-1); }
    void moveForward() { move(1); }
    void editFilter();
    void printPage();

    // The chart of a page's counts: stacked bars of done and not-done tasks
    // per person over the page's periods. namePointSize: the size of the
    // people's names (0: the chart's own, smaller for many people).
    static QChart *makeChart(Statistics::Period period, const Statistics::Counts &counts, qreal namePointSize = 0);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Page {
        QTableWidget *table = nullptr;
        QLabel *range = nullptr;
        QChartView *chart = nullptr;
        Statistics::Counts counts;
    };
    QWidget *makePage(Statistics::Period period);
    void move(int steps);
    void showPage(Statistics::Period period);
    void showFilterState();

    Store &m_store;
    std::function<bool()> m_editFilter;
    std::unique_ptr<Statistics::Counter> m_counter;
    Statistics::Ranges m_ranges;
    std::array<Page, 3> m_pages;
    QTabWidget *m_tabs = nullptr;
    QPushButton *m_filter = nullptr;
};

} // namespace dv
