#pragma once

#include <QColor>
#include <QDialog>
#include <QList>
#include <QString>

namespace dv {

struct Options;

// The key to the calendars' colours: one small sample day per kind of
// marking (pending tasks, done tasks, a holiday, a holiday with tasks,
// today, the selected day) with what it means, in the colours the options
// set now. A kind the options turn off says so.
class CalendarColourKey : public QDialog {
    Q_OBJECT
public:
    struct Entry {
        QColor fill;
        QColor text;
        QColor mark;           // the holiday corner
        QColor frame;          // today's frame
        bool selected = false; // the selected day's double frame
        QString meaning;
    };
    // What the key lists for these options; selectedFill is the current
    // calendar's selection colour, buttonFace and windowText a plain day's.
    static QList<Entry> entries(const Options &options, const QColor &selectedFill, const QColor &buttonFace,
                                const QColor &windowText);

    CalendarColourKey(const Options &options, const QColor &selectedFill, QWidget *parent = nullptr);
};

} // namespace dv
