/*
 * Keeps a local copy of z7sim's status, points and plant. Each change is sent through ask and
 * followed by refresh, which reads all three again, so the copy shows what the simulator accepted.
 */
#include "link/SimulatedIo.h"

#include <nlohmann/json.hpp>

namespace z7 {

using nlohmann::json;

bool SimulatedIo::ask(const std::string& request, std::string& reply) {
    // Connects only when needed; a failed connect leaves its message in error_.
    if (!client_.connected() && !client_.connect(path_, error_)) return false;
    std::string line;
    if (!client_.request(request, line, error_, 1000)) return false;
    // Parsed without exceptions: a malformed line becomes a discarded value, which fails the
    // object check.
    const json answer = json::parse(line, nullptr, false);
    if (!answer.is_object()) {
        error_ = "z7sim answered something else than a JSON object";
        return false;
    }
    // A reply lacking ok, or with ok false, is a refusal; the connection stays open.
    if (!answer.value("ok", false)) {
        error_ = answer.contains("error") && answer["error"].is_string() ? answer["error"].get<std::string>() : "refused";
        return false;
    }
    reply = line;
    return true;
}

bool SimulatedIo::refresh() {
    std::string status, points, plant;
    if (!ask(R"({"op":"status"})", status) || !ask(R"({"op":"points"})", points) || !ask(R"({"op":"plant"})", plant)) {
        // A refusal leaves the connection and the last values in place; refresh clears them only
        // when the connection is gone.
        if (!client_.connected()) goOffline();
        return false;
    }
    // These lines already parsed as objects in ask, so parsing them again cannot throw.
    const json s = json::parse(status), p = json::parse(points), q = json::parse(plant);
    time_ = s.value("time", "");
    speed_ = s.value("speed", 1);
    paused_ = s.value("paused", false);
    program_ = s.value("program", false);
    plantFile_ = s["plant"].is_string() ? s["plant"].get<std::string>() : "";
    points_.clear();
    for (const json& point : p.value("points", json::array()))
        points_.push_back({point.value("point", ""), point.value("direction", ""), point.value("module", ""),
                           point.value("analog", false), point.value("held", false), point.value("value", 0.0)});
    plant_.clear();
    for (const json& e : q.value("elements", json::array()))
        plant_.push_back({e.value("name", ""), e.value("kind", ""), e.value("value", 0.0)});
    error_.clear();
    return true;
}

void SimulatedIo::goOffline() {
    client_.close();
    points_.clear();
    plant_.clear();
    time_.clear();
    plantFile_.clear();
    program_ = false;
}

const SimulatedPoint* SimulatedIo::find(const std::string& point) const {
    for (const SimulatedPoint& p : points_)
        if (p.point == point) return &p;
    return nullptr;
}

bool SimulatedIo::toggle(const std::string& point) {
    const SimulatedPoint* p = find(point);
    // Decided from the points of the last refresh; an unknown point is refused the same way.
    if (!p || p->direction != "input" || p->analog) {
        error_ = "only a digital input can be switched: " + point;
        return false;
    }
    // Example: a value of 1 sends 0, and a value of 0 sends 1.
    return setInput(point, p->value != 0 ? 0 : 1);
}

bool SimulatedIo::setInput(const std::string& point, double value) {
    std::string reply;
    if (!ask(json{{"op", "set"}, {"point", point}, {"value", value}}.dump(), reply)) return false;
    // After an accepted set, false means the re-read failed.
    return refresh();
}

bool SimulatedIo::release(const std::string& point) {
    std::string reply;
    if (!ask(json{{"op", "release"}, {"point", point}}.dump(), reply)) return false;
    return refresh();
}

bool SimulatedIo::setSpeed(int speed) {
    std::string reply;
    if (!ask(json{{"op", "speed"}, {"value", speed}}.dump(), reply)) return false;
    return refresh();
}

bool SimulatedIo::setPaused(bool paused) {
    std::string reply;
    if (!ask(json{{"op", paused ? "pause" : "resume"}}.dump(), reply)) return false;
    return refresh();
}

bool SimulatedIo::step() {
    std::string reply;
    if (!ask(R"({"op":"step"})", reply)) return false;
    return refresh();
}

}  // namespace z7
