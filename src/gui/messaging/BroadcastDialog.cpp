#include "gui/messaging/BroadcastDialog.h"
#include "gui/common/HelpWindow.h"

#include "core/common/Prompter.h"
#include "core/common/TextHelpers.h"
#include "core/messaging/Broadcasts.h"
#include "core/options/Options.h"
#include "core/records/Tables.h"
#include "gui/common/Guarded.h"
#include "gui/common/HelpTopic.h"
#include "gui/common/TextBoxKeys.h"
#include "gui/common/TitleLabel.h"
#include "gui/messaging/MessagingWidgets.h"
#include "gui/startup/UserPicker.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>
#include <QToolButton>

namespace dv {

namespace U = Fields::Users;

BroadcastDialog::BroadcastDialog(Store &store, const QString &userId, QWidget *parent)
    : QDialog(parent), m_users(store, TableNames::Users), m_user(userId)
{
    setObjectName(QStringLiteral("frmBroadCast"));
    HelpWindow::installHelpKey(this, QStringLiteral("Broadcast_Screen"));
    setWindowTitle(QStringLiteral("Broadcast a message to other Dayvault Pro users"));
    auto *grid = new QGridLayout(this);
    m_title = new TitleLabel(QStringLiteral("Broadcast a message to other active users"), this);
    m_title->setObjectName(QStringLiteral("lblTitle"));
    applyTitleShadow(m_title, Options::current().shadows);
    grid->addWidget(m_title, 0, 0, 1, 4);

    m_toButton = new QPushButton(QStringLiteral("&To:"), this);
    m_toButton->setObjectName(QStringLiteral("btTo"));
    m_toButton->setToolTip(QStringLiteral("Click to select who will receive the broadcast message"));
    m_toButton->setAutoDefault(false);
    m_to = new QLineEdit(this);
    m_to->setObjectName(QStringLiteral("edTo"));
    m_to->setReadOnly(true);
    grid->addWidget(m_toButton, 1, 0);
    grid->addWidget(m_to, 1, 1, 1, 3);

    m_editor = new QTextEdit(this);
    m_editor->setObjectName(QStringLiteral("reMessage"));
    m_editor->setToolTip(QStringLiteral("Right click to format message"));
    m_editor->setContextMenuPolicy(Qt::CustomContextMenu);
    m_editor->setMinimumSize(460, 180);
    connect(m_editor, &QWidget::customContextMenuRequested, this, &BroadcastDialog::editorMenu);
    tabLeavesTextBox(m_editor);
    grid->addWidget(m_editor, 2, 0, 1, 4);
    m_summary = new QListWidget(this);
    m_summary->setObjectName(QStringLiteral("lbSummary"));
    m_summary->hide();
    grid->addWidget(m_summary, 1, 0, 2, 4);

    auto *soundLabel = new QLabel(
        QStringLiteral("&Sound file to play when message is received.  Should be accessible on the network."), this);
    grid->addWidget(soundLabel, 3, 0, 1, 4);
    m_sound = new QLineEdit(this);
    m_sound->setObjectName(QStringLiteral("edSound"));
    soundLabel->setBuddy(m_sound);
    auto *find = new QToolButton(this);
    find->setObjectName(QStringLiteral("btFindSound"));
    find->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    find->setToolTip(QStringLiteral("Find sound file"));
    auto *test = new QToolButton(this);
    test->setObjectName(QStringLiteral("btTestSound"));
    test->setIcon(style()->standardIcon(QStyle::SP_MediaVolume));
    test->setToolTip(QStringLiteral("Test sound file"));
    grid->addWidget(m_sound, 4, 0, 1, 2);
    grid->addWidget(find, 4, 2);
    grid->addWidget(test, 4, 3);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(2, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_send = new QPushButton(QStringLiteral("Se&nd"), this);
    m_send->setObjectName(QStringLiteral("btSend"));
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("btClose"));
    auto *help = new QPushButton(QStringLiteral("&Help"), this);
    help->setObjectName(QStringLiteral("btHelp"));
    for (QPushButton *b : {m_send, close, help}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    grid->addLayout(buttons, 5, 0, 1, 4);

    colourOnFocus(m_editor);
    colourOnFocus(m_sound);
    connect(m_toButton, &QPushButton::clicked, this, &BroadcastDialog::chooseRecipients);
    connect(m_send, &QPushButton::clicked, this, &BroadcastDialog::send);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(help, &QPushButton::clicked, this, [] { showHelpTopic(QStringLiteral("Broadcast_Screen")); });
    connect(find, &QToolButton::clicked, this, &BroadcastDialog::chooseSound);
    connect(test, &QToolButton::clicked, this, &BroadcastDialog::toggleSoundTest);
    connect(m_sound, &QLineEdit::editingFinished, this, [this] { saveSound(m_sound->text()); });
    m_retry.setInterval(Broadcasts::Run::kHeldPauseMs);
    connect(&m_retry, &QTimer::timeout, this, &BroadcastDialog::retryHeld);

    guarded([this] {
        m_users.open();
        if (m_users.findKey({m_user})) {
            // The editor shows the own record's text: the last broadcast
            // received or composed.
            setOfflineRichText(m_editor, m_users.asString(U::Message));
            // Selected, so that a new broadcast is typed over the old text
            // (a reply keeps it to quote from).
            m_editor->selectAll();
            m_sound->setText(m_users.asString(U::BroadcastMySound));
        }
    });
}

BroadcastDialog::~BroadcastDialog()
{
    // The sound field loses the focus as the window goes: nothing is saved
    // from a window half taken down.
    m_sound->disconnect(this);
}

void BroadcastDialog::setTo(const QString &whoList) { m_to->setText(whoList); }
QString BroadcastDialog::to() const { return m_to->text(); }
bool BroadcastDialog::showsSummary() const { return !m_summary->isHidden(); }

QStringList BroadcastDialog::summary() const
{
    QStringList lines;
    for (int i = 0; i < m_summary->count(); ++i)
        lines << m_summary->item(i)->text();
    return lines;
}

void BroadcastDialog::chooseRecipients()
{
    UserPicker who(m_users, this);
    who.setWindowTitle(QStringLiteral("Send a broadcast message"));
    who.title()->setText(QStringLiteral("Send a broadcast message"));
    who.setWhoList(QString(), true);
    who.exec();
    m_to->setText(who.whoList());
}

void BroadcastDialog::send()
{
    if (m_run)
        return; // still trying the last one
    if (m_to->text().isEmpty()) {
        showError(QStringLiteral("No users were selected.  Click on the To button to select users."));
        chooseRecipients();
        return;
    }
    if (m_editor->document()->isEmpty() || m_editor->toPlainText().isEmpty()) {
        showError(QStringLiteral("You cannot send a blank message"));
        m_editor->setFocus();
        return;
    }
    if (beforeSend)
        beforeSend();
    m_run = std::make_unique<Broadcasts::Run>(m_users, m_user, m_to->text(), m_editor->toHtml());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = guarded([&] { m_run->start(); });
    QApplication::restoreOverrideCursor();
    if (!ok) {
        m_run.reset();
        return;
    }
    if (!m_run->anyHeld()) {
        finishSend();
        return;
    }
    // Records held at other workstations are tried again from the timer,
    // so the window keeps answering meanwhile.
    m_tries = 1;
    m_send->setEnabled(false);
    m_retry.start();
}

void BroadcastDialog::retryHeld()
{
    if (!m_run) {
        m_retry.stop();
        return;
    }
    const bool ok = guarded([this] { m_run->retryHeld(); });
    if (ok && m_run->anyHeld() && ++m_tries < Broadcasts::Run::kHeldTries)
        return;
    m_retry.stop();
    finishSend();
}

void BroadcastDialog::finishSend()
{
    const Broadcasts::SendResult result = m_run->result();
    m_run.reset();
    m_send->setEnabled(true);
    if (result.failed == 0) {
        accept();
        return;
    }
    m_summary->clear();
    m_summary->addItems(result.summary);
    m_summary->show();
    m_toButton->hide();
    m_to->hide();
    m_editor->hide();
    m_send->hide();
    m_title->setText(QStringLiteral("Message Summary"));
    showInfo(QStringLiteral("%1 messages sent, %2 could not be sent").arg(result.sent).arg(result.failed));
}

void BroadcastDialog::done(int result)
{
    // Closed while held recipients were still being tried: they are not.
    m_retry.stop();
    m_run.reset();
    QDialog::done(result);
}

void BroadcastDialog::saveSound(const QString &path)
{
    guarded([&] {
        m_users.refresh();
        if (!m_users.findKey({m_user}) || m_users.asString(U::BroadcastMySound) == path)
            return;
        m_users.edit();
        m_users.setValue(U::BroadcastMySound, path);
        m_users.post();
    });
}

void BroadcastDialog::chooseSound()
{
    const QString current = m_sound->text();
    QFileDialog dialog(this, QStringLiteral("Wav (sound) files"),
                       current.isEmpty() ? QString() : QFileInfo(current).absolutePath());
    dialog.setNameFilters({QStringLiteral("Wav files (*.wav)"), QStringLiteral("All files (*)")});
    dialog.setDefaultSuffix(QStringLiteral("wav"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    m_sound->setText(dialog.selectedFiles().front());
    saveSound(m_sound->text());
}

void BroadcastDialog::toggleSoundTest()
{
    const QString path = m_sound->text();
    if (!isBlank(path) && QFileInfo::exists(path))
        playBroadcastSound(path, this);
}

void BroadcastDialog::editorMenu(const QPoint &pos)
{
    QMenu menu(this);
    QTextEdit *e = m_editor;
    const bool selected = e->textCursor().hasSelection();
    auto add = [&](QMenu *into, const QString &text, bool enabled, auto fn) {
        QAction *a = into->addAction(text);
        a->setEnabled(enabled);
        connect(a, &QAction::triggered, this, fn);
        return a;
    };
    add(&menu, QStringLiteral("&Undo"), e->document()->isUndoAvailable(), [e] { e->undo(); });
    menu.addSeparator();
    add(&menu, QStringLiteral("Cu&t"), selected, [e] { e->cut(); });
    add(&menu, QStringLiteral("&Copy"), selected, [e] { e->copy(); });
    add(&menu, QStringLiteral("&Paste"), e->canPaste(), [e] { e->paste(); });
    add(&menu, QStringLiteral("Select &All"), true, [e] { e->selectAll(); });
    menu.addSeparator();
    QAction *bold =
        add(&menu, QStringLiteral("&Bold"), true, [e](bool on) { e->setFontWeight(on ? QFont::Bold : QFont::Normal); });
    bold->setCheckable(true);
    bold->setChecked(e->fontWeight() >= QFont::Bold);
    QAction *italic = add(&menu, QStringLiteral("&Italic"), true, [e](bool on) { e->setFontItalic(on); });
    italic->setCheckable(true);
    italic->setChecked(e->fontItalic());
    add(&menu, QStringLiteral("&Font..."), true, [this, e] {
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, e->currentFont(), this);
        if (ok)
            e->setCurrentFont(f);
    });
    add(&menu, QStringLiteral("Bull&ets"), true, [e] {
        QTextCursor c = e->textCursor();
        if (QTextList *list = c.currentList()) {
            QTextBlockFormat f = c.blockFormat();
            list->remove(c.block());
            f.setIndent(0);
            c.setBlockFormat(f);
        } else {
            c.createList(QTextListFormat::ListDisc);
        }
    });
    QMenu *paragraph = menu.addMenu(QStringLiteral("&Paragraph"));
    add(paragraph, QStringLiteral("&Left"), true, [e] { e->setAlignment(Qt::AlignLeft); });
    add(paragraph, QStringLiteral("&Center"), true, [e] { e->setAlignment(Qt::AlignHCenter); });
    add(paragraph, QStringLiteral("&Right"), true, [e] { e->setAlignment(Qt::AlignRight); });
    add(&menu, QStringLiteral("&Tabs..."), true, [this, e] {
        bool ok = false;
        const int chars = QInputDialog::getInt(
            this, QStringLiteral("Tabs"), QStringLiteral("Tab width (characters):"),
            qMax(1, int(e->tabStopDistance() / e->fontMetrics().horizontalAdvance(QLatin1Char('x')))), 1, 40, 1, &ok);
        if (ok)
            e->setTabStopDistance(chars * e->fontMetrics().horizontalAdvance(QLatin1Char('x')));
    });
    menu.exec(e->viewport()->mapToGlobal(pos));
}

} // namespace dv
