#pragma once

#include <QElapsedTimer>
#include <QProgressDialog>
#include <QString>

class QWidget;

namespace dv {

// A window-modal progress dialog with Cancel for long work, shown when the
// work takes more than half a second. The work reports often; the dialog
// shows a few times a second, since each showing costs a round trip to the
// display, far more than a record:
//
//   WorkProgress progress(window, "Import", "Reading events");
//   ... if (progress.due() && !progress.show(done, total)) stop;
class WorkProgress {
public:
    WorkProgress(QWidget *parent, const QString &title, const QString &what);

    // Whether it is time to show progress again.
    bool due() const { return !m_shown.isValid() || m_shown.elapsed() >= 100; }
    // Shows done of total (total 0: no measure) with the text (empty: the
    // work's name and the count) and lets the window paint. False once
    // the user cancelled.
    bool show(qint64 done, qint64 total, const QString &text = QString());
    bool wasCanceled() const { return m_dialog.wasCanceled(); }
    // show() when due, else only whether the user cancelled.
    bool step(qint64 done, qint64 total, const QString &text = QString())
    {
        return due() ? show(done, total, text) : !wasCanceled();
    }

private:
    QProgressDialog m_dialog;
    QString m_what;
    QElapsedTimer m_shown;
};

} // namespace dv
