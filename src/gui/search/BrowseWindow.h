#pragma once

#include <QDate>
#include <QDialog>
#include <QStringList>
#include <QVariantList>
#include <atomic>
#include <memory>

class QMenu;
class QThread;

namespace dv {

class CompiledFilter;
class DataModule;
class RecordGridModel;
class RecordGridView;
class Table;
class TitleLabel;

// "Browse Tasks": every task the filter accepts in one grid, sorted by the
// column whose title was clicked or that was chosen from the Sort button's
// menu (by date at first); the same column again turns the order round,
// and the column's title shows the direction. Rows come in pages as
// the grid scrolls, through a handle of its own with the filter in SQL, so
// it opens at once on any number of tasks. The title shows the exact total:
// counted by SQL when the whole filter runs there, else counted in the
// background and shown when known. OK or a double-click chooses the
// current task, by its key: a task another workstation deleted meanwhile is
// reported as such and the list is read again. The list follows the
// changes other workstations make (and is read again when the database
// server is back after an outage). Summary and Details preview the reports
// over the list in its order and filter.
class BrowseWindow : public QDialog {
    Q_OBJECT
public:
    explicit BrowseWindow(DataModule &data, QWidget *parent = nullptr);
    ~BrowseWindow() override;

    // Sorts as a click on the title of this field's column does: by this
    // column, or the other way round when the list is sorted by it already.
    void sortBy(const QString &field);
    bool sortReversed() const;
    QMenu *sortMenu() const { return m_sortMenu; }
    QStringList orderFields() const { return m_order; }
    // The order clause the list is read in (order by dayvault."date", ...).
    QString orderClause() const;
    QString titleText() const;
    // The total, once known (-1 before).
    int total() const { return m_total; }
    bool totalKnown() const { return m_total >= 0; }

    // The task chosen with OK: its date and key (empty when none).
    QDate chosenDate() const { return m_chosenDate; }
    QVariantList chosenKey() const { return m_chosenKey; }

    RecordGridView *grid() const { return m_grid; }
    RecordGridModel *model() const { return m_model; }

    // Summary (false) or Details (true) over the list as it stands.
    void preview(bool details);
    // Reads the list again, keeping the selected task, and counts anew.
    void refreshList();

Q_SIGNALS:
    void totalCounted(int total);
    // The background count failed (the title says why).
    void countFailed();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void choose();
    void countTotal();
    void stopCounting();
    void setTotal(int total);
    void showError(const QString &message, bool connectionLost);
    void showSortIndicator();
    void fillSortMenu();

    DataModule &m_data;
    std::unique_ptr<Table> m_table;
    std::unique_ptr<CompiledFilter> m_filter;
    QStringList m_order;
    QString m_sortField;
    QMenu *m_sortMenu = nullptr;
    TitleLabel *m_title = nullptr;
    RecordGridView *m_grid = nullptr;
    RecordGridModel *m_model = nullptr;
    int m_total = -1;
    QDate m_chosenDate;
    QVariantList m_chosenKey;
    bool m_shown = false;
    QThread *m_counter = nullptr;
    std::shared_ptr<std::atomic_bool> m_stopCount;
};

} // namespace dv
