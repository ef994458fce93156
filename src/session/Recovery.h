#pragma once
// Recovery copies of the open project, so that a crash or a power cut loses at most the last
// interval of work. While the project is modified, a copy goes to the user's state folder (never
// beside the project) at most every IntervalSeconds: the snapshot is taken on the window thread and
// written, atomically, by a worker thread of its own. A save or a clean exit removes the copy.
//
// A copy's first line is the path of its project (empty for an untitled one), the rest the lines the
// project file would hold; its file name shows the project's name.
//
// Two windows may run at once, even on the same project: each holds a lock on the copies it
// writes (an flock on COPY.lock), so that neither overwrites the other's copy (the second one
// writes NAME~2 and on) and a window starting meanwhile does not offer a live copy as a crash's.
#include "app/Project.h"
#include "app/ProjectFile.h"

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace z7 {

class DefinitionLayout;
class Session;

struct RecoverySnapshot {
    std::string path;                // the copy to write
    std::vector<std::string> lines;  // the project's path, then the project file lines
};

struct RecoveryCopy {
    std::string copyPath;
    std::string projectPath;  // empty for an untitled project
};

// The copy's file name: the project's name without its folder ("untitled" without one) and a hash
// of its full path, so that two projects of the same name keep apart.
std::string recoveryCopyName(const std::string& projectPath);
// Taken on the window thread; directory ends with its separator.
RecoverySnapshot takeRecoverySnapshot(const Project& project, const DefinitionLayout& library,
                                      const std::string& directory);

class Recovery {
public:
    static constexpr std::int64_t IntervalSeconds = 30;

    // directory: where the copies live, e.g. userStateDirectory() + "recovery/"; made when needed.
    explicit Recovery(std::string directory);
    ~Recovery();  // waits for the write in progress; the copies stay
    Recovery(const Recovery&) = delete;
    Recovery& operator=(const Recovery&) = delete;

    const std::string& directory() const { return directory_; }

    // Window thread, from a timer of any period. While the project is modified and changed since
    // the last copy, and the last copy is IntervalSeconds old, a snapshot goes to the worker; true
    // then. An unmodified project (just saved, or new) removes this session's copies.
    bool tick(const Project& project, const DefinitionLayout& library, std::int64_t nowSeconds);
    // A save or a clean exit: removes the copies this object wrote, after the write in progress;
    // a snapshot still waiting is dropped.
    void discard();
    // Blocks until the worker has nothing to do (tests and shutdown).
    void waitIdle();
    // The last failed write's message, empty after a good one.
    std::string lastError() const;

    // Start-up: the copies newer than their project (or whose project is gone, or untitled).
    // Copies older than their project were overtaken by a save and are removed.
    std::vector<RecoveryCopy> pendingCopies() const;
    // Puts the copy's project in the session's place, modified; the copy stays until the next save.
    // The session's project must be unmodified (start-up).
    ProjectFileResult restore(const RecoveryCopy& copy, Session& session);
    static void remove(const RecoveryCopy& copy);

private:
    void work();
    // The copy path this object writes for a project's copy name: that one, or NAME~2 and on when
    // another window holds it. Empty when the folder cannot be made.
    std::string ownedPath(const std::string& wanted);
    bool takeLock(const std::string& copyPath);
    void releaseLocks();

    std::string directory_;
    std::optional<std::int64_t> lastPost_;
    std::vector<std::string> lastLines_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::optional<RecoverySnapshot> waiting_;
    bool writing_ = false;
    bool stopping_ = false;
    std::set<std::string> written_;  // the copies this object made
    std::map<std::string, int> locks_;  // copy path -> the open lock file of a copy this object owns
    std::string lastError_;
    std::thread worker_;
};

}  // namespace z7
