#include "gui/mainwindow/TodoPanel.h"

#include "gui/common/RecordGridView.h"
#include "gui/common/TitleLabel.h"

#include <QHeaderView>

namespace dv {

TodoPanel::TodoPanel(QWidget *parent) : GridToolPanel(parent)
{
    setObjectName(QStringLiteral("Panel1"));
    m_title = addTitle(QStringLiteral("EsLabel1"), QStringLiteral("To-do Tasks"));

    createGrid(RecordGridModel::RowStyle::Todo, QStringLiteral("dbGridTodo"));
    grid()->setTitleButtons(true);
    grid()->verticalHeader()->setFixedWidth(12); // the indicator column

    createToolBar(QStringLiteral("ToolBar3"));
    const struct {
        Tool tool;
        const char *name, *icon, *hint;
    } buttons[] = {
        {Tool::Add, "tbAdd2", "add", "Shift Insert - Add new to-do"},
        {Tool::Edit, "tbEdit2", "edit", "Shift Enter - Edit to-do"},
        {Tool::Delete, "tbDel2", "delete", "Shift Delete - delete this to-do"},
        {Tool::Print, "ToolButton11", "print", "Print to-do's"},
        {Tool::Done, "tbDone2", "done", "Mark to-do as completed"},
    };
    for (const auto &b : buttons)
        addButton(b.tool, QLatin1String(b.name), QLatin1String(b.icon), tr(b.hint));

    layOut(m_title, nullptr, grid());
}

} // namespace dv
