#pragma once
// The one way the session tells its views what changed. A view subscribes once and redraws what
// the event touches; core code announces after the change is complete.
#include <functional>
#include <utility>
#include <vector>

namespace z7 {

enum class SessionEvent {
    NamesChanged,     // instances, outputs or other names were added, renamed or removed
    MarksChanged,     // "need to save" / "need to compile", or the project was saved
    ProjectReplaced,  // New or Open put another project in place
    CompileFinished,  // a compile ended; the last compile's tables are the new ones
    LinkState,        // the link, the loader or the watch changed what they show
    HistoryChanged,   // an edit step was recorded, or undo or redo moved through the history
    ProjectRestored,  // undo or redo put other contents in place: every editor shows the project again
};

class SessionEvents {
public:
    using Listener = std::function<void(SessionEvent)>;

    // A number for unsubscribe.
    int subscribe(Listener listener) {
        listeners_.emplace_back(++lastId_, std::move(listener));
        return lastId_;
    }
    void unsubscribe(int id) {
        std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
    }
    // Listeners may subscribe or unsubscribe while being told; those added now hear the next event.
    void announce(SessionEvent event) const {
        const auto listeners = listeners_;
        for (const auto& [id, listener] : listeners)
            if (listener) listener(event);
    }

private:
    std::vector<std::pair<int, Listener>> listeners_;
    int lastId_ = 0;
};

}  // namespace z7
