// z7sim's control requests against the example program, and the socket that carries them.
#include "ExampleImage.h"

#include "app/Text.h"

#include "link/SimControlClient.h"
#include "sim/ControlSocket.h"
#include "sim/SimulatorControl.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <fstream>
#include <thread>

using namespace z7;
using nlohmann::json;

namespace {

class Control : public ::testing::Test {
protected:
    // The program is loaded again after setLibrary, so the second load happens with the example
    // library in place.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(example.build());
        ASSERT_TRUE(simulator.loadProgram(example.lines(), 0));
        simulator.model().setLibrary(&example.library);
        ASSERT_TRUE(simulator.loadProgram(example.lines(), 0));
    }
    // The request goes to the control as JSON text, and its reply text is parsed back.
    json ask(const json& request) { return json::parse(control.handle(request.dump())); }
    // Runs the scans due by the wall clock's time.
    void run() { simulator.runProgram(time.nowUs(wall)); }

    test::ExampleImage example;
    ControllerSimulator simulator;
    SimulatedTime time;
    std::int64_t wall = 0;
    // The clock lambda reads wall, so each test moves time by setting wall by hand. The member is
    // declared after simulator, time and wall, so all three exist before it is built.
    SimulatorControl control{simulator, time, [this] { return wall; }};
};

}  // namespace

TEST_F(Control, RefusesWhatItCannotDoWithAReason) {
    struct Case {
        const char* request;
        const char* error;
    };
    const Case cases[] = {
        {"{\"op\":\"get\"", "not a JSON object"},
        {"[1]", "a request is a JSON object with an \"op\""},
        {"{\"op\":\"fly\"}", "unknown op \"fly\""},
        {"{\"op\":\"get\"}", "\"point\" is missing"},
        {"{\"op\":\"get\",\"point\":\"1.3\"}", "\"point\" must be CAGE.SLOT.CHANNEL"},
        {"{\"op\":\"set\",\"point\":\"1.8.1\",\"value\":1}", "no I/O module of the program serves point 1.8.1"},
        {"{\"op\":\"set\",\"point\":\"1.5.1\",\"value\":1}", "point 1.5.1 is an output; the program writes it"},
        {"{\"op\":\"set\",\"point\":\"1.4.1\",\"value\":\"on\"}", "\"value\" must be a number"},
        {"{\"op\":\"set\",\"point\":\"1.4.1\"}", "\"value\" must be a number"},
        {"{\"op\":\"get\",\"address\":\"XYZ\"}", "\"address\" must be a TypedAddress in hexadecimal"},
        {"{\"op\":\"speed\",\"value\":101}", "the speed must be a whole number from 1 to 100"},
        {"{\"op\":\"speed\",\"value\":2.5}", "the speed must be a whole number from 1 to 100"},
        {"{\"op\":\"step\"}", "step needs the simulator paused"},
        {"{\"op\":\"clock\",\"value\":\"2027-02-30T00:00:00\"}", "the clock must be given as YYYY-MM-DDTHH:MM:SS"},
    };
    // Every refusal has "ok" false and the reason under "error".
    for (const Case& c : cases) {
        const json reply = json::parse(control.handle(c.request));
        EXPECT_EQ(reply["ok"], false) << c.request;
        EXPECT_EQ(reply["error"], c.error) << c.request;
    }
    // None of the refused speed requests, 101 or 2.5, changed the speed from 1.
    EXPECT_EQ(time.speed(), 1);
}

TEST_F(Control, PointsVariablesAndTime) {
    // The card cage as the program uses it.
    const json points = ask({{"op", "points"}})["points"];
    // A point not found gives a null JSON value, so the comparisons below fail visibly.
    auto find = [&](const std::string& point) {
        for (const json& p : points)
            if (p["point"] == point) return p;
        return json();
    };
    EXPECT_EQ(find("1.3.1"), (json{{"point", "1.3.1"}, {"direction", "input"}, {"module", "Analog input 4-20"}, {"analog", true},
                                   {"value", 0.0}, {"held", false}}));
    EXPECT_EQ(find("1.5.3")["module"], "Digital alarm output");
    EXPECT_EQ(find("1.5.3")["direction"], "output");
    EXPECT_EQ(find("1.4.3")["analog"], false);

    // A held input reaches the program; a poke reaches a variable.
    EXPECT_EQ(ask({{"op", "set"}, {"point", "1.3.1"}, {"value", 12}})["held"], true);
    const std::string level = hexUpper(example.address("WETWELL.Val"));
    // Three wall seconds at ×1 run enough scans for the held 12 to reach WETWELL.Val.
    wall = 3'000'000;
    run();
    EXPECT_EQ(ask({{"op", "get"}, {"address", level}})["value"], "10");
    const std::string speed = hexUpper(example.address("PUMPCTL1.SPEED"));
    EXPECT_EQ(ask({{"op", "set"}, {"address", speed}, {"value", "42.5"}})["value"], "42.5");
    // A value that does not fit the variable is refused with the address named.
    EXPECT_EQ(ask({{"op", "set"}, {"address", speed}, {"value", "lots"}})["error"], speed + " cannot hold \"lots\"");
    EXPECT_EQ(ask({{"op", "release"}, {"point", "1.3.1"}})["held"], false);

    // Speed, pause and single steps.
    ASSERT_EQ(ask({{"op", "speed"}, {"value", 10}})["ok"], true);
    const long scans = simulator.model().scans();
    wall += 1'000'000;
    run();
    // One wall second at ×10 is ten simulated seconds, which is 100 scans of 100 ms.
    EXPECT_EQ(simulator.model().scans(), scans + 100);  // ten seconds of 100 ms scans
    ask({{"op", "pause"}});
    wall += 1'000'000;
    run();
    // While paused, wall time runs no scans.
    EXPECT_EQ(simulator.model().scans(), scans + 100);
    ask({{"op", "step"}});
    // A step request makes run do exactly one scan.
    run();
    EXPECT_EQ(simulator.model().scans(), scans + 101);
    const json status = ask({{"op", "status"}});
    EXPECT_EQ(status["paused"], true);
    EXPECT_EQ(status["speed"], 10);
    EXPECT_EQ(status["scans"], scans + 101);
    EXPECT_EQ(status["program"], true);
    EXPECT_EQ(ask({{"op", "clock"}, {"value", "2027-01-01T23:59:00"}})["time"], "2027-01-01T23:59:00");
    ask({{"op", "resume"}});
    // Six wall seconds at ×10 is 60 s, which moves 23:59:00 past midnight.
    wall += 6'000'000;  // a minute at x10
    run();
    EXPECT_EQ(ask({{"op", "status"}})["time"], "2027-01-02T00:00:00");

    // The modules the program uses without a simulated behaviour are listed, each with where it is
    // used.
    const json modules = ask({{"op", "not_simulated"}})["modules"];
    ASSERT_FALSE(modules.empty());
    EXPECT_NE(modules.dump().find("(module 20) at "), std::string::npos);
}

TEST_F(Control, PlantModelsAreCheckedAgainstTheProgram) {
    test::TempDir dir;
    dir.write("bad.toml", "[[input]]\npoint = \"1.3.1\"\nvalue = 4\n\n[[input]]\npoint = \"1.8.2\"\nvalue = 4\n");
    const json refused = ask({{"op", "plant"}, {"file", dir.file("bad.toml")}});
    EXPECT_EQ(refused["ok"], false);
    EXPECT_EQ(refused["errors"], json::array({dir.file("bad.toml") + ":6: the program has no input on point 1.8.2"}));
    // A refused model is not installed.
    EXPECT_EQ(simulator.model().plant(), nullptr);
    const json loaded = ask({{"op", "plant"}, {"file", std::string(Z7_SOURCE_DIR) + "/examples/projects/PUMPSTN.plant.toml"}});
    ASSERT_EQ(loaded["ok"], true) << loaded.dump();
    // Element 4 is the tank, starting at its level of 5.
    EXPECT_EQ(loaded["elements"][4], (json{{"name", "wetwell"}, {"kind", "tank"}, {"value", 5.0}}));
    wall = 10'000'000;
    run();
    EXPECT_NE(ask({{"op", "plant"}})["elements"][4]["value"], 5.0);
    EXPECT_GT(ask({{"op", "get"}, {"point", "1.3.1"}})["value"].get<double>(), 7.9);  // about 5 ft on 4-20 mA
}

TEST(ControlSocket, CarriesRequestsBothWays) {
    test::TempDir dir;
    const std::string path = dir.file("c.sock");
    ControlSocket socket;
    std::string error;
    // The socket must be listening before the client thread connects.
    ASSERT_TRUE(socket.listen(path, error)) << error;
    ControlSocket second;
    // A second listener on a path already in use is refused, as is a path that holds a plain file.
    EXPECT_FALSE(second.listen(path, error));
    EXPECT_EQ(error, "another simulator already listens on " + path);
    dir.write("plain", "x");
    EXPECT_FALSE(second.listen(dir.file("plain"), error));
    EXPECT_EQ(error, dir.file("plain") + " exists and is not a socket");

    std::atomic<bool> done{false};
    std::vector<std::string> replies;
    // The client sets done whether or not it connected, so the serve loop below ends even on
    // failure.
    std::thread client([&] {
        SimControlClient c;
        std::string e, reply;
        if (c.connect(path, e))
            for (const char* line : {"one", "two"})
                if (c.request(line, reply, e)) replies.push_back(reply);
        done = true;
    });
    while (!done) socket.serve([](const std::string& line) { return "<" + line + ">"; });
    client.join();
    EXPECT_EQ(replies, (std::vector<std::string>{"<one>", "<two>"}));

    SimControlClient nobody;
    EXPECT_FALSE(nobody.connect(dir.file("none.sock"), error));
    // Only the start of the error is fixed, since the rest carries the system's reason.
    EXPECT_EQ(error.rfind("cannot reach z7sim at " + dir.file("none.sock"), 0), 0u) << error;
}
