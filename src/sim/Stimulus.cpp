/*
 * Reads a text stimulus into per-channel time series and, at a given simulated time, writes each
 * channel's value to the simulated cards. parse builds every channel in full before replacing the
 * old ones, and any bad line rejects the whole text. apply takes the last point at or before the
 * given time, or interpolates toward a following point marked ramp.
 */
#include "sim/Stimulus.h"

#include "app/Text.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace z7 {

namespace {

bool number(const std::string& text, double& value) {
    std::istringstream in(text);
    in >> value;
    // The whole text must be the number; for example, "1e3" passes, while "12abc" fails because
    // the stream has not reached its end.
    return in && in.eof() && std::isfinite(value);
}

}  // namespace

bool Stimulus::parse(const std::string& text, std::vector<std::string>& errors) {
    std::vector<Channel> channels;
    const std::size_t before = errors.size();
    int n = 0;
    for (const std::string& raw : splitLines(text)) {
        ++n;
        std::istringstream in(raw);
        std::vector<std::string> words;
        for (std::string w; in >> w;) words.push_back(w);
        // Words are never empty, so words[0][0] can be read. Only a first word starting with "#"
        // marks a comment.
        if (words.empty() || words[0][0] == '#') continue;
        double seconds = 0, value = 0;
        const auto point = words.size() >= 3 ? parseCardPoint(words[1]) : std::nullopt;
        // Four words are valid only when the fourth is "ramp".
        const bool ramp = words.size() == 4 && words[3] == "ramp";
        if (words.size() < 3 || words.size() > 4 || (words.size() == 4 && !ramp) || !number(words[0], seconds) || seconds < 0 ||
            !point || !number(words[2], value)) {
            errors.push_back("stimulus line " + std::to_string(n) + ": expected SECONDS CAGE.SLOT.CHANNEL VALUE [ramp]");
            continue;
        }
        // Channels are kept in the order they first appear and are found by a linear search.
        auto at = std::find_if(channels.begin(), channels.end(), [&](const Channel& c) { return c.point == *point; });
        if (at == channels.end()) at = channels.insert(channels.end(), Channel{*point, {}});
        // Equal times are allowed; only a time earlier than the channel's last point is rejected.
        if (!at->points.empty() && seconds < at->points.back().seconds) {
            errors.push_back("stimulus line " + std::to_string(n) + ": time goes back for " + words[1]);
            continue;
        }
        at->points.push_back({seconds, value, ramp});
    }
    // Any error keeps the previous channels and discards everything read from this text.
    if (errors.size() != before) return false;
    channels_ = std::move(channels);
    return true;
}

void Stimulus::apply(SimulatedCards& cards, double seconds) const {
    for (const Channel& c : channels_) {
        const auto& p = c.points;
        // The first point after now, if it ramps, draws the line from the point before it.
        const auto next = std::find_if(p.begin(), p.end(), [&](const Point& q) { return q.seconds > seconds; });
        // Before a channel's first point, its input is left as it is.
        if (next == p.begin()) continue;  // nothing given yet for this channel
        const Point& last = *(next - 1);
        double value = last.value;
        if (next != p.end() && next->ramp) {
            const double span = next->seconds - last.seconds;
            // The span is always positive, because last.seconds <= seconds < next->seconds.
            // Example: last (0 s, 0) and next (10 s, 100, ramp) give 25 at 2.5 s.
            value = last.value + (next->value - last.value) * (seconds - last.seconds) / span;
        }
        // setInput leaves points held by hand unchanged.
        cards.setInput(c.point, value);
    }
}

}  // namespace z7
