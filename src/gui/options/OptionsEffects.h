#pragma once

class QFont;

namespace dv {

// What the options dialog changes at once on the windows that exist while it
// is open (the main window implements it). Every function may be a no-op.
class OptionsEffects {
public:
    virtual ~OptionsEffects() = default;
    // applySettings: the title look of the main window and the filter
    // dialog, and the first day of the week of the calendars.
    virtual void applySettings() {}
    // The calendars' day colours changed; with redisplayCurrentDay the
    // current day is shown again too (strike-out changes the day grid).
    virtual void recolorCalendars(bool redisplayCurrentDay) { (void)redisplayCurrentDay; }
    virtual void applyCalendarFont(const QFont &font) { (void)font; }
    virtual void applyGridFont(const QFont &font) { (void)font; }
};

} // namespace dv
