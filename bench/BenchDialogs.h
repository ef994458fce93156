#pragma once
// The dialog seam for the benchmarks: nothing is shown; problems are counted, or thrown when a
// benchmark must stop at the first one; questions are answered Yes, the three-way one as told.
#include "app/Dialogs.h"

#include <stdexcept>
#include <string>

namespace z7::bench {

class BenchDialogs : public Dialogs {
public:
    explicit BenchDialogs(YesNoCancel threeWayAnswer = YesNoCancel::Yes) : threeWayAnswer(threeWayAnswer) {}

    int problems = 0;
    bool throwOnError = false;
    YesNoCancel threeWayAnswer;

    void error(const std::string& text) override {
        ++problems;
        if (throwOnError) throw std::runtime_error(text);
    }
    bool confirm(const std::string&) override { return true; }
    void warning(const std::string&) override { ++problems; }
    AbortRetry abortRetry(const std::string&) override {
        ++problems;
        return AbortRetry::Abort;
    }
    YesNoCancel yesNoCancel(const std::string&) override { return threeWayAnswer; }
    void message(const std::string&) override {}
    void beep() override {}
    std::optional<std::string> chooseOpenFile(const std::string&, const std::string&, const std::string& = {}) override {
        return {};
    }
    std::optional<std::string> chooseSaveFile(const std::string&, const std::string&, const std::string&) override {
        return {};
    }
};

}  // namespace z7::bench
