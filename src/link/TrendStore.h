#pragma once
// The samples of the variables on the trend: one series per name, fed with every watch reply,
// kept for the longest window (24 h at the once-a-second poll) and no longer, so memory stays
// bounded however long the watch runs. The window's chart and `z7c watch --csv` read it.
#include <cstdint>
#include <deque>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace z7 {

struct TrendSample {
    std::int64_t timeMs = 0;  // PC clock, ms since 1970 (UTC)
    double value = 0;
};

class TrendSeries {
public:
    explicit TrendSeries(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    const std::deque<TrendSample>& samples() const { return samples_; }
    // Appends a sample, dropping those that fell out of the kept span; samples go in time order.
    void append(TrendSample sample);
    // The index range [first, last) of the samples from fromMs to toMs, both included.
    std::pair<std::size_t, std::size_t> range(std::int64_t fromMs, std::int64_t toMs) const;
    // The samples from fromMs to toMs thinned for drawing into `columns` pixel columns: per column
    // its first, lowest, highest and last sample in time order, so every peak stays visible.
    std::vector<TrendSample> forDrawing(std::int64_t fromMs, std::int64_t toMs, int columns) const;
    // Lowest and highest value from fromMs to toMs; nothing when no sample lies there.
    std::optional<std::pair<double, double>> bounds(std::int64_t fromMs, std::int64_t toMs) const;

private:
    std::string name_;
    std::deque<TrendSample> samples_;
};

class TrendStore {
public:
    static constexpr std::int64_t KeptMs = 24LL * 3600 * 1000;  // the longest window
    static constexpr std::size_t KeptSamples = 24 * 3600 + 60;  // 24 h at one poll a second, and a little

    // False when the name is already on the trend or empty.
    bool add(const std::string& name);
    void remove(const std::string& name);
    void clear() { series_.clear(); }
    bool contains(const std::string& name) const { return find(name) != nullptr; }
    std::vector<std::string> names() const;
    const std::deque<TrendSeries>& series() const { return series_; }
    const TrendSeries* find(const std::string& name) const;

    // A watch value of the variable at timeMs. Texts that are not numbers (a status text, "no
    // program") leave a gap; names not on the trend are ignored.
    void record(const std::string& name, std::int64_t timeMs, std::string_view text);
    // The latest time any series holds, 0 when none holds a sample.
    std::int64_t latestMs() const;
    std::int64_t earliestMs() const;

private:
    TrendSeries* seriesOf(const std::string& name);
    std::deque<TrendSeries> series_;
};

// A watch value as a number: a decimal or an exponent form, blanks around it allowed.
std::optional<double> trendValue(std::string_view text);

// The local time of timeMs in ISO 8601 with milliseconds and the UTC offset,
// e.g. 2026-03-05T14:07:09.250+01:00.
std::string isoTime(std::int64_t timeMs);

// Comma-separated values: a header "time" and the names, then one row per sample time from fromMs
// to toMs with the time in ISO 8601 and one column per name (empty where that name has no sample).
// Names and texts that hold commas or quotes are quoted. Lines end with CR LF.
void writeTrendCsv(std::ostream& out, const std::vector<const TrendSeries*>& series, std::int64_t fromMs,
                   std::int64_t toMs);
// The header alone, and the row of one time, for writers that stream as the samples come.
std::string trendCsvHeader(const std::vector<std::string>& names);
std::string trendCsvRow(std::int64_t timeMs, const std::vector<std::optional<double>>& values);

}  // namespace z7
