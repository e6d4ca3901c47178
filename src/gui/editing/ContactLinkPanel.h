#pragma once

#include <QString>

namespace dv {

class RecordView;
class Table;
class TaskEditor;

// The task editor's "Contact link" page: shows the contact the task names
// (or that it names none), looks contacts up and sends them e-mail.
class ContactLinkPanel {
public:
    ContactLinkPanel(TaskEditor &editor, Table *contacts);

    // Lookup and Clear only with the contact database; the contact's boxes
    // when the task's contact is found, else the "not linked" text; when the
    // contact table cannot be read, that error instead.
    void show(bool contactDbAvailable);
    // The contact with this key, the contact table standing on it; nullptr
    // when there is none. Throws the engine's error when the contact table
    // cannot be read.
    const RecordView *find(const QString &crecno);
    // "mailto:" the shown contact's e-mail address.
    void sendEmail();
    // The lookup dialog on the contact table (by last and first name); the
    // chosen contact's key, or empty after Cancel (the table back where it was).
    QString lookup();

private:
    void fill(const RecordView &contact);

    TaskEditor &m_editor;
    Table *m_contacts;
    QString m_email;
    QString m_notLinkedText;
};

} // namespace dv
