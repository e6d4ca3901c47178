#pragma once

#include <QTableView>
#include <QVariantList>

namespace dv {

class RecordGridModel;

// A read-only grid of records: whole rows selected, the column widths of
// the layout (in characters of the grid font), rows dragged out with the
// mouse. Column titles are buttons only when sortable.
class RecordGridView : public QTableView {
    Q_OBJECT
public:
    explicit RecordGridView(QWidget *parent = nullptr);

    void setGridModel(RecordGridModel *model);
    RecordGridModel *gridModel() const { return m_model; }

    // Applies the model's column layout (widths in characters).
    void applyColumns();
    void setTitleButtons(bool on);
    void setGridFont(const QFont &font);

    int currentRowIndex() const;
    // Selects the row with this key, else the given row (clamped), else none.
    void selectKey(const QVariantList &key, int fallbackRow = 0);
    QVariantList currentKey() const;

    bool isFirstRow() const { return currentRowIndex() <= 0; }
    bool isLastRow() const;

Q_SIGNALS:
    void currentRowChanged(int row);
    void titleClicked(const QString &field);

private:
    int charWidth() const;
    void applySelectionColours();
    void sectionResized(int logicalIndex, int oldSize, int newSize);

    RecordGridModel *m_model = nullptr;
    bool m_applying = false;
};

} // namespace dv
