/*
 * Shows one message of the message table at a time in a read-only dialog and runs the reader's
 * commands on it. showCurrent copies every field inside one guarded block before it touches the
 * widgets, and keeps the record's key in m_key. Each command first calls onShownMessage to move
 * the table handle back onto that key, so a message that is gone is reported rather than acted on
 * through its neighbour. Navigation, Save, Delete, Respond and Forward all end by showing the
 * handle's current record. Closing runs mayClose and finishClose once, whether it comes through
 * closeEvent or done, kept so by m_closing.
 */
#include "gui/messaging/MessageReader.h"
#include "gui/common/HelpWindow.h"

#include "core/common/Clock.h"
#include "core/common/DateFormats.h"
#include "core/common/Prompter.h"
#include "core/messaging/MessageStore.h"
#include "core/records/Tables.h"
#include "core/reports/ReportWriter.h"
#include "core/settings/DisplayFormats.h"
#include "gui/common/Guarded.h"
#include "gui/common/TitleLabel.h"
#include "gui/messaging/MessageComposer.h"
#include "gui/messaging/MessagingWidgets.h"
#include "gui/reports/ReportPreview.h"
#include "gui/startup/UserPicker.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTextEdit>
#include <QToolButton>

namespace dv {

namespace M = Fields::Messages;

// Builds the form, the navigator and the command buttons, then shows the handle's current message;
// withSave decides both whether Save is visible and which button Enter presses.
MessageReader::MessageReader(MessageStore &msg, bool withSave, QWidget *parent)
    : QDialog(parent), m_msg(msg), m_withSave(withSave)
{
    setObjectName(QStringLiteral("frmMsgReceive"));
    HelpWindow::installHelpKey(this, QStringLiteral("Read_your_Dayvault_Pro_messages"));
    setWindowTitle(QStringLiteral("Receive your messages"));
    auto *grid = new QGridLayout(this);
    // Every field is read-only; a width of 0 leaves the maximum width unset, so that field
    // stretches with its column.
    auto field = [this](const char *name, int width = 0) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(true);
        if (width)
            e->setMaximumWidth(width);
        return e;
    };
    m_from = field("edFrom", 60);
    m_to = field("edTo", 60);
    m_subject = field("edSubject");
    m_date = field("edDate", 110);
    m_time = field("edTime", 80);
    m_cc = field("edCC");
    m_attachment = field("edAttachment");
    m_private = new QCheckBox(QStringLiteral("Private"), this);
    m_private->setObjectName(QStringLiteral("cbPrivate"));
    m_private->setEnabled(false);
    m_note = new QTextEdit(this);
    m_note->setObjectName(QStringLiteral("memNote"));
    m_note->setReadOnly(true);
    m_note->setAcceptRichText(false);
    m_note->setMinimumSize(460, 200);

    m_navigator = new QWidget(this);
    m_navigator->setObjectName(QStringLiteral("DBNavigator1"));
    m_navigator->setFocusPolicy(Qt::StrongFocus);
    auto *nav = new QHBoxLayout(m_navigator);
    nav->setContentsMargins(0, 0, 0, 0);
    nav->setSpacing(1);
    // Each button captures its own step by value, so every click calls navigate with the step it
    // was made with.
    auto navButton = [&](const char *name, QStyle::StandardPixmap icon, const QString &tip, int step) {
        auto *b = new QToolButton(m_navigator);
        b->setObjectName(QLatin1String(name));
        b->setIcon(style()->standardIcon(icon));
        b->setToolTip(tip);
        connect(b, &QToolButton::clicked, this, [this, step] { navigate(step); });
        nav->addWidget(b);
        return b;
    };
    m_first = navButton("navFirst", QStyle::SP_MediaSkipBackward, QStringLiteral("First message"), -2);
    m_prior = navButton("navPrior", QStyle::SP_MediaSeekBackward, QStringLiteral("Prior message"), -1);
    m_next = navButton("navNext", QStyle::SP_MediaSeekForward, QStringLiteral("Next message"), 1);
    m_last = navButton("navLast", QStyle::SP_MediaSkipForward, QStringLiteral("Last message"), 2);

    auto label = [this](const QString &text, QWidget *buddy) {
        auto *l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };
    grid->addWidget(label(QStringLiteral("From:"), m_from), 0, 0);
    grid->addWidget(m_from, 0, 1);
    grid->addWidget(label(QStringLiteral("To:"), m_to), 0, 2);
    grid->addWidget(m_to, 0, 3);
    grid->addWidget(label(QStringLiteral("Date:"), m_date), 0, 4);
    grid->addWidget(m_date, 0, 5);
    grid->addWidget(label(QStringLiteral("Time:"), m_time), 0, 6);
    grid->addWidget(m_time, 0, 7);
    grid->addWidget(label(QStringLiteral("Subject:"), m_subject), 1, 0);
    grid->addWidget(m_subject, 1, 1, 1, 5);
    grid->addWidget(m_private, 1, 6, 1, 2);
    grid->addWidget(label(QStringLiteral("CC:"), m_cc), 2, 0);
    grid->addWidget(m_cc, 2, 1, 1, 7);
    grid->addWidget(m_note, 3, 0, 1, 8);
    grid->addWidget(label(QStringLiteral("Attachment:"), m_attachment), 4, 0);
    grid->addWidget(m_attachment, 4, 1, 1, 7);
    // When the window grows, the note row and the From and To columns take the extra space.
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_navigator);
    buttons->addStretch();
    // Auto-default is off so that Enter presses only the default button chosen below, not
    // whichever push button has the focus.
    auto add = [&](const char *name, const QString &text, void (MessageReader::*fn)()) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, fn);
        buttons->addWidget(b);
        return b;
    };
    add("btRespond", QStringLiteral("&Respond"), &MessageReader::reply);
    QPushButton *del = add("btDelete", QStringLiteral("&Delete"), &MessageReader::deleteMessage);
    m_save = add("btSave", QStringLiteral("&Save"), &MessageReader::saveMessage);
    add("btForward", QStringLiteral("&Forward"), &MessageReader::forward);
    add("btPrint", QStringLiteral("&Print"), &MessageReader::printMessage);
    add("btAttachment", QStringLiteral("&Attachment"), &MessageReader::launchAttachment);
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("btClose"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    buttons->addWidget(close);
    grid->addLayout(buttons, 5, 0, 1, 8);
    m_save->setVisible(withSave);
    // Enter does this window's work: Save the message when it can, else Close.
    (withSave ? m_save : close)->setDefault(true);
    // The Delete key deletes the message (after the question), wherever the
    // focus is in this window.
    auto *deleteKey = new QAction(this);
    // A window-wide shortcut fires whatever child has the focus; clicking the Delete button sends
    // the key through the same checks as the button.
    deleteKey->setShortcut(QKeySequence::Delete);
    deleteKey->setShortcutContext(Qt::WindowShortcut);
    connect(deleteKey, &QAction::triggered, del, &QPushButton::click);
    addAction(deleteKey);
    showCurrent();
    // Page keys move between messages from the start.
    m_next->setFocus();
}

QString MessageReader::goneText() { return QStringLiteral("This message was deleted at another workstation."); }

QString MessageReader::savedText()
{
    return QStringLiteral("This message was saved at another workstation; it is no longer in this list.");
}

// If the read fails partway, the early return leaves the previous message, key and saved flag on
// screen together rather than half replaced. With no message left the struct stays empty, so the
// form is blanked and m_key becomes empty, which later stops every command in onShownMessage.
void MessageReader::showCurrent()
{
    Table &t = m_msg.tblMessage;
    // At the last message eof() is set as well: the record is still there.
    const bool any = !noMessageLeft();
    struct Shown {
        QVariantList key;
        QString from, to, subject, date, time, cc, note, attachment;
        bool isPrivate = false, saved = false;
    } shown;
    if (any && !guarded([&] {
            shown.key = t.currentKey();
            shown.from = t.asString(M::WhoFrom);
            shown.to = t.asString(M::WhoTo);
            shown.subject = t.asString(M::Subject);
            shown.date = shortDateText(t.asDate(M::Date));
            shown.time = DisplayFormats::timeText(t.asTime(M::Time));
            shown.cc = t.asString(M::CC);
            shown.note = t.asString(M::Note);
            shown.attachment = t.asString(M::Attachment);
            shown.isPrivate = t.asBoolean(M::Private);
            shown.saved = t.asBoolean(M::Received);
        }))
        return; // the message shown stays
    m_key = shown.key;
    m_shownSaved = shown.saved;
    m_from->setText(shown.from);
    m_to->setText(shown.to);
    m_subject->setText(shown.subject);
    m_date->setText(shown.date);
    m_time->setText(shown.time);
    m_cc->setText(shown.cc);
    m_private->setChecked(shown.isPrivate);
    m_note->setPlainText(shown.note);
    m_attachment->setText(shown.attachment);
}

// Any step other than -2, -1 or 1 goes to the last message. The form is redrawn even when the move
// failed, so it always shows where the handle is.
void MessageReader::navigate(int step)
{
    Table &t = m_msg.tblMessage;
    guarded([&] {
        // From the message shown, wherever the handle went meanwhile.
        if (!m_key.isEmpty())
            t.gotoKey(m_key);
        switch (step) {
        case -2:
            t.first();
            break;
        case -1:
            t.prior();
            break;
        case 1:
            t.next();
            // next() past the final record sets eof; last() keeps the handle on that final record
            // instead of beyond it.
            if (t.eof())
                t.last();
            break;
        default:
            t.last();
        }
    });
    showCurrent();
}

// A failed read leaves empty false, so the commands carry on and meet the failure again in
// onShownMessage.
bool MessageReader::noMessageLeft()
{
    bool empty = false;
    guarded([&] { empty = m_msg.tblMessage.isEmpty(); });
    return empty;
}

// Moves the handle onto m_key. When that fails, a second handle on the messages table looks for
// the same key to tell a deleted message from one saved out of this list. If either lookup itself
// fails, false comes back with nothing told and nothing refreshed.
bool MessageReader::onShownMessage()
{
    // An empty key means nothing is shown (the list was empty), so no command may act.
    if (m_key.isEmpty())
        return false;
    Table &t = m_msg.tblMessage;
    bool found = false, stillStored = false;
    if (!guarded([&] {
            found = t.gotoKey(m_key);
            if (!found) {
                // Out of this list: deleted, or saved by the same user at another desk.
                Table probe(m_msg.store(), TableNames::Messages);
                probe.open();
                stillStored = probe.gotoKey(m_key);
            }
        }))
        return false;
    if (found)
        return true;
    showError(stillStored ? savedText() : goneText());
    // After the user is told, the list is reread; an empty list closes the reader, otherwise the
    // record now current is shown. Either way false stops the caller.
    guarded([&] { t.refresh(); });
    if (noMessageLeft()) {
        close();
        return false;
    }
    showCurrent();
    return false;
}

// Marks the shown message received, with the date and the time cut to whole seconds: a clock of
// 14:05:09.731 is stored as 14:05:09. If deliver throws, the edit is cancelled before the
// exception goes on to guarded, so the handle is not left in edit mode and saved is false.
void MessageReader::saveMessage()
{
    Table &t = m_msg.tblMessage;
    if (noMessageLeft() || !onShownMessage())
        return;
    const bool saved = guarded([&] {
        t.edit();
        const QDateTime now = Clock::now();
        t.setValue(M::Received, true);
        t.setValue(M::DateReceived, now.date());
        t.setValue(M::TimeReceived, QTime(now.time().hour(), now.time().minute(), now.time().second()));
        try {
            m_msg.deliver(t);
        } catch (...) {
            t.cancel();
            throw;
        }
        t.refresh();
    });
    // Only a save that went through can empty a new-message list; after a failure the form is
    // simply redrawn.
    if (saved && noMessageLeft()) {
        close();
        return;
    }
    showCurrent();
}

// Only the addressee may delete: the To field shown must equal the current user id.
void MessageReader::deleteMessage()
{
    Table &t = m_msg.tblMessage;
    if (noMessageLeft() || !onShownMessage())
        return;
    if (m_to->text() != m_msg.userId()) {
        showError(QStringLiteral("You cannot delete other user's mail"));
        return;
    }
    // No and Cancel both keep the message.
    if (askYesNoCancel(QStringLiteral("Really delete?")) != Prompter::Answer::Yes)
        return;
    // The question may have taken a while: the message is looked for again.
    if (!onShownMessage())
        return;
    // When the removed record was the last one, the handle ends at eof and is moved back onto the
    // new final record.
    guarded([&] { t.remove(); });
    if (noMessageLeft()) {
        close();
        return;
    }
    guarded([&] {
        if (t.eof())
            t.last();
    });
    showCurrent();
}

// Quotes the shown note under its sender, appends a reply draft to the reply handle filled from
// this form, and lets MessageComposer finish it. Only an Accepted composer marks the original
// answered, through a separate handle found by key; if that key is gone nothing is marked. Whether
// or not a reply went out, the list is reread and the handle returns to the original key.
void MessageReader::reply()
{
    Table &t = m_msg.tblMessage;
    if (noMessageLeft() || !onShownMessage())
        return;
    // The reply screen opens over this one: hiding a screen that runs
    // modally would end it.
    // The message shown (the handle is on it again).
    const QString from = m_from->text();
    const QVariantList key = m_key;
    QString note;
    // The note comes from the record rather than the text box; if that read fails no draft is
    // appended.
    if (!guarded([&] { note = t.asString(M::Note); }))
        return;
    const QString quoted = quoteNote(note, from);
    Table &reply = m_msg.tblMsgReply;
    const bool composed = guarded([&] {
        reply.append();
        reply.setValue(M::WhoTo, from);
        reply.setValue(M::CC, m_cc->text());
        reply.setValue(M::Subject, replySubject(m_subject->text()));
        reply.setValue(M::Private, m_private->isChecked());
        reply.setValue(M::Attachment, m_attachment->text());
    });
    // If appending the draft failed, no composer opens, but the list is still reread below.
    if (composed) {
        MessageComposer send(m_msg, this);
        send.setNote(quoted);
        // The reply keeps the moment it was sent (it shows, and sorts, as
        // written then); the message answered is marked answered.
        if (send.exec() == QDialog::Accepted) {
            guarded([&] {
                Table answered(m_msg.store(), TableNames::Messages);
                answered.open();
                if (answered.gotoKey(key)) {
                    answered.edit();
                    const QDateTime now = Clock::now();
                    answered.setValue(M::Responded, true);
                    answered.setValue(M::DateRespond, now.date());
                    answered.setValue(M::TimeRespond,
                                      QTime(now.time().hour(), now.time().minute(), now.time().second()));
                    try {
                        m_msg.deliver(answered);
                    } catch (...) {
                        answered.cancel();
                        throw;
                    }
                }
            });
        }
    }
    guarded([&] {
        t.refresh();
        t.gotoKey(key);
    });
    showCurrent();
}

// The picker starts with an empty list, and an empty choice, including one left by closing the
// picker, forwards nothing.
void MessageReader::forward()
{
    if (noMessageLeft() || !onShownMessage())
        return;
    UserPicker who(m_msg.tblUsers, this);
    who.setWindowTitle(QStringLiteral("Forward message to these users:"));
    who.title()->setText(QStringLiteral("Forward message to these users:"));
    who.setWhoList(QString());
    who.exec();
    const QString list = who.whoList();
    if (list.isEmpty())
        return;
    Table &t = m_msg.tblMessage;
    // The picker may have stayed open a long time, so the shown message is looked for again before
    // forwarding.
    if (!onShownMessage())
        return;
    guarded([&] { m_msg.forward(t, list); });
    guarded([&] {
        t.refresh();
        t.gotoKey(m_key);
    });
    showCurrent();
}

// Reads the handle's current record, so callers must have put the handle on the shown message
// first.
QStringList MessageReader::printLines() const { return messagePrintLines(m_msg.tblMessage, Clock::now()); }

// The lines are taken once, before the preview opens, so every page printed from it shows that
// moment's text. The painter steps down one line spacing per line and starts a new page when the
// next baseline would pass page height minus one spacing: with a height of 1000 and a spacing of
// 20, lines sit at 20 through 980, 49 to a page. The page count is returned.
void MessageReader::printMessage()
{
    if (noMessageLeft() || !onShownMessage())
        return;
    const QStringList lines = printLines();
    ReportPreview::show(this, QStringLiteral("Dayvault Professional Message"),
                        [lines](QPagedPaintDevice &device, const std::function<bool(int)> &) {
                            QPainter p;
                            if (!p.begin(&device))
                                throw ReportError{QStringLiteral("Error printing report ... quitting")};
                            QFont font(QStringLiteral("Courier"), 12);
                            font.setStyleHint(QFont::TypeWriter);
                            p.setFont(font);
                            const QRect page = device.pageLayout().paintRectPixels(device.logicalDpiX());
                            const int step = p.fontMetrics().lineSpacing();
                            int y = step;
                            int pages = 1;
                            for (const QString &line : lines) {
                                if (y > page.height() - step) {
                                    device.newPage();
                                    ++pages;
                                    y = step;
                                }
                                p.drawText(0, y, QStringLiteral("   ") + line);
                                y += step;
                            }
                            p.end();
                            return pages;
                        });
}

void MessageReader::launchAttachment() { openAttachment(m_attachment->text()); }

// With Save on offer, an unsaved shown message needs the user's yes to close; an empty list or a
// message already saved closes without asking.
bool MessageReader::mayClose()
{
    if (noMessageLeft())
        return true;
    if (m_withSave && !m_shownSaved)
        return askYesNo(QStringLiteral("You should either SAVE or DELETE the message before closing. Really close?"));
    return true;
}

// The user's pending mail date is cleared only when no message is left to read.
void MessageReader::finishClose()
{
    if (noMessageLeft())
        m_msg.clearPendingMailDate(m_msg.userId());
}

// m_closing stays true once set, so the question and finishClose run a single time even when both
// done and closeEvent take part in one closing.
void MessageReader::closeEvent(QCloseEvent *event)
{
    if (!m_closing && !mayClose()) {
        event->ignore();
        return;
    }
    if (!m_closing) {
        m_closing = true;
        finishClose();
    }
    QDialog::closeEvent(event);
}

// A refused close returns before QDialog::done, so the dialog stays open and exec keeps running.
void MessageReader::done(int result)
{
    if (!m_closing) {
        if (!mayClose())
            return;
        m_closing = true;
        finishClose();
    }
    QDialog::done(result);
}

// inText also covers a text box's viewport, whose parent is the QTextEdit. Escape inside a text
// field only moves the focus to the navigator; a second Escape reaches QDialog and closes through
// done. The page, Home and End keys move between messages only outside text fields, where they
// keep their editing use; keys with modifiers always pass on.
void MessageReader::keyPressEvent(QKeyEvent *event)
{
    QWidget *focus = focusWidget();
    const bool inText = qobject_cast<QLineEdit *>(focus) || qobject_cast<QTextEdit *>(focus) ||
                        (focus && qobject_cast<QTextEdit *>(focus->parentWidget()));
    if (event->modifiers() == Qt::NoModifier) {
        if (event->key() == Qt::Key_Escape && inText) {
            m_navigator->setFocus();
            return;
        }
        if (!inText) {
            switch (event->key()) {
            case Qt::Key_PageUp:
                navigate(-1);
                return;
            case Qt::Key_PageDown:
                navigate(1);
                return;
            case Qt::Key_End:
                navigate(2);
                return;
            case Qt::Key_Home:
                navigate(-2);
                return;
            default:
                break;
            }
        }
    }
    QDialog::keyPressEvent(event);
}

} // namespace dv
