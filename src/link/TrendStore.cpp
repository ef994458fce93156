/*
 * Keeps bounded, time-ordered numeric samples per watched name and reads them back for charts and
 * CSV. TrendStore owns the series in a deque and routes each watch text through trendValue into
 * TrendSeries::append. append keeps every series sorted with unique times and trims it by age and
 * count. range finds samples by binary search, and forDrawing, bounds and writeTrendCsv are built
 * on it.
 */
#include "link/TrendStore.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace z7 {

void TrendSeries::append(TrendSample sample) {
    // A clock set back would put samples out of order; the series starts afresh from there.
    if (!samples_.empty() && sample.timeMs < samples_.back().timeMs) samples_.clear();
    // A variable watched in two slots reports twice per reply: one sample per time.
    if (!samples_.empty() && sample.timeMs == samples_.back().timeMs) {
        samples_.back() = sample;
        return;
    }
    samples_.push_back(sample);
    // Trimming runs after the push, by count and by age measured from the new sample: a sample
    // older than timeMs minus 86400000 is dropped.
    while (samples_.size() > TrendStore::KeptSamples ||
           (!samples_.empty() && samples_.front().timeMs < sample.timeMs - TrendStore::KeptMs))
        samples_.pop_front();
}

std::pair<std::size_t, std::size_t> TrendSeries::range(std::int64_t fromMs, std::int64_t toMs) const {
    const auto byTime = [](const TrendSample& s, std::int64_t t) { return s.timeMs < t; };
    const auto first = std::lower_bound(samples_.begin(), samples_.end(), fromMs, byTime);
    // Searching for toMs + 1 makes toMs itself included; both searches rely on the order that
    // append keeps.
    const auto last = std::lower_bound(first, samples_.end(), toMs + 1, byTime);
    return {static_cast<std::size_t>(first - samples_.begin()), static_cast<std::size_t>(last - samples_.begin())};
}

std::vector<TrendSample> TrendSeries::forDrawing(std::int64_t fromMs, std::int64_t toMs, int columns) const {
    const auto [first, last] = range(fromMs, toMs);
    std::vector<TrendSample> out;
    // Up to four samples per column are returned as they are; columns below 1 also return the
    // whole range without thinning.
    if (columns < 1 || last - first <= static_cast<std::size_t>(columns) * 4) {
        out.assign(samples_.begin() + static_cast<std::ptrdiff_t>(first), samples_.begin() + static_cast<std::ptrdiff_t>(last));
        return out;
    }
    out.reserve(static_cast<std::size_t>(columns) * 4);
    const double span = static_cast<double>(std::max<std::int64_t>(toMs - fromMs, 1));
    std::size_t i = first;
    while (i < last) {
        // The column is the sample's fraction of the span times columns, truncated: from 0 to 1000
        // ms in 10 columns, a sample at 250 ms falls in column 2. The inner loop gathers the
        // consecutive samples of that column.
        const auto column = static_cast<std::int64_t>((static_cast<double>(samples_[i].timeMs - fromMs) / span) * columns);
        const std::size_t begin = i;
        std::size_t low = i, high = i;
        for (; i < last && static_cast<std::int64_t>((static_cast<double>(samples_[i].timeMs - fromMs) / span) * columns) == column; ++i) {
            if (samples_[i].value < samples_[low].value) low = i;
            if (samples_[i].value > samples_[high].value) high = i;
        }
        // Sorting the four indices keeps the output in time order, and skipping repeats means a
        // column of one sample yields it once.
        std::size_t picks[] = {begin, low, high, i - 1};
        std::sort(std::begin(picks), std::end(picks));
        for (std::size_t k = 0; k < 4; ++k)
            if (k == 0 || picks[k] != picks[k - 1]) out.push_back(samples_[picks[k]]);
    }
    return out;
}

std::optional<std::pair<double, double>> TrendSeries::bounds(std::int64_t fromMs, std::int64_t toMs) const {
    const auto [first, last] = range(fromMs, toMs);
    if (first == last) return std::nullopt;
    auto [low, high] = std::minmax_element(samples_.begin() + static_cast<std::ptrdiff_t>(first),
                                           samples_.begin() + static_cast<std::ptrdiff_t>(last),
                                           [](const TrendSample& a, const TrendSample& b) { return a.value < b.value; });
    return std::make_pair(low->value, high->value);
}

bool TrendStore::add(const std::string& name) {
    if (name.empty() || contains(name)) return false;
    // series_ is a deque, so appending keeps pointers from find valid; remove still invalidates
    // the pointer to an erased series.
    series_.emplace_back(name);
    return true;
}

void TrendStore::remove(const std::string& name) {
    std::erase_if(series_, [&](const TrendSeries& s) { return s.name() == name; });
}

std::vector<std::string> TrendStore::names() const {
    std::vector<std::string> names;
    for (const TrendSeries& s : series_) names.push_back(s.name());
    return names;
}

const TrendSeries* TrendStore::find(const std::string& name) const {
    for (const TrendSeries& s : series_)
        if (s.name() == name) return &s;
    return nullptr;
}

TrendSeries* TrendStore::seriesOf(const std::string& name) {
    return const_cast<TrendSeries*>(static_cast<const TrendStore*>(this)->find(name));
}

void TrendStore::record(const std::string& name, std::int64_t timeMs, std::string_view text) {
    TrendSeries* series = seriesOf(name);
    if (!series) return;
    if (const auto value = trendValue(text)) series->append({timeMs, *value});
}

std::int64_t TrendStore::latestMs() const {
    std::int64_t latest = 0;
    for (const TrendSeries& s : series_)
        if (!s.samples().empty()) latest = std::max(latest, s.samples().back().timeMs);
    return latest;
}

std::int64_t TrendStore::earliestMs() const {
    std::optional<std::int64_t> earliest;
    for (const TrendSeries& s : series_)
        if (!s.samples().empty()) earliest = std::min(earliest.value_or(s.samples().front().timeMs), s.samples().front().timeMs);
    return earliest.value_or(0);
}

std::optional<double> trendValue(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // from_chars takes a leading minus but not a plus, so the plus is removed here.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole trimmed text must parse: a trailing character, an empty text, an infinity or a nan
    // gives no value. Only spaces are trimmed, not tabs.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string isoTime(std::int64_t timeMs) {
    // Floor division keeps the millisecond part non-negative before 1970: -1500 gives seconds -2
    // and millis 500.
    const std::int64_t seconds = timeMs >= 0 ? timeMs / 1000 : (timeMs - 999) / 1000;
    const auto millis = static_cast<int>(timeMs - seconds * 1000);
    const auto when = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&when, &local);
    char text[48];
    const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    // tm_gmtoff is seconds east of UTC: 3600 becomes 60 minutes, printed +01:00, and -16200
    // becomes -270, printed -04:30.
    const long offset = local.tm_gmtoff / 60;
    const long absolute = offset < 0 ? -offset : offset;
    std::snprintf(text + n, sizeof text - n, ".%03d%c%02ld:%02ld", millis, offset < 0 ? '-' : '+', absolute / 60,
                  absolute % 60);
    return text;
}

namespace {

std::string csvField(const std::string& text) {
    // A field is quoted only when it holds a comma, quote, CR or LF; inner quotes are doubled, so
    // a"b becomes "a""b".
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string number(double value) {
    char text[32];
    // to_chars writes the shortest form that reads back as the same double; on failure the field
    // is left empty.
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : std::string();
}

}  // namespace

std::string trendCsvHeader(const std::vector<std::string>& names) {
    std::string line = "time";
    for (const std::string& name : names) line += ',' + csvField(name);
    return line + "\r\n";
}

std::string trendCsvRow(std::int64_t timeMs, const std::vector<std::optional<double>>& values) {
    std::string line = isoTime(timeMs);
    for (const auto& value : values) {
        line += ',';
        // An absent value still adds its comma, so the columns stay aligned and that cell is
        // empty.
        if (value) line += number(*value);
    }
    return line + "\r\n";
}

void writeTrendCsv(std::ostream& out, const std::vector<const TrendSeries*>& series, std::int64_t fromMs,
                   std::int64_t toMs) {
    std::vector<std::string> names;
    std::vector<std::size_t> next, last;
    for (const TrendSeries* s : series) {
        names.push_back(s->name());
        const auto [first, end] = s->range(fromMs, toMs);
        next.push_back(first);
        last.push_back(end);
    }
    out << trendCsvHeader(names);
    // A merge by time: one row per distinct sample time, in order.
    for (;;) {
        std::optional<std::int64_t> time;
        for (std::size_t k = 0; k < series.size(); ++k)
            if (next[k] < last[k]) time = std::min(time.value_or(series[k]->samples()[next[k]].timeMs), series[k]->samples()[next[k]].timeMs);
        if (!time) break;
        std::vector<std::optional<double>> values(series.size());
        for (std::size_t k = 0; k < series.size(); ++k)
            if (next[k] < last[k] && series[k]->samples()[next[k]].timeMs == *time) values[k] = series[k]->samples()[next[k]++].value;
        out << trendCsvRow(*time, values);
    }
}

}  // namespace z7
