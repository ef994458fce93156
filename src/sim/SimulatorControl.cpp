/*
 * Serves the control socket's JSON requests against the simulator's model and the SimulatedTime
 * clock. handle parses one line, dispatches on "op" and always returns one JSON text. Errors are
 * never thrown to the caller; they come back as {"ok": false, "error": ...}. Card point requests
 * go through servingModule, so only points that some I/O module of the program serves can be read
 * or held. Address requests use the model's poke and watch text, and plant requests go through
 * loadPlant, which replaces the plant only when everything checks out.
 */
#include "sim/SimulatorControl.h"

#include "sim/Calendar.h"
#include "app/Text.h"
#include "sim/PlantFile.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace z7 {

namespace {

using nlohmann::json;

// Every failure reply has this shape, with ok false and the reason as text.
json failure(const std::string& why) { return {{"ok", false}, {"error", why}}; }

// Texts of the unit are single bytes; what is not UTF-8 goes out replaced, never as a failure.
std::string replyText(const json& reply) { return reply.dump(-1, ' ', false, json::error_handler_t::replace); }

// Accepts 1 to 8 hex digits, so the value fits in 32 bits and stoul cannot fail. Example: "1a2B"
// gives 0x1A2B, while "0x10" and "" are rejected.
std::optional<TypedAddress> typedAddress(const std::string& text) {
    if (text.empty() || text.size() > 8 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return std::nullopt;
    return static_cast<TypedAddress>(std::stoul(text, nullptr, 16));
}

// The I/O module that serves a point: its number, or 0.
int servingModule(const ControllerModel& model, const CardPoint& point) {
    // Only I/O modules with at least three items count. Item 2 holds the cage, item 1 the slot and
    // item 0 the channel, each read from memory, and the first module that matches wins.
    for (const ModuleRecord& m : model.modules()) {
        if (!m.behaviour || !m.behaviour->io || m.items.size() < 3) continue;
        const CardPoint p{static_cast<int>(model.memory().number(m.items[2])), static_cast<int>(model.memory().number(m.items[1])),
                          static_cast<int>(model.memory().number(m.items[0]))};
        if (p == point) return m.number;
    }
    return 0;
}

// Sets the "analog" flag of the points listing for these module numbers only.
bool analogModule(int number) { return number == 1 || number == 3 || number == 55; }

}  // namespace

bool SimulatorControl::loadPlant(const std::string& path, std::vector<std::string>& errors) {
    auto plant = std::make_shared<Plant>();
    // The plant is read into a fresh object, so a bad file leaves the model's plant untouched.
    if (!readPlantFile(path, *plant, errors)) return false;
    ControllerModel& model = simulator_.model();
    // The plant's points are checked against the program only while a program runs; otherwise the
    // plant is accepted unchecked.
    if (model.running()) {
        std::set<CardPoint> inputs, outputs;
        model.ioPoints(inputs, outputs);
        const auto unknown = plant->unknownPoints(inputs, outputs);
        if (!unknown.empty()) {
            errors.insert(errors.end(), unknown.begin(), unknown.end());
            return false;
        }
    }
    // The plant is put in place only at the end, after every check has passed.
    model.setPlant(std::move(plant));
    return true;
}

std::string SimulatorControl::handle(const std::string& line) {
    json request;
    try {
        request = json::parse(line);
    } catch (const json::parse_error&) {
        return replyText(failure("not a JSON object"));
    }
    // Example: "[1]" or {"op": 3} gets this reply.
    if (!request.is_object() || !request.contains("op") || !request["op"].is_string())
        return replyText(failure("a request is a JSON object with an \"op\""));
    const std::string op = request["op"];
    ControllerModel& model = simulator_.model();
    // The wall time is read once, so pause, resume and speed all rebase on the same instant.
    const std::int64_t wall = wallUs_();

    // Returns the reason as text on failure. On success it fills in both the point and the module
    // that serves it.
    auto pointOf = [&](CardPoint& point, int& module) -> std::optional<std::string> {
        if (!request.contains("point") || !request["point"].is_string()) return "\"point\" is missing";
        const auto p = parseCardPoint(request["point"].get<std::string>());
        if (!p) return "\"point\" must be CAGE.SLOT.CHANNEL";
        point = *p;
        module = servingModule(model, point);
        if (module == 0) return "no I/O module of the program serves point " + cardPointText(point);
        return std::nullopt;
    };
    // A boolean counts as 1 or 0. Strings, a missing value and non-finite numbers all fail.
    auto number = [&](double& value) -> bool {
        if (!request.contains("value")) return false;
        const json& v = request["value"];
        if (v.is_number()) value = v.get<double>();
        else if (v.is_boolean()) value = v.get<bool>() ? 1 : 0;
        else return false;
        return std::isfinite(value);
    };

    json reply = {{"ok", true}};
    if (op == "status") {
        const std::shared_ptr<Plant>& plant = model.plant();
        reply["time"] = calendarText(model.calendar());
        reply["seconds"] = model.seconds();
        reply["speed"] = time_.speed();
        reply["paused"] = time_.paused();
        reply["scans"] = model.scans();
        reply["program"] = model.running();
        // The plant's file, or null when no plant is loaded.
        reply["plant"] = plant ? json(plant->file) : json(nullptr);
    } else if (op == "points") {
        std::set<CardPoint> inputs, outputs;
        model.ioPoints(inputs, outputs);
        json points = json::array();
        // Inputs are listed first, then outputs, each in CardPoint order: cage, then slot, then
        // channel.
        for (const auto* set : {&inputs, &outputs})
            for (const CardPoint& p : *set) {
                const int module = servingModule(model, p);
                const bool output = set == &outputs;
                const ModuleBehaviour* b = findBehaviour(module);
                // A module without a behaviour gets an empty name. "held" can only be true for
                // inputs.
                points.push_back({{"point", cardPointText(p)},
                                  {"direction", output ? "output" : "input"},
                                  {"module", b ? b->name : ""},
                                  {"analog", analogModule(module)},
                                  {"value", output ? model.cards().output(p) : model.cards().input(p)},
                                  {"held", !output && model.cards().held(p)}});
            }
        reply["points"] = points;
    } else if (op == "get" || op == "set" || op == "release") {
        // "release" with an address takes the point branch, so release always needs a point.
        if (request.contains("address") && op != "release") {
            const auto address = request["address"].is_string() ? typedAddress(request["address"]) : std::nullopt;
            if (!address) return replyText(failure("\"address\" must be a TypedAddress in hexadecimal"));
            if (op == "set") {
                if (!request.contains("value")) return replyText(failure("\"value\" is missing"));
                const json& v = request["value"];
                // A non-string value is poked as its JSON text; for example, 12 becomes "12" and
                // true becomes "true".
                const std::string text = v.is_string() ? v.get<std::string>() : v.dump();
                if (!model.poke(*address, text)) return replyText(failure(hexUpper(*address) + " cannot hold \"" + text + "\""));
            }
            // After a set, the reply carries the watch text read back from the model.
            reply["value"] = model.watchText(*address);
        } else {
            CardPoint point;
            int module = 0;
            if (const auto error = pointOf(point, module)) return replyText(failure(*error));
            const bool output = isOutputModule(module);
            // Outputs can only be read. Set and release are refused, because the program writes
            // them.
            if (op != "get" && output)
                return replyText(failure("point " + cardPointText(point) + " is an output; the program writes it"));
            if (op == "set") {
                double value = 0;
                if (!number(value)) return replyText(failure("\"value\" must be a number"));
                // Holding the input means the stimulus and the plant no longer drive it until it
                // is released.
                model.cards().holdInput(point, value);
            }
            if (op == "release") model.cards().releaseInput(point);
            // Reports the value and the held state as they are after this request.
            reply["value"] = output ? model.cards().output(point) : model.cards().input(point);
            reply["held"] = model.cards().held(point);
        }
    } else if (op == "pause") {
        time_.pause(wall);
    } else if (op == "resume") {
        time_.resume(wall);
    } else if (op == "step") {
        if (!time_.paused()) return replyText(failure("step needs the simulator paused"));
        // Advances one scan period, converted to µs; for example, 100 ms becomes 100,000 µs.
        time_.advance(model.periodMs() * std::int64_t{1000});
    } else if (op == "speed") {
        double value = 0;
        // Example: 2.5 fails the whole-number test, and 0 or 101 fail setSpeed. Either way the
        // speed stays as it was.
        if (!number(value) || value != std::floor(value) || !time_.setSpeed(static_cast<int>(value), wall))
            return replyText(failure("the speed must be a whole number from 1 to 100"));
    } else if (op == "clock") {
        const auto seconds = request.contains("value") && request["value"].is_string()
                                 ? parseCalendar(request["value"].get<std::string>())
                                 : std::nullopt;
        if (!seconds) return replyText(failure("the clock must be given as YYYY-MM-DDTHH:MM:SS"));
        model.setCalendar(*seconds);
        // Replies with the calendar read back from the model after it was set.
        reply["time"] = calendarText(model.calendar());
    } else if (op == "not_simulated") {
        reply["modules"] = model.notSimulatedModules();
    } else if (op == "plant") {
        if (request.contains("file")) {
            if (!request["file"].is_string()) return replyText(failure("\"file\" must be a path"));
            std::vector<std::string> errors;
            if (!loadPlant(request["file"].get<std::string>(), errors)) {
                // The first message becomes "error", and the full list goes in "errors".
                reply = failure(errors.front());
                reply["errors"] = errors;
                return replyText(reply);
            }
        }
        // Without "file", or after a successful load, this reports the plant that is in place now.
        const std::shared_ptr<Plant>& plant = model.plant();
        reply["file"] = plant ? json(plant->file) : json(nullptr);
        json elements = json::array();
        if (plant)
            for (const PlantElement& e : plant->elements)
                elements.push_back({{"name", e.name}, {"kind", plantKindName(e.kind)}, {"value", e.value}});
        reply["elements"] = elements;
    } else {
        return replyText(failure("unknown op \"" + op + "\""));
    }
    return replyText(reply);
}

}  // namespace z7
