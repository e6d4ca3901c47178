#include "gui/messaging/MessagingWidgets.h"

#include "core/common/Prompter.h"
#include "core/common/TextHelpers.h"
#include "core/messaging/Broadcasts.h"
#include "core/messaging/MessageStore.h"
#include "core/records/Tables.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QFileInfo>
#include <QSoundEffect>
#include <QTextDocument>
#include <QTextEdit>
#include <QUrl>

namespace dv {

namespace M = Fields::Messages;

namespace {
const QString kWhen = QStringLiteral("When");

class FocusColour : public QObject {
public:
    using QObject::QObject;
    // Unfocused boxes keep the window colour, so that none looks disabled;
    // the box being typed in is tinted with the selection colour.
    static void apply(QWidget *w, bool focused)
    {
        QPalette p = w->palette();
        const QPalette app = QApplication::palette();
        p.setColor(QPalette::Base, focused ? focusedBase(app) : app.color(QPalette::Base));
        w->setPalette(p);
    }
    static QColor focusedBase(const QPalette &app)
    {
        const QColor base = app.color(QPalette::Base);
        const QColor tint = app.color(QPalette::Highlight);
        const auto mix = [](int a, int b) { return (a * 7 + b) / 8; };
        return QColor(mix(base.red(), tint.red()), mix(base.green(), tint.green()), mix(base.blue(), tint.blue()));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            apply(static_cast<QWidget *>(watched), event->type() == QEvent::FocusIn);
        return false;
    }
};
} // namespace

MessageGridModel::MessageGridModel(bool todayOnlyWhenUnsaved, QObject *parent)
    : RecordGridModel(RowStyle::Todo, parent), m_onlyUnsaved(todayOnlyWhenUnsaved)
{}

QVariant MessageGridModel::data(const QModelIndex &index, int role) const
{
    if (role == Qt::ToolTipRole) {
        // A tooltip guesses rich text: a subject or a name typed with
        // markup is shown as typed.
        const QString tip = data(index, Qt::DisplayRole).toString();
        return tip.isEmpty() ? QVariant() : QVariant(Qt::convertFromPlainText(tip, Qt::WhiteSpaceNormal));
    }
    if (!index.isValid() || fieldOfColumn(index.column()).compare(kWhen, Qt::CaseInsensitive) != 0)
        return RecordGridModel::data(index, role);
    const QDate date = fieldValue(index.row(), M::Date).toDate();
    MapRecord r{{M::Date, date}};
    const QString text = messageWhenText(r);
    const bool today =
        text == QLatin1String("Today") && !(m_onlyUnsaved && fieldValue(index.row(), M::Received).toBool());
    switch (role) {
    case Qt::DisplayRole:
        return text;
    case Qt::ForegroundRole:
        return today ? QVariant(QColor(Qt::red)) : QVariant();
    case Qt::FontRole: {
        QFont f = RecordGridModel::data(index, role).value<QFont>();
        if (today)
            f.setBold(true);
        return f;
    }
    default:
        return {};
    }
}

QVariant OfflineTextDocument::loadResource(int type, const QUrl &name)
{
    // Pictures carried inside the text itself are fine; nothing is read
    // from anywhere else.
    if (name.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) == 0)
        return QTextDocument::loadResource(type, name);
    return QVariant();
}

void setOfflineRichText(QTextEdit *edit, const QString &text)
{
    if (!qobject_cast<OfflineTextDocument *>(edit->document()))
        edit->setDocument(new OfflineTextDocument(edit));
    if (Qt::mightBeRichText(text))
        edit->setHtml(text);
    else
        edit->setPlainText(text);
}

void colourOnFocus(QWidget *box)
{
    static FocusColour *filter = new FocusColour(qApp);
    box->installEventFilter(filter);
    FocusColour::apply(box, box->hasFocus());
}

bool openAttachment(const QString &path)
{
    if (isBlank(path))
        return false;
    const QFileInfo info(path.trimmed());
    const QString full = info.absoluteFilePath();
    if (!info.exists()) {
        showError(QStringLiteral("Unable to run ") + path);
        return false;
    }
    if (info.isDir() || info.isExecutable() ||
        info.suffix().compare(QLatin1String("desktop"), Qt::CaseInsensitive) == 0) {
        showError(QStringLiteral("The attachment \"%1\" is a program or a folder. Programs are never started from a "
                                 "message.")
                      .arg(full));
        return false;
    }
    if (!askYesNo(QStringLiteral("Open the attachment\n\n%1\n\nwith the program your desktop uses for this kind of "
                                 "file?")
                      .arg(full)))
        return false;
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(full))) {
        showError(QStringLiteral("Unable to run ") + path);
        return false;
    }
    return true;
}

void playBroadcastSound(const QString &path, QObject *owner)
{
    if (isBlank(path))
        return;
    if (!Broadcasts::isPlayableSoundFile(path)) {
        QApplication::beep();
        return;
    }
    auto *effect = new QSoundEffect(owner);
    QObject::connect(effect, &QSoundEffect::playingChanged, effect, [effect] {
        if (!effect->isPlaying())
            effect->deleteLater();
    });
    effect->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    effect->setLoopCount(1);
    effect->play();
}

} // namespace dv

#include "core/settings/SettingsStore.h"

#include <QScreen>

namespace dv {

void restoreMailPlacement(QWidget *window, const QString &section, const QString &name)
{
    WindowPlacement p;
    if (SettingsStore::instance().restoreWindowPlacement(section, name, p)) {
        window->setGeometry(p.normalRect());
        return;
    }
    const QWidget *parent = window->parentWidget();
    const QRect area =
        parent ? parent->window()->geometry() : (window->screen() ? window->screen()->availableGeometry() : QRect());
    if (area.isValid())
        window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
}

void saveMailPlacement(QWidget *window, const QString &section, const QString &name)
{
    WindowPlacement p;
    p.showState = window->isMaximized() ? 3 : 1;
    p.setNormalRect(window->normalGeometry().isValid() ? window->normalGeometry() : window->geometry());
    SettingsStore::instance().saveWindowPlacement(section, name, p);
}

} // namespace dv

#include "core/datastore/Table.h"
#include "gui/common/DialogButton.h"
#include "gui/common/Guarded.h"

#include <QBoxLayout>

namespace dv {

QList<QPushButton *> addMailButtonRow(QBoxLayout *layout, QWidget *parent,
                                      const QList<std::pair<const char *, QString>> &buttons)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("pnlBottom"));
    panel->setMinimumHeight(34);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 4, 8, 4);
    row->setSpacing(5);
    row->addStretch();
    QList<QPushButton *> out;
    for (const auto &[name, text] : buttons) {
        QPushButton *b = dialogButton(panel, name, text);
        b->setFixedSize(80, 26);
        row->addWidget(b);
        out << b;
    }
    layout->addWidget(panel);
    return out;
}

void dropMessageFilter(Table &messages) noexcept
{
    try {
        messages.setFiltered(false);
        messages.setFilter({});
    } catch (const EngineError &e) {
        // Only when a pending edit could not be saved; the handle is read
        // again by the next list anyway.
        qWarning("Dropping the mail list's filter: %s", qPrintable(e.message()));
    }
}

void releaseMessageList(Table &messages)
{
    messages.setFiltered(false);
    messages.setFilter({});
    guarded([&] { messages.refresh(); });
}

} // namespace dv
