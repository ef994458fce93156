#pragma once
// The simulated controller's calendar clock: seconds since 1970-01-01 00:00:00 counted without
// time zones or leap seconds, as a unit's real-time clock counts its own local time.
#include <cstdint>
#include <optional>
#include <string>

namespace z7 {

// "2027-01-01T23:59:00" (a space for the T is accepted too); nothing for anything else.
std::optional<std::int64_t> parseCalendar(const std::string& text);
std::string calendarText(std::int64_t seconds);
std::optional<std::int64_t> calendarSeconds(int year, int month, int day, int hour, int minute, int second);
// The PC's local time now, as the clock of a unit just set by "Send RTC".
std::int64_t localCalendarNow();

}  // namespace z7
