/*
 * Shows the network control directory read from the INI file beside the programs, lets the user
 * type or browse for another, and writes it back on OK. The constructor builds the layout and
 * fills the edit field, browse only changes the field's text, and save checks and writes it. The
 * dialog closes with Accepted only after the write succeeds.
 */
#include "NetDirDialog.h"
#include "gui/common/HelpWindow.h"

#include "core/datastore/AliasConfig.h"
#include "core/startup/NetDirIni.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace dv {

NetDirDialog::NetDirDialog(const QString &programFolder, QWidget *parent)
    : QDialog(parent), m_programFolder(programFolder)
{
    setWindowTitle(QStringLiteral("Dayvault Pro network control directory"));
    HelpWindow::installHelpKey(this, QStringLiteral("Network_Control_Directory"));
    auto *intro = new QLabel(
        QStringLiteral("Every workstation of the office must name the same shared network control directory.\n"
                       "It is kept in %1.")
            .arg(QDir::toNativeSeparators(NetDirIni::filePath(programFolder))));
    intro->setWordWrap(true);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("edNetDir"));
    m_edit->setMinimumWidth(360);
    QString current = NetDirIni::readNetDir(programFolder);
    // When the file names no directory, the data folder of alias PLANDEX is proposed; if that
    // alias is missing or has no path, the field starts empty.
    if (NetDirIni::isUnset(current)) {
        // Propose the data folder of the office, which every workstation reaches.
        const auto alias = AliasConfig::alias(QStringLiteral("PLANDEX"));
        current = alias && !alias->path.isEmpty() ? alias->path : QString();
    }
    // Shown with native separators; save converts back, so on Windows "C:\Data" is written as
    // "C:/Data".
    m_edit->setText(QDir::toNativeSeparators(current));
    auto *browse = new QPushButton(QStringLiteral("&Browse"), this);
    connect(browse, &QPushButton::clicked, this, &NetDirDialog::browse);
    auto *row = new QHBoxLayout;
    row->addWidget(m_edit, 1);
    row->addWidget(browse);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Wired to save rather than accept, so empty input or a failed write leaves the dialog open.
    connect(buttons, &QDialogButtonBox::accepted, this, &NetDirDialog::save);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(new QLabel(QStringLiteral("&Network control directory:")));
    layout->addLayout(row);
    layout->addWidget(buttons);
}

void NetDirDialog::browse()
{
    const QString dir =
        QFileDialog::getExistingDirectory(this, QStringLiteral("Network control directory"), m_edit->text());
    // A cancelled picker returns an empty string, which keeps the current text.
    if (!dir.isEmpty())
        m_edit->setText(QDir::toNativeSeparators(dir));
}

void NetDirDialog::save()
{
    // Trimmed first, so a field of only spaces counts as empty.
    const QString value = QDir::fromNativeSeparators(m_edit->text().trimmed());
    if (value.isEmpty()) {
        QMessageBox::warning(this, windowTitle(), QStringLiteral("Please name a directory."));
        m_edit->setFocus();
        return;
    }
    QString error;
    if (!NetDirIni::writeNetDir(m_programFolder, value, &error)) {
        QMessageBox::critical(
            this, windowTitle(),
            QStringLiteral("Could not write %1: %2").arg(NetDirIni::filePath(m_programFolder), error));
        // Returns without accepting, so the user keeps their text for another try.
        return;
    }
    accept();
}

} // namespace dv
