/*
 * Builds the send screen over the reply table. load() copies that table's record into the fields
 * and store() writes the fields back. send() checks the To and note fields, then trySend() hands
 * the record to the message store, which delivers it with its copies. When a locked record refuses
 * the send, a single-shot timer retries it up to the store's try count, with Send disabled
 * meanwhile. m_done marks the record as finished, sent or cancelled: reject() then cancels nothing
 * more, and the note's menu turns off its editing entries. The read-only CC field opens the user
 * picker through the event filter, on a click or a key.
 */
#include "gui/messaging/MessageComposer.h"
#include "gui/common/DialogButton.h"
#include "gui/common/HelpWindow.h"

#include "core/common/Prompter.h"
#include "core/common/TextHelpers.h"
#include "core/messaging/MessageStore.h"
#include "core/records/Tables.h"
#include "gui/common/Guarded.h"
#include "gui/common/HelpTopic.h"
#include "gui/common/SpellCheckDialog.h"
#include "gui/common/SpellChecker.h"
#include "gui/common/TextBoxKeys.h"
#include "gui/common/TitleLabel.h"
#include "gui/messaging/MessagingWidgets.h"
#include "gui/startup/UserPicker.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextEdit>

namespace dv {

namespace M = Fields::Messages;
namespace U = Fields::Users;

MessageComposer::MessageComposer(MessageStore &msg, QWidget *parent) : QDialog(parent), m_msg(msg)
{
    setObjectName(QStringLiteral("frmMsgSend"));
    HelpWindow::installHelpKey(this, QStringLiteral("Send_a_new_Dayvault_Pro_message"));
    setWindowTitle(QStringLiteral("Send a Dayvault Professional mail message"));
    auto *grid = new QGridLayout(this);

    m_from = new QLineEdit(this);
    m_from->setObjectName(QStringLiteral("edFrom"));
    m_from->setReadOnly(true);
    m_from->setMaximumWidth(60);
    m_from->setFocusPolicy(Qt::NoFocus);
    m_to = new QComboBox(this);
    m_to->setObjectName(QStringLiteral("cbTo"));
    m_to->setEditable(true);
    m_to->setInsertPolicy(QComboBox::NoInsert);
    m_to->setMinimumContentsLength(24);
    m_to->setToolTip(QStringLiteral("Who receives the message"));
    m_subject = new QLineEdit(this);
    m_subject->setObjectName(QStringLiteral("edSubject"));
    // Typing stops at the length the message keeps, and the count says how
    // near it is: a subject is never cut short behind the user's back.
    const FieldDef *subjectField = msg.tblMsgReply.def().field(M::Subject);
    // Example: a Subject field defined with size 40 gives a 40-character limit; with no field
    // definition, or a size of 0, the limit is 120.
    m_subject->setMaxLength(subjectField && subjectField->size > 0 ? subjectField->size : 120);
    m_subjectCount = new QLabel(this);
    m_subjectCount->setObjectName(QStringLiteral("lblSubjectCount"));
    m_subjectCount->setToolTip(QStringLiteral("Characters typed and the most a subject can have"));
    connect(m_subject, &QLineEdit::textChanged, this, &MessageComposer::showSubjectCount);
    m_cc = new QLineEdit(this);
    m_cc->setObjectName(QStringLiteral("edCC"));
    m_cc->setReadOnly(true);
    m_cc->setToolTip(QStringLiteral("Click, or press Space, to choose who gets a carbon copy"));
    // The CC field is read-only; the event filter turns clicks and some keys on it into the
    // picker.
    m_cc->installEventFilter(this);
    m_private = new QCheckBox(QStringLiteral("&Private?"), this);
    m_private->setObjectName(QStringLiteral("cbPrivate"));
    m_note = new QTextEdit(this);
    m_note->setObjectName(QStringLiteral("memNote"));
    m_note->setAcceptRichText(false);
    m_note->setContextMenuPolicy(Qt::CustomContextMenu);
    m_note->setMinimumSize(440, 200);
    tabLeavesTextBox(m_note);
    connect(m_note, &QWidget::customContextMenuRequested, this, &MessageComposer::noteMenu);
    m_attachment = new QLineEdit(this);
    m_attachment->setObjectName(QStringLiteral("edAttachment"));
    m_attachment->setMaxLength(120);

    auto *lblFrom = new QLabel(QStringLiteral("From:"), this);
    auto *lblTo = new QLabel(QStringLiteral("&To:"), this);
    lblTo->setBuddy(m_to);
    auto *lblSubject = new QLabel(QStringLiteral("S&ubject:"), this);
    lblSubject->setBuddy(m_subject);
    auto *lblCC = new QLabel(QStringLiteral("CC:"), this);
    auto *lblNote = new QLabel(QStringLiteral("&Message:"), this);
    lblNote->setBuddy(m_note);

    auto *btAttachment = dialogButton(this, "btAttachment", QStringLiteral("&Attachment"));
    auto *btSend = dialogButton(this, "btSend", QStringLiteral("&Send"));
    // Kept so trySend can disable Send while a retry is pending.
    m_send = btSend;
    // Enter sends (in the note it starts a new line).
    btSend->setDefault(true);
    auto *btCancel = dialogButton(this, "btCancel", QStringLiteral("Cancel"));
    auto *btCC = dialogButton(this, "btCC", QStringLiteral("&CC"));
    auto *btHelp = dialogButton(this, "btHelp", QStringLiteral("&Help"));

    grid->addWidget(lblFrom, 0, 0);
    grid->addWidget(m_from, 0, 1, Qt::AlignLeft);
    grid->addWidget(lblTo, 1, 0);
    grid->addWidget(m_to, 1, 1, 1, 2);
    grid->addWidget(lblSubject, 2, 0);
    grid->addWidget(m_subject, 2, 1);
    grid->addWidget(m_subjectCount, 2, 2);
    grid->addWidget(lblCC, 3, 0);
    grid->addWidget(m_cc, 3, 1, 1, 2);
    grid->addWidget(lblNote, 4, 0, Qt::AlignTop);
    grid->addWidget(m_note, 4, 1, 1, 2);
    // The private box follows the message, on screen and for Tab: a
    // sentence typed after tabbing out of the CC field lands in the message.
    grid->addWidget(m_private, 5, 1, 1, 2);
    grid->addWidget(btAttachment, 6, 0);
    grid->addWidget(m_attachment, 6, 1, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {btSend, btCancel, btCC, btHelp})
        buttons->addWidget(b);
    grid->addLayout(buttons, 7, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(4, 1);
    // The tab order is chained pair by pair from this list; m_from takes no focus and is left out.
    const QList<QWidget *> order{m_to,         m_subject, m_cc,     m_note, m_private, m_attachment,
                                 btAttachment, btSend,    btCancel, btCC,   btHelp};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));

    for (QWidget *w : {static_cast<QWidget *>(m_to), static_cast<QWidget *>(m_subject), static_cast<QWidget *>(m_note),
                       static_cast<QWidget *>(m_attachment)})
        colourOnFocus(w);

    connect(btSend, &QPushButton::clicked, this, &MessageComposer::send);
    m_retry.setSingleShot(true);
    // The retry waits the store's pause between tries through the event loop, so the screen stays
    // responsive.
    m_retry.setInterval(MessageStore::kHeldPauseMs);
    connect(&m_retry, &QTimer::timeout, this, &MessageComposer::trySend);
    connect(btCancel, &QPushButton::clicked, this, &MessageComposer::reject);
    connect(btCC, &QPushButton::clicked, this, &MessageComposer::chooseCopyRecipients);
    connect(btAttachment, &QPushButton::clicked, this, &MessageComposer::chooseAttachment);
    connect(btHelp, &QPushButton::clicked, this,
            [] { showHelpTopic(QStringLiteral("Send_a_new_Dayvault_Pro_message")); });
    load();
}

void MessageComposer::load()
{
    const Table &t = m_msg.tblMsgReply;
    m_from->setText(t.asString(M::WhoFrom));
    m_to->clear();
    try {
        Table &users = m_msg.tblUsers;
        users.refresh();
        for (users.first(); !users.eof(); users.next()) {
            const QString who = users.asString(U::Who);
            // The name as the user wrote it, as the other screens show it.
            m_to->addItem(QStringLiteral("%1   %2").arg(who, -3).arg(users.asString(U::FullName)), who);
        }
    } catch (const EngineError &e) {
        reportEngineError(e);
    }
    const QString to = t.asString(M::WhoTo);
    // The recipient is matched by ID in the item data; with no matching user it is kept as typed
    // text in the edit box.
    const int i = m_to->findData(to);
    if (i >= 0)
        m_to->setCurrentIndex(i);
    else
        m_to->setEditText(to);
    // An empty recipient always leaves the edit box blank, even if an item matched the empty ID.
    if (to.isEmpty())
        m_to->setEditText(QString());
    m_subject->setText(t.asString(M::Subject));
    // Called directly so the label shows 0 and the limit for an empty subject as well.
    showSubjectCount();
    m_cc->setText(t.asString(M::CC));
    m_private->setChecked(t.asBoolean(M::Private));
    m_note->setPlainText(t.asString(M::Note));
    m_attachment->setText(t.asString(M::Attachment));
}

void MessageComposer::setNote(const QString &note) { m_note->setPlainText(note); }

void MessageComposer::showSubjectCount()
{
    // Example: 40 characters with a limit of 40 shows "40/40" in red; 39 shows "39/40" in the
    // normal colour.
    const int length = int(m_subject->text().size());
    const int most = m_subject->maxLength();
    m_subjectCount->setText(QStringLiteral("%1/%2").arg(length).arg(most));
    // At the limit the count stands out: the next letter will not be taken.
    QPalette p = m_subjectCount->palette();
    p.setColor(QPalette::WindowText,
               length >= most ? QColor(Qt::red) : QApplication::palette().color(QPalette::WindowText));
    m_subjectCount->setPalette(p);
}

void MessageComposer::store()
{
    Table &t = m_msg.tblMsgReply;
    QString to = m_to->currentData().toString();
    // The typed text wins when no item is picked or the edit text no longer matches the picked
    // item's label. It takes the first word, upper-cased: " ab   Ann Brown" gives "AB".
    if (m_to->currentIndex() < 0 || m_to->currentText() != m_to->itemText(m_to->currentIndex()))
        to = m_to->currentText().trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
    t.setValue(M::WhoTo, to);
    t.setValue(M::Subject, m_subject->text());
    t.setValue(M::CC, m_cc->text());
    t.setValue(M::Private, m_private->isChecked());
    t.setValue(M::Note, m_note->toPlainText());
    t.setValue(M::Attachment, m_attachment->text());
}

void MessageComposer::send()
{
    if (m_retry.isActive())
        return; // still trying the last Send
    Table &t = m_msg.tblMsgReply;
    // The screen composes a new record; one already sent is never changed here.
    if (t.state() != Table::State::Insert && t.state() != Table::State::Edit && !guarded([&] { t.append(); }))
        return;
    // Fields are stored before the checks, so the To test reads the value store() worked out from
    // the box.
    store();
    if (t.asString(M::WhoTo).isEmpty()) {
        showError(QStringLiteral("Cannot send a message without the \"TO\" field filled in."));
        m_to->setFocus();
        return;
    }
    // The note is checked as it stands, so a note of only spaces or line breaks passes.
    if (m_note->toPlainText().isEmpty()) {
        showError(QStringLiteral("Cannot send a message with a blank note."));
        m_note->setFocus();
        return;
    }
    // Each Send starts a fresh count of tries.
    m_tries = 0;
    trySend();
}

void MessageComposer::trySend()
{
    Table &t = m_msg.tblMsgReply;
    bool sent = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        m_msg.sendWithCopies(t);
        sent = true;
    } catch (const EngineError &e) {
        // The wait cursor is restored on every path before any message, retry or return.
        QApplication::restoreOverrideCursor();
        // A recipient's record in use elsewhere is usually free again in a
        // moment: tried again from the timer, not by waiting here.
        if (e.code() == EngineErrorCode::Locked && ++m_tries < MessageStore::kHeldTries) {
            m_send->setEnabled(false);
            m_retry.start();
            return;
        }
        m_retry.stop();
        m_send->setEnabled(true);
        // Nothing was delivered; the screen stays open with what was typed.
        reportEngineError(e);
        return;
    }
    QApplication::restoreOverrideCursor();
    m_retry.stop();
    m_send->setEnabled(true);
    if (sent) {
        // m_done keeps a later reject() from cancelling the sent record and disables editing in
        // the note menu.
        m_done = true;
        accept();
    }
}

void MessageComposer::reject()
{
    // A pending retry is stopped first, so no send fires after the screen closes.
    m_retry.stop();
    if (!m_done) {
        Table &t = m_msg.tblMsgReply;
        // Cancel is called only in insert or edit state; a record in browse state is left alone.
        if (t.state() != Table::State::Browse)
            t.cancel();
        m_done = true;
    }
    QDialog::reject();
}

void MessageComposer::chooseCopyRecipients()
{
    UserPicker who(m_msg.tblUsers, this);
    who.setWindowTitle(QStringLiteral("Select Carbon Copy list"));
    who.title()->setText(QStringLiteral("Select Carbon Copy list"));
    // The picker starts from the current CC list, and the field takes the picker's list after exec
    // returns, whatever its result.
    who.setWhoList(m_cc->text());
    who.exec();
    m_cc->setText(who.whoList());
}

void MessageComposer::chooseAttachment()
{
    const QStringList filters{
        QStringLiteral("All files (*.*)"),
        QStringLiteral("JPEG/GIF files (*.gif *.jpg *.jpeg)"),
        QStringLiteral("Sound files (*.wav *.au *.snd)"),
        QStringLiteral("AVI files (*.avi)"),
        QStringLiteral("Bitmap files (*.bmp)"),
        QStringLiteral("Word files (*.doc)"),
        QStringLiteral("WordPerfect files (*.wpd)"),
        QStringLiteral("Excel files (*.xls)"),
        QStringLiteral("Internet files (*.htm *.html)"),
        QStringLiteral("QuickTime Movies (*.mov)"),
        QStringLiteral("MIDI Music files (*.mid *.midi)"),
        QStringLiteral("Tiff files (*.tif *.tiff)"),
        QStringLiteral("Ascii Text files (*.txt)"),
    };
    // The file dialog starts in the folder of the current attachment, or in its default folder
    // when there is none.
    const QString start = m_attachment->text().isEmpty() ? QString() : QFileInfo(m_attachment->text()).absolutePath();
    const QString file =
        QFileDialog::getOpenFileName(this, QStringLiteral("Attachment"), start, filters.join(QLatin1String(";;")));
    // Cancelling the file dialog returns an empty name and leaves the field unchanged.
    if (!file.isEmpty())
        m_attachment->setText(file);
}

void MessageComposer::spellCheck() { SpellCheckDialog::run(m_note, SpellChecker::instance(), this); }

void MessageComposer::noteMenu(const QPoint &pos)
{
    QMenu menu(this);
    const bool selected = m_note->textCursor().hasSelection();
    // After a send or cancel, entries that change the note are disabled; Spell Check, Copy and
    // Select All stay available.
    const bool editing = !m_done;
    auto add = [&](const QString &text, bool enabled, auto fn) {
        // Each action belongs to the local menu, so all are destroyed with it when this function
        // returns.
        QAction *a = menu.addAction(text);
        a->setEnabled(enabled);
        connect(a, &QAction::triggered, this, fn);
    };
    add(QStringLiteral("Spell Check"), true, [this] { spellCheck(); });
    menu.addSeparator();
    add(QStringLiteral("&Undo"), editing && m_note->document()->isUndoAvailable(), [this] { m_note->undo(); });
    add(QStringLiteral("Cu&t"), editing && selected, [this] { m_note->cut(); });
    add(QStringLiteral("&Copy"), selected, [this] { m_note->copy(); });
    // Paste is offered only when the clipboard holds text.
    add(QStringLiteral("&Paste"), editing && !QApplication::clipboard()->text().isEmpty(), [this] { m_note->paste(); });
    add(QStringLiteral("&Delete"), editing && selected, [this] { m_note->textCursor().removeSelectedText(); });
    menu.addSeparator();
    add(QStringLiteral("Select &All"), true, [this] { m_note->selectAll(); });
    menu.exec(m_note->viewport()->mapToGlobal(pos));
}

bool MessageComposer::eventFilter(QObject *watched, QEvent *event)
{
    // A click on CC opens the picker and is consumed, so the field does no handling of its own.
    if (watched == m_cc && event->type() == QEvent::MouseButtonRelease) {
        chooseCopyRecipients();
        return true;
    }
    if (watched == m_cc && event->type() == QEvent::KeyPress) {
        // Reached by Tab, the CC field opens its list by key as a click does.
        const auto *key = static_cast<QKeyEvent *>(event);
        // Alt+Down counts only with Alt alone held; other modifiers let the key through.
        const bool altDown = key->key() == Qt::Key_Down && key->modifiers() == Qt::AltModifier;
        if (key->key() == Qt::Key_Space || key->key() == Qt::Key_F4 || altDown) {
            chooseCopyRecipients();
            return true;
        }
    }
    // Every other event goes on to the dialog's normal filtering.
    return QDialog::eventFilter(watched, event);
}

} // namespace dv
