/*
 * Opens file and folder choosers, or passes the request to a handler installed with
 * setFilePickHandler when one is set. pickSaveFile and pickFolder set their flag on their own copy
 * of the request and then make the same handler check. The pair list in request.filters becomes Qt
 * name filters.
 */
#include "gui/common/FilePick.h"

#include <QFileDialog>

namespace dv {

namespace {

// A function-local static created on first use; while it holds an empty function, the real dialogs
// are shown.
FilePickHandler &handler()
{
    static FilePickHandler h;
    return h;
}

// "Word document|*.doc|Any file|*.*" -> "Word document (*.doc)", "Any file (*)".
QStringList nameFilters(const QString &pairs, const QString &selected, QString *selectedFilter)
{
    QStringList result;
    const QStringList parts = pairs.split(QLatin1Char('|'));
    // A trailing name with no pattern is dropped; for example, "A|*.a|B" gives a single filter.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString pattern = parts.at(i + 1);
        // Qt takes "*" as any file.
        if (pattern == QLatin1String("*.*"))
            pattern = QStringLiteral("*");
        const QString filter = parts.at(i) + QStringLiteral(" (") + pattern + u')';
        result << filter;
        // If several names equal selected, the last one wins; with no match, selectedFilter stays
        // empty and the dialog keeps its first filter.
        if (parts.at(i) == selected)
            *selectedFilter = filter;
    }
    return result;
}

} // namespace

QString pickOpenFile(QWidget *parent, const FilePickRequest &request)
{
    if (handler())
        return handler()(request);
    QFileDialog dialog(parent, request.title, request.directory);
    if (request.save) {
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
    } else {
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
    }
    QString selected;
    dialog.setNameFilters(nameFilters(request.filters, request.selectedFilter, &selected));
    if (!selected.isEmpty())
        dialog.selectNameFilter(selected);
    if (!request.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.defaultSuffix);
    // Cancel and an accept with no file both give an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

QString pickSaveFile(QWidget *parent, FilePickRequest request)
{
    request.save = true;
    return pickOpenFile(parent, request);
}

QString pickFolder(QWidget *parent, FilePickRequest request)
{
    request.folder = true;
    if (handler())
        return handler()(request);
    // The filters and the default suffix play no part in the folder chooser.
    return QFileDialog::getExistingDirectory(parent, request.title, request.directory);
}

void setFilePickHandler(FilePickHandler h) { handler() = std::move(h); }

} // namespace dv
