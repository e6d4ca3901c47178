/*
 * Fills the task editor's contact page from the contact table. show first resets the page to its
 * "not linked" state. When the contact database is there, it finds the task's contact key through
 * find and fills the linked boxes. An engine error turns the label into a red message instead.
 * lookup runs the lookup dialog and restores the table's position when nothing is chosen.
 * sendEmail uses the address that fill stored last.
 */
#include "gui/editing/ContactLinkPanel.h"

#include "core/common/Prompter.h"
#include "core/datastore/EngineError.h"
#include "core/datastore/StoreReachability.h"
#include "core/datastore/Table.h"
#include "core/records/Tables.h"
#include "gui/editing/ContactLookup.h"
#include "gui/editing/EditingLog.h"
#include "gui/editing/TaskEditor.h"

#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>

namespace dv {

// The label's text, as the editor set it up, is kept so show can put it back after an error
// message has replaced it.
ContactLinkPanel::ContactLinkPanel(TaskEditor &editor, Table *contacts)
    : m_editor(editor), m_contacts(contacts), m_notLinkedText(editor.lblLinked->text())
{
    // The text may carry a message of the engine: never markup.
    m_editor.lblLinked->setTextFormat(Qt::PlainText);
}

const RecordView *ContactLinkPanel::find(const QString &crecno)
{
    if (!m_contacts || crecno.isEmpty())
        return nullptr;
    // A key lookup needs the table's primary order, given by an empty index name. The table is
    // left in that order and, on success, standing on the contact.
    m_contacts->setIndexName(QString());
    // The table itself is returned as the view, so the result describes the contact only until the
    // table moves.
    return m_contacts->findKey({crecno}) ? m_contacts : nullptr;
}

void ContactLinkPanel::show(bool contactDbAvailable)
{
    // The page is reset on every call, so the previous contact's boxes, error colour and address
    // do not carry over to this task.
    m_editor.pnlNotLinked->show();
    m_editor.pnlLinked->hide();
    m_editor.lblLinked->setText(m_notLinkedText);
    m_editor.lblLinked->setStyleSheet(QString());
    m_editor.btClear->setVisible(contactDbAvailable);
    m_editor.btLookup->setVisible(contactDbAvailable);
    // Cleared so that sendEmail on an unlinked task reports a blank address.
    m_email.clear();
    if (!contactDbAvailable)
        return;
    try {
        if (const RecordView *contact = find(m_editor.task().asString(Fields::Events::Crecno))) {
            fill(*contact);
            m_editor.pnlNotLinked->hide();
            m_editor.pnlLinked->show();
        }
    } catch (const EngineError &e) {
        // The task may well be linked: saying "not linked" would be wrong.
        qCWarning(lcEditing) << "The linked contact cannot be read:" << e.message();
        // A lost connection shows the shared reachability notice instead of the engine's raw text.
        m_editor.lblLinked->setText(QStringLiteral("The contact linked to this task cannot be read: %1")
                                        .arg(e.connectionLost() ? StoreReachability::noticeText() : e.message()));
        // The red colour is cleared again at the start of the next show.
        m_editor.lblLinked->setStyleSheet(QStringLiteral("QLabel { color: #c00000; }"));
    }
}

void ContactLinkPanel::fill(const RecordView &c)
{
    const auto set = [this](const char *box, const QString &text) {
        // The boxes are looked up by object name in the linked panel, and a name with no such box
        // is skipped silently.
        if (auto *edit = m_editor.pnlLinked->findChild<QLineEdit *>(QLatin1String(box))) {
            edit->setText(text);
            edit->setCursorPosition(0);
        }
    };
    namespace F = Fields::Contacts;
    // The parts are joined with single spaces, so an empty first name leaves a leading space in
    // the name box.
    const auto f = [&c](const QString &field) { return c.asString(field); };
    set("edContactName", f(F::FirstName) + u' ' + f(F::LastName));
    set("edContactCompany", f(F::Company));
    set("edContactAddr1", f(F::Addr1));
    set("edContactCity", f(F::City) + u' ' + f(F::State) + u' ' + f(F::Zip));
    set("edContactCountry", f(F::Country));
    set("edContactPhone1", f(F::Phone1));
    set("edContactEmail1", f(F::Email1));
    set("edContactCategory", f(F::Category));
    set("edContactDB", f(F::DB));
    // Stored untrimmed; sendEmail trims it both for the blank check and for the mailto address.
    m_email = f(F::Email1);
}

void ContactLinkPanel::sendEmail()
{
    if (m_email.trimmed().isEmpty()) {
        showError(QStringLiteral("The e-mail address is blank.  Cannot send an e-mail"));
        return;
    }
    // The desktop's mail handler receives the address appended to "mailto:" as it is.
    QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + m_email.trimmed()));
}

QString ContactLinkPanel::lookup()
{
    if (!m_contacts)
        return {};
    try {
        // The dialog lists contacts in the table's current order, so the name index is set before
        // the dialog opens.
        m_contacts->setIndexName(IndexNames::LastFirstName);
    } catch (const EngineError &e) {
        // A contact database without that index: the lookup goes by key.
        qCInfo(lcEditing) << "Contacts by key, not by name:" << e.message();
        m_contacts->setIndexName(QString());
    }
    // The position is taken before the dialog opens, because its model moves the cursor from the
    // first record onward while reading.
    const QVariantList bookmark = m_contacts->currentKey();
    ContactLookupDialog dialog(*m_contacts, &m_editor);
    if (dialog.exec() == QDialog::Accepted && !dialog.chosenRecno().isEmpty())
        return dialog.chosenRecno();
    // With no remembered key, the table stays wherever the dialog's reading left it. After OK, the
    // dialog has already placed it on the chosen contact.
    if (!bookmark.isEmpty())
        m_contacts->gotoKey(bookmark);
    return {};
}

} // namespace dv
