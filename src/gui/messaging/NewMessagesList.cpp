#include "gui/messaging/NewMessagesList.h"
#include "gui/common/HelpWindow.h"

#include "core/common/Prompter.h"
#include "core/datastore/Store.h"
#include "core/messaging/MessageStore.h"
#include "core/options/Options.h"
#include "core/records/Tables.h"
#include "core/settings/SettingsStore.h"
#include "gui/common/Guarded.h"
#include "gui/common/HelpTopic.h"
#include "gui/common/RecordGridView.h"
#include "gui/common/TitleLabel.h"
#include "gui/messaging/MessageReader.h"
#include "gui/messaging/MessagingWidgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace dv {

namespace M = Fields::Messages;

namespace {
const QString kGridSection = QStringLiteral("IOMail");
const QString kGridName = QStringLiteral("gridRead");
const QString kPlaceSection = QStringLiteral("frmRead");
const QString kPlaceName = QStringLiteral("frmIoMail");
} // namespace

QStringList NewMessagesList::designColumns()
{
    return {QStringLiteral("Date\t11\tDate\tF"),      QStringLiteral("Time\t11\tTime\tF"),
            QStringLiteral("When\t11\tWhen\tF"),      QStringLiteral("WhoFrom\t5\tFrom\tF"),
            QStringLiteral("WhoTo\t5\tTo\tF"),        QStringLiteral("Subject\t23\tSubject\tF"),
            QStringLiteral("Private\t6\tPrivate\tF"), QStringLiteral("CC\t21\tCC\tF")};
}

NewMessagesList::NewMessagesList(MessageStore &msg, QWidget *parent) : QDialog(parent), m_msg(msg)
{
    setObjectName(QStringLiteral("frmMsgNew"));
    HelpWindow::installHelpKey(this, QStringLiteral("Read_your_Dayvault_Pro_messages"));
    setWindowTitle(QStringLiteral("List of new messages"));
    setSizeGripEnabled(true);
    auto *layout = new QVBoxLayout(this);
    m_title = new TitleLabel(QStringLiteral("Read your messages"), this);
    m_title->setObjectName(QStringLiteral("lblTitle"));
    layout->addWidget(m_title);
    m_model = new MessageGridModel(false, this);
    m_grid = new RecordGridView(this);
    m_grid->setObjectName(QStringLiteral("dbGrid1"));
    m_grid->setGridModel(m_model);
    layout->addWidget(m_grid, 1);
    auto *countRow = new QHBoxLayout;
    auto *countLabel = new QLabel(QStringLiteral("Number of messages:"), this);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("lblCount"));
    countRow->addWidget(countLabel);
    countRow->addWidget(m_count);
    countRow->addStretch();
    layout->addLayout(countRow);
    const QList<QPushButton *> buttons = addMailButtonRow(layout, this,
                                                          {{"btRead", QStringLiteral("&Read")},
                                                           {"btClose", QStringLiteral("Close")},
                                                           {"btHelp", QStringLiteral("&Help")}});
    m_read = buttons[0];
    m_close = buttons[1];
    m_help = buttons[2];
    // Enter reads the message picked.
    m_read->setDefault(true);
    connect(m_read, &QPushButton::clicked, this, &NewMessagesList::readSelected);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_help, &QPushButton::clicked, this,
            [] { showHelpTopic(QStringLiteral("Read_your_Dayvault_Pro_messages")); });
    connect(m_grid, &QAbstractItemView::doubleClicked, this, &NewMessagesList::readSelected);
    m_count->setTextFormat(Qt::PlainText);
    resize(790, 360);
    m_watcher = msg.store().watcher();
    if (m_watcher) {
        connect(m_watcher, &ChangeWatcher::tablesChanged, this, &NewMessagesList::tablesChanged);
        m_watcher->start();
    }
}

NewMessagesList::~NewMessagesList()
{
    // Gone without closing (hidden only): the handle's filter must not
    // outlive the list it points into.
    if (m_open) {
        m_model->setTable(nullptr);
        dropMessageFilter(m_msg.tblMessage);
    }
    saveMailPlacement(this, kPlaceSection, kPlaceName);
}

void NewMessagesList::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_open)
        return;
    m_open = true;
    restoreMailPlacement(this, kPlaceSection, kPlaceName);
    applyTitleShadow(m_title, Options::current().shadows);
    const QString user = m_msg.userId();
    Table &t = m_msg.tblMessage;
    QStringList columns = designColumns();
    SettingsStore::instance().restoreGridLayout(kGridSection, kGridName, columns);
    m_model->setColumns(columns);
    guarded([&] {
        t.setFilter([user](const RecordView &r) { return r.asString(M::WhoTo) == user && !r.asBoolean(M::Received); });
        t.setFiltered(true);
    });
    m_model->setTable(&t);
    m_grid->applyColumns();
    reload();
}

void NewMessagesList::tablesChanged(const QStringList &tables)
{
    if (!m_open || !tables.contains(TableNames::Messages))
        return;
    // Not under the read screen, which shows a message of the same handle:
    // the list is read again when it closes.
    if (!m_reading)
        reload();
}

void NewMessagesList::reload()
{
    const QVariantList keep = m_grid->currentKey();
    guarded([this] {
        m_msg.tblMessage.refresh();
        m_model->reload();
    });
    QVariantList key = keep;
    if (key.isEmpty())
        guarded([&] { key = m_msg.tblMessage.isEmpty() ? QVariantList() : m_msg.tblMessage.currentKey(); });
    m_grid->selectKey(key);
    m_count->setText(QString::number(count()));
}

int NewMessagesList::count() const
{
    int n = 0;
    guarded([&] { n = m_msg.tblMessage.recordCount(); });
    return n;
}

void NewMessagesList::readSelected()
{
    Table &t = m_msg.tblMessage;
    int n = 0;
    if (!guarded([&] { n = t.recordCount(); }))
        return;
    if (n == 0) {
        showInfo(QStringLiteral("No messages to read"));
        return;
    }
    // The message picked, by its key; never whatever the handle is on.
    QVariantList key = m_grid->currentKey();
    if (key.isEmpty()) {
        m_grid->selectKey({}, 0);
        key = m_grid->currentKey();
    }
    bool found = false;
    if (!guarded([&] { found = !key.isEmpty() && t.gotoKey(key); }))
        return;
    if (!found) {
        showError(MessageReader::goneText());
        reload();
        return;
    }
    m_reading = true;
    {
        MessageReader read(m_msg, true, this);
        read.exec();
    }
    m_reading = false;
    if (count() == 0) {
        accept();
        return;
    }
    reload();
}

void NewMessagesList::done(int result)
{
    if (m_open) {
        m_open = false;
        SettingsStore::instance().saveGridLayout(kGridSection, kGridName, m_model->columnDescriptions());
        m_model->setTable(nullptr);
        releaseMessageList(m_msg.tblMessage);
    }
    QDialog::done(result);
}

} // namespace dv
