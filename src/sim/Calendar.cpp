/*
 * Converts between calendar fields, the fixed text form and seconds since 1970 on the std::chrono
 * calendar, with every day 86400 seconds long. parseCalendar checks the text's shape and hands its
 * fields to calendarSeconds, which does the range checks; calendarText turns any seconds value
 * back into text.
 */
#include "sim/Calendar.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace z7 {

std::optional<std::int64_t> calendarSeconds(int year, int month, int day, int hour, int minute, int second) {
    using namespace std::chrono;
    const year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                              std::chrono::day(static_cast<unsigned>(day))};
    // Years 1970 to 9999 only, and date.ok() rejects days a month lacks, such as February 30;
    // 1970-01-02 00:00:01 gives 1 * 86400 + 1 = 86401.
    if (year < 1970 || year > 9999 || !date.ok() || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
        second > 59)
        return std::nullopt;
    return static_cast<std::int64_t>(sys_days(date).time_since_epoch().count()) * 86400 + hour * 3600 + minute * 60 + second;
}

std::optional<std::int64_t> parseCalendar(const std::string& text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, used = 0;
    char t = 0;
    // The length and %n together require all 19 characters to be consumed, and the separators are
    // checked by position because the scan alone would not pin them.
    if (text.size() != 19 ||
        std::sscanf(text.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d%n", &y, &mo, &d, &t, &h, &mi, &s, &used) != 7 || used != 19 ||
        (t != 'T' && t != ' ') || text[4] != '-' || text[7] != '-' || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    return calendarSeconds(y, mo, d, h, mi, s);
}

std::string calendarText(std::int64_t seconds) {
    using namespace std::chrono;
    // Rounds days down for negative seconds: -1 gives day -1 and rest 86399, that is
    // 1969-12-31T23:59:59.
    const std::int64_t days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
    const std::int64_t rest = seconds - days * 86400;
    const year_month_day date{sys_days(std::chrono::days(days))};
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), static_cast<int>(rest / 3600),
                  static_cast<int>(rest / 60 % 60), static_cast<int>(rest % 60));
    return text;
}

std::int64_t localCalendarNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // A leap second's tm_sec of 60 is clamped to 59; a year outside the accepted range gives 0.
    return calendarSeconds(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                           std::min(local.tm_sec, 59))
        .value_or(0);
}

}  // namespace z7
