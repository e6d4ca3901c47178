#pragma once

#include <QDate>
#include <QObject>
#include <QStringList>
#include <functional>

class QAction;
class QWidget;

namespace dv {

class DataModule;

// The holiday screens of the main window: the Holidays command opens the
// holiday list and afterwards recolours every calendar; the date picker's
// Holidays button shows the holidays of its date. Created once by the main
// window; enables and connects what it is given.
class HolidayCommands : public QObject {
    Q_OBJECT
public:
    HolidayCommands(QWidget *window, std::function<DataModule *()> data, QAction *holidays,
                    std::function<void()> recolorCalendars, QObject *parent);
    ~HolidayCommands() override;

    void openList();

    // The Show Holidays dialog for the current user's holidays of a date,
    // its title styled.
    static void showHolidays(QWidget *parent, DataModule &data, const QDate &date);

private:
    QWidget *m_window;
    std::function<DataModule *()> m_data;
    std::function<void()> m_recolor;
};

} // namespace dv
