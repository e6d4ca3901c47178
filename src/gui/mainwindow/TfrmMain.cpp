#include "gui/mainwindow/TfrmMain.h"

#include "core/common/Session.h"
#include "core/datastore/DataModule.h"
#include "core/startup/DisplayFormats.h"
#include "core/startup/SettingsStore.h"
#include "gui/options/TfrmOptions.h"
#include "gui/startup/AppContext.h"
#include "gui/startup/TfrmNewPassword.h"

#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QShowEvent>

namespace dv {

TfrmMain::TfrmMain(AppContext &context, QWidget *parent) : QMainWindow(parent), m_context(context)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Dayvault Professional"));
    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("Change password"), this, &TfrmMain::ChangePasswordClick);
    file->addAction(QStringLiteral("&Options"), this, &TfrmMain::OptionsClick);
    file->addSeparator();
    file->addAction(QStringLiteral("E&xit"), this, &QWidget::close);
    m_info = new QLabel(this);
    m_info->setAlignment(Qt::AlignCenter);
    setCentralWidget(m_info);
    resize(630, 450);
}

void TfrmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    // The first showing finishes the start-up.
    m_context.settings->writeString(QStringLiteral("Options"), QStringLiteral("ProgramPath"), m_context.programFile);
    m_context.settings->writeString(QStringLiteral("Options"), QStringLiteral("DataPath"), m_context.dataFolder);
    m_context.settings->sync();
    DisplayFormats::adjustOnce();
    m_info->setText(QStringLiteral("%1 is logged in.\nData folder: %2")
                        .arg(CurrentUserId(), m_context.dataFolder.isEmpty() ? QStringLiteral("(server)")
                                                                             : m_context.dataFolder));
}

void TfrmMain::OptionsClick()
{
    if (m_context.options)
        m_context.options->exec();
}

void TfrmMain::ChangePasswordClick()
{
    if (!m_context.dataModule)
        return;
    TfrmNewPassword dialog(m_context.dataModule->tblUsers, this);
    dialog.exec();
}

} // namespace dv
