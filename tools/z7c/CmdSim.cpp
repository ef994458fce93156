// z7c sim: one request to a running z7sim through its control socket, the reply printed as the
// JSON line it came in. A script can drive a plant run this way and assert on what it reads.
#include "Commands.h"

#include "link/SimControlClient.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <iostream>
#include <memory>

namespace z7c {

namespace {

using nlohmann::json;

struct SimCommand {
    std::vector<std::string> words;
    std::string control = z7::defaultSimControlPath();
    int timeoutMs = 2000;
};

// A card point (cage.slot.channel: it has dots) or a TypedAddress of a variable; z7sim checks
// either.
void target(json& request, const std::string& word) {
    request[word.find('.') != std::string::npos ? "point" : "address"] = word;
}

// A number where it reads as one, the text otherwise (a string variable's new value).
json value(const std::string& word) {
    char* end = nullptr;
    const double number = std::strtod(word.c_str(), &end);
    if (!word.empty() && end == word.c_str() + word.size()) return number;
    return word;
}

// The request the words name; nothing (with a message) for words that name none.
std::optional<std::string> requestOf(const std::vector<std::string>& w) {
    if (w.empty()) return std::nullopt;
    if (w[0].front() == '{' && w.size() == 1) return w[0];
    std::string op = w[0];
    json request = {{"op", op == "not-simulated" ? "not_simulated" : op}};
    const std::size_t n = w.size();
    if ((op == "status" || op == "points" || op == "pause" || op == "resume" || op == "step" || op == "not-simulated") && n == 1)
        return request.dump();
    if ((op == "get" || op == "release") && n == 2) {
        target(request, w[1]);
        return request.dump();
    }
    if (op == "set" && n == 3) {
        target(request, w[1]);
        request["value"] = value(w[2]);
        return request.dump();
    }
    if ((op == "speed" || op == "clock") && n == 2) {
        request["value"] = op == "speed" ? value(w[1]) : json(w[1]);
        return request.dump();
    }
    if (op == "plant" && n <= 2) {
        if (n == 2) request["file"] = w[1];
        return request.dump();
    }
    return std::nullopt;
}

int runSim(const SimCommand& o) {
    const auto request = requestOf(o.words);
    if (!request) {
        std::cerr << "z7c: sim: not a request: see z7c sim --help\n";
        return UsageError;
    }
    z7::SimControlClient client;
    std::string reply, error;
    if (!client.connect(o.control, error) || !client.request(*request, reply, error, o.timeoutMs)) {
        std::cerr << "z7c: sim: " << error << '\n';
        return Failed;
    }
    std::cout << reply << '\n';
    const json answer = json::parse(reply, nullptr, false);
    if (answer.is_object() && answer.value("ok", false)) return Done;
    if (answer.is_object() && answer.contains("error") && answer["error"].is_string())
        std::cerr << "z7c: sim: " << answer["error"].get<std::string>() << '\n';
    return Failed;
}

}  // namespace

void addSim(CLI::App& app, Action& action) {
    auto o = std::make_shared<SimCommand>();
    CLI::App* command = app.add_subcommand("sim", "One request to a running z7sim through its control socket; prints the JSON reply");
    command->add_option("REQUEST", o->words,
                        "status | points | get POINT|ADDRESS | set POINT|ADDRESS VALUE | release POINT | pause | resume | step |\n"
                        "speed 1-100 | clock YYYY-MM-DDTHH:MM:SS | not-simulated | plant [MODEL] | a JSON request line.\n"
                        "POINT is CAGE.SLOT.CHANNEL of a card point; ADDRESS a variable's TypedAddress in hexadecimal")
        ->required();
    command->add_option("--control", o->control, "z7sim's control socket (default " + o->control + ")")->option_text("PATH");
    command->add_option("--timeout", o->timeoutMs, "how long to wait for the reply (default 2000)")
        ->option_text("MS")
        ->check(CLI::Range(1, 600'000));
    command->footer("Exit status: 0 the request was done, 1 z7sim refused it (the reason on stderr) or cannot be reached, 2 no request.");
    command->callback([o, &action] { action = [o] { return runSim(*o); }; });
}

}  // namespace z7c
