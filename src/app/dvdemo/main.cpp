// dvdemo: fills a freshly made data folder (taskutil init) with a small demo
// office: three users, categories, a few months of tasks and to-dos, holidays.
// The first demo user becomes the proposed login of this account when none is.
//
//   dvdemo [--alias NAME]      the store of an alias (default PLANDEX)

#include "core/datastore/EngineError.h"
#include "core/datastore/Store.h"
#include "core/options/Options.h"
#include "core/records/Tables.h"
#include "core/settings/SettingsStore.h"
#include "core/startup/DemoOffice.h"

#include <QCoreApplication>
#include <QDate>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QString alias = QStringLiteral("PLANDEX");
    if (args.size() == 2 && args.first() == QLatin1String("--alias")) {
        alias = args.at(1);
    } else if (!args.isEmpty()) {
        QTextStream(stderr) << "usage: dvdemo [--alias NAME]\n";
        return 2;
    }
    try {
        auto store = dv::openOfficeStore(alias);
        dv::DemoOffice::fill(*store, QDate::currentDate());
    } catch (const dv::EngineError &e) {
        QTextStream(stderr) << "dvdemo: " << e.message() << '\n';
        return 1;
    }
    // Propose the first demo user at the login of this account, unless
    // somebody already logged in here.
    dv::SettingsStore &settings = dv::SettingsStore::instance();
    if (settings.readLastUser().isEmpty()) {
        settings.saveLastUser(QString::fromLatin1(dv::DemoOffice::Users[0].who));
    }
    // New demo tasks start at the middle priority ("3 - Med") unless this
    // account chose a default already; a real office keeps the first entry.
    dv::Options::proposePriorityIndex(settings, 2);
    settings.sync();
    QTextStream(stdout) << "dvdemo: demo office written to alias " << alias << '\n';
    return 0;
}
