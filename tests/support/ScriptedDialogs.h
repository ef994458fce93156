/*
 * Stands in for the Dialogs interface in tests. Each call that shows text appends a prefixed copy
 * to shown. Each question pops its answer from its own queue, and the four file-choosing calls log
 * their arguments and share the one fileAnswers queue. A test fills the queues before the code
 * under test asks, then reads shown, the file-dialog logs and beeps. An empty queue gives true for
 * confirm, Retry for abortRetry, Yes for yesNoCancel and no file for the file calls.
 */
#pragma once
// A Dialogs fake: records every text shown and answers from queues (Yes and Retry when empty).
#include "app/Dialogs.h"

#include <deque>
#include <string>
#include <vector>

namespace z7::test {

class ScriptedDialogs : public Dialogs {
public:
    std::vector<std::string> shown;  // "error: ...", "confirm: ...", ...
    // Answers are taken front first, one per call: with {false, true}, the first confirm returns
    // false, the second true, and any later one true again.
    std::deque<bool> confirmAnswers;
    std::deque<AbortRetry> abortRetryAnswers;
    std::deque<YesNoCancel> yesNoCancelAnswers;
    // One queue serves chooseOpenFile, chooseSaveFile, openFileDialog and saveFileDialog, so a
    // test queues paths in the order those calls happen, whatever their kind.
    std::deque<std::optional<std::string>> fileAnswers;
    int beeps = 0;

    void error(const std::string& text) override { shown.push_back("error: " + text); }
    bool confirm(const std::string& text) override {
        shown.push_back("confirm: " + text);
        if (confirmAnswers.empty()) return true;
        const bool answer = confirmAnswers.front();
        confirmAnswers.pop_front();
        return answer;
    }
    void warning(const std::string& text) override { shown.push_back("warning: " + text); }
    AbortRetry abortRetry(const std::string& text) override {
        shown.push_back("abortRetry: " + text);
        if (abortRetryAnswers.empty()) return AbortRetry::Retry;
        const AbortRetry answer = abortRetryAnswers.front();
        abortRetryAnswers.pop_front();
        return answer;
    }
    YesNoCancel yesNoCancel(const std::string& text) override {
        shown.push_back("yesNoCancel: " + text);
        if (yesNoCancelAnswers.empty()) return YesNoCancel::Yes;
        const YesNoCancel answer = yesNoCancelAnswers.front();
        yesNoCancelAnswers.pop_front();
        return answer;
    }
    void message(const std::string& text) override { shown.push_back("message: " + text); }
    // Beeps are only counted; nothing is added to shown for them.
    void beep() override { ++beeps; }
    // "open: DIRECTORY|FILTER|EXTENSION" and "save: DIRECTORY|NAME|EXTENSION", one per dialog shown.
    std::vector<std::string> fileDialogs;
    std::optional<std::string> chooseOpenFile(const std::string& directory, const std::string& filter,
                                              const std::string& extension = {}) override {
        fileDialogs.push_back("open: " + directory + "|" + filter + "|" + extension);
        return nextFile();
    }
    std::optional<std::string> chooseSaveFile(const std::string& directory, const std::string& name,
                                              const std::string& extension) override {
        fileDialogs.push_back("save: " + directory + "|" + name + "|" + extension);
        return nextFile();
    }
    // The titles of the titled file dialogs, in order; they answer from fileAnswers too.
    std::vector<std::string> fileDialogTitles;
    // Their filters and default extensions: "FILTER|EXTENSION".
    std::vector<std::string> fileDialogFilters;
    // The unnamed parameter is not logged; title and "filter|extension" are pushed together, so
    // fileDialogTitles and fileDialogFilters stay index for index in step.
    std::optional<std::string> openFileDialog(const std::string& title, const std::string&, const std::string& filter,
                                              const std::string& extension) override {
        fileDialogTitles.push_back(title);
        fileDialogFilters.push_back(filter + "|" + extension);
        return nextFile();
    }
    // Both unnamed parameters are ignored here, like the unnamed one in openFileDialog.
    std::optional<std::string> saveFileDialog(const std::string& title, const std::string&, const std::string&,
                                              const std::string& filter, const std::string& extension) override {
        fileDialogTitles.push_back(title);
        fileDialogFilters.push_back(filter + "|" + extension);
        return nextFile();
    }

private:
    // A queued std::nullopt is returned as it stands, the same as an empty queue, so a test can
    // script a dialog that yields no file between two that yield paths.
    std::optional<std::string> nextFile() {
        if (fileAnswers.empty()) return std::nullopt;
        auto answer = fileAnswers.front();
        fileAnswers.pop_front();
        return answer;
    }
};

}  // namespace z7::test
