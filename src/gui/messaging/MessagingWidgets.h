#pragma once

#include "gui/common/RecordGridModel.h"

#include <QTextDocument>
#include <utility>

class QBoxLayout;
class QPushButton;
class QTextEdit;
class QWidget;

namespace dv {

class Table;

// The mail lists' rows: the computed "When" column (the sending date
// relative to today), drawn red and bold when it reads "Today" (in the
// browse grid only for messages not yet saved).
class MessageGridModel : public RecordGridModel {
    Q_OBJECT
public:
    explicit MessageGridModel(bool todayOnlyWhenUnsaved, QObject *parent = nullptr);
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    bool m_onlyUnsaved;
};

// Rich text from another user, shown as it is: images and style sheets it
// names are never fetched (no file, no network), links are not followed.
class OfflineTextDocument : public QTextDocument {
    Q_OBJECT
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int type, const QUrl &name) override;
};

// Gives a text box the offline document and sets its rich text (plain text
// is shown as typed).
void setOfflineRichText(QTextEdit *edit, const QString &text);

// The box that has the focus is tinted with the selection colour; the
// others keep the window colour (a box in the button-face colour reads as
// disabled).
void colourOnFocus(QWidget *box);

// Opens a message's attachment with the desktop's file handler, after the
// user confirmed the full path; programs (executable files, desktop entries)
// and missing files are refused with a message. True when it was handed on.
bool openAttachment(const QString &path);

// Plays a broadcast's sound once without waiting when it is a readable
// sound file; a sound that is set but unusable gives the system beep.
void playBroadcastSound(const QString &path, QObject *owner);

} // namespace dv

namespace dv {
// A mail list's stored window placement (sections "frmRead" and
// "frmBrowse"): restored when one is stored, else the window is centred on
// its parent or the screen.
void restoreMailPlacement(QWidget *window, const QString &section, const QString &name);
void saveMailPlacement(QWidget *window, const QString &section, const QString &name);

// A mail list's bottom row (panel "pnlBottom" added to layout): its buttons
// at the right, in the order given as (control name, caption).
QList<QPushButton *> addMailButtonRow(QBoxLayout *layout, QWidget *parent,
                                      const QList<std::pair<const char *, QString>> &buttons);

// The message handle as a mail list leaves it: no filter, read again.
void releaseMessageList(Table &messages);
// Only the filter goes (a list destroyed without closing); never throws.
void dropMessageFilter(Table &messages) noexcept;
} // namespace dv
