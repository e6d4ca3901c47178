#include "gui/common/WorkProgress.h"

#include <QApplication>
#include <limits>

namespace dv {

WorkProgress::WorkProgress(QWidget *parent, const QString &title, const QString &what)
    : m_dialog(what, QStringLiteral("Cancel"), 0, 0, parent), m_what(what)
{
    m_dialog.setWindowTitle(title);
    m_dialog.setWindowModality(Qt::WindowModal);
    m_dialog.setMinimumDuration(500);
    m_dialog.setAutoClose(false);
    m_dialog.setAutoReset(false);
    m_dialog.setMinimumWidth(m_dialog.fontMetrics().horizontalAdvance(title) * 3);
}

bool WorkProgress::show(qint64 done, qint64 total, const QString &text)
{
    m_shown.start();
    if (total > 0 && total <= std::numeric_limits<int>::max()) {
        m_dialog.setMaximum(int(total));
        m_dialog.setValue(int(std::min(done, total)));
    } else {
        m_dialog.setMaximum(0);
        m_dialog.setValue(0);
    }
    m_dialog.setLabelText(text.isEmpty() ? QStringLiteral("%1 (%2)").arg(m_what).arg(done) : text);
    QApplication::processEvents();
    return !m_dialog.wasCanceled();
}

} // namespace dv
