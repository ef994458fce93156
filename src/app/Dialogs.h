#pragma once
// Everything core code asks of the user goes through this seam: the window answers with message
// boxes and file dialogs, z7c with its console and options, tests with a scripted fake.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace z7 {

class Dialogs {
public:
    enum class AbortRetry { Abort, Retry };
    enum class YesNoCancel { Yes, No, Cancel };
    virtual ~Dialogs() = default;
    virtual void error(const std::string& text) = 0;       // error box, OK
    virtual bool confirm(const std::string& text) = 0;     // Yes (true) or No
    // A question whose first button names what it does ("Send anyway") and whose default is No.
    virtual bool confirmAction(const std::string& text, const std::string& actionCaption) {
        (void)actionCaption;
        return confirm(text);
    }
    virtual void warning(const std::string& text) = 0;     // warning box, OK
    virtual AbortRetry abortRetry(const std::string& text) = 0;
    virtual YesNoCancel yesNoCancel(const std::string& text) = 0;  // question with Yes, No and Cancel
    // A question whose buttons are captions (two or three); the index of the one chosen. The first
    // is the default, and closing the box chooses it. Without its own boxes, Yes, No and Cancel
    // stand for the first, second and third.
    virtual int choose(const std::string& text, const std::vector<std::string>& captions) {
        const YesNoCancel answer = yesNoCancel(text);
        const int chosen = answer == YesNoCancel::Yes ? 0 : answer == YesNoCancel::No ? 1 : 2;
        return captions.empty() ? 0 : std::min(chosen, static_cast<int>(captions.size()) - 1);
    }
    virtual void message(const std::string& text) = 0;     // plain message, OK
    virtual void beep() = 0;
    // File dialogs: the chosen path, or nothing when cancelled.
    // The default extension is added to a typed name that has none.
    virtual std::optional<std::string> chooseOpenFile(const std::string& startDirectory, const std::string& filter,
                                                      const std::string& defaultExtension = {}) = 0;
    virtual std::optional<std::string> chooseSaveFile(const std::string& startDirectory, const std::string& fileName,
                                                      const std::string& defaultExtension) = 0;
    // The same with the dialog's own title and a "description|mask|..." filter; the plain choosers
    // answer where a caller does not care for either.
    virtual std::optional<std::string> openFileDialog(const std::string& title, const std::string& startDirectory,
                                                      const std::string& filter, const std::string& defaultExtension) {
        (void)title;
        (void)defaultExtension;
        return chooseOpenFile(startDirectory, filter);
    }
    virtual std::optional<std::string> saveFileDialog(const std::string& title, const std::string& startDirectory,
                                                      const std::string& fileName, const std::string& filter,
                                                      const std::string& defaultExtension) {
        (void)title;
        (void)filter;
        return chooseSaveFile(startDirectory, fileName, defaultExtension);
    }
};

}  // namespace z7
