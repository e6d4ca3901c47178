#include "gui/common/RecordGridView.h"

#include "gui/common/Contrast.h"
#include "gui/common/RecordGridModel.h"

#include <QHeaderView>

namespace dv {

RecordGridView::RecordGridView(QWidget *parent) : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(true);
    setShowGrid(true);
    setAlternatingRowColors(false);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::MoveAction);
    setTabKeyNavigation(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setSectionsMovable(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    setTitleButtons(false);
    applySelectionColours();
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &RecordGridView::sectionResized);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (m_model && horizontalHeader()->sectionsClickable())
            Q_EMIT titleClicked(m_model->fieldOfColumn(section));
    });
}

// The selected row stands out from the rows beside it (at least 3:1), also
// while the grid does not have the focus, and its text from the selection.
void RecordGridView::applySelectionColours()
{
    QPalette pal = palette();
    const QColor base = pal.color(QPalette::Active, QPalette::Base);
    const QColor fill = withContrast(pal.color(QPalette::Active, QPalette::Highlight), base, 3.0);
    const QColor text = withContrast(pal.color(QPalette::Active, QPalette::HighlightedText), fill, 4.5);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::Highlight, fill);
        pal.setColor(group, QPalette::HighlightedText, text);
    }
    setPalette(pal);
}

void RecordGridView::setGridModel(RecordGridModel *model)
{
    m_model = model;
    setModel(model);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { Q_EMIT currentRowChanged(current.isValid() ? current.row() : -1); });
    connect(model, &QAbstractItemModel::modelReset, this, &RecordGridView::applyColumns);
    applyColumns();
}

// A width in characters is counted in digits of the grid font, so that a
// column sized for a time or a date shows it whole. The day grid writes the
// rows of tasks with an alarm in bold: its columns are counted in bold digits,
// so that a bold row fits where a plain one does.
int RecordGridView::charWidth() const
{
    QFont f = font();
    if (m_model && m_model->rowStyle() == RecordGridModel::RowStyle::Day)
        f.setBold(true);
    const QFontMetrics m(f);
    return std::max({1, m.averageCharWidth(), m.horizontalAdvance(QLatin1Char('0'))});
}

void RecordGridView::applyColumns()
{
    if (!m_model)
        return;
    m_applying = true;
    const auto &columns = m_model->columnList();
    for (int i = 0; i < columns.size(); ++i)
        setColumnWidth(i, columns[i].width * charWidth() + 8);
    m_applying = false;
}

void RecordGridView::sectionResized(int logicalIndex, int, int newSize)
{
    if (!m_applying && m_model)
        m_model->setColumnWidthChars(logicalIndex, std::max(1, (newSize - 8 + charWidth() / 2) / charWidth()));
}

void RecordGridView::setTitleButtons(bool on)
{
    horizontalHeader()->setSectionsClickable(on);
    horizontalHeader()->setCursor(on ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void RecordGridView::setGridFont(const QFont &font)
{
    setFont(font);
    horizontalHeader()->setFont(font);
    verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 6);
    if (m_model)
        m_model->setBaseFont(font);
    applyColumns();
}

int RecordGridView::currentRowIndex() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() : -1;
}

bool RecordGridView::isLastRow() const { return !m_model || currentRowIndex() >= m_model->rowCount() - 1; }

QVariantList RecordGridView::currentKey() const { return m_model ? m_model->keyAt(currentRowIndex()) : QVariantList(); }

void RecordGridView::selectKey(const QVariantList &key, int fallbackRow)
{
    if (!m_model)
        return;
    int row = key.isEmpty() || !m_model->fetchUntilKey(key) ? -1 : m_model->rowOfKey(key);
    if (row < 0 && m_model->rowCount() > 0)
        row = std::clamp(fallbackRow, 0, m_model->rowCount() - 1);
    if (row < 0) {
        setCurrentIndex(QModelIndex());
        Q_EMIT currentRowChanged(-1);
        return;
    }
    const QModelIndex target = m_model->index(row, 0);
    if (target == currentIndex())
        Q_EMIT currentRowChanged(row); // the record behind the row may have changed
    else
        setCurrentIndex(target);
    selectRow(row);
}

} // namespace dv
