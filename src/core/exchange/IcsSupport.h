#pragma once

// libical helpers shared by the iCalendar export and import.

#include <QDateTime>
#include <QString>

#include <libical/ical.h>

#include <memory>

namespace dv::ics {

struct ComponentDeleter {
    void operator()(icalcomponent *c) const { icalcomponent_free(c); }
};
using ComponentPtr = std::unique_ptr<icalcomponent, ComponentDeleter>;

// A moment as an iCalendar UTC date-time.
icaltimetype utcTime(const QDateTime &moment);
// A day as an iCalendar date value.
icaltimetype dateValue(const QDate &date);

// The product identifier of the files the program writes.
inline const char *productId() { return "-//Brennick Corporation//NONSGML Dayvault Professional//EN"; }

} // namespace dv::ics
