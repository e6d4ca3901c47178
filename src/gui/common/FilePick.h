#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace dv {

// An open-file dialog. filters are "Name|pattern|Name|pattern..." pairs as
// the editors list them; selectedFilter names the one chosen at first. An
// empty result means Cancel. Tests install a handler that answers instead.
struct FilePickRequest {
    QString title;
    QString filters;
    QString selectedFilter;
    QString directory;
    QString defaultSuffix; // without the dot
    bool save = false;     // a save dialog (asks before replacing a file)
    bool folder = false;   // a folder chooser (pickFolder)
};
QString pickOpenFile(QWidget *parent, const FilePickRequest &request);
// The same for a file to write.
QString pickSaveFile(QWidget *parent, FilePickRequest request);
// A folder chooser titled request.title, starting in request.directory.
QString pickFolder(QWidget *parent, FilePickRequest request);

using FilePickHandler = std::function<QString(const FilePickRequest &request)>;
void setFilePickHandler(FilePickHandler handler); // empty restores the dialog

} // namespace dv
