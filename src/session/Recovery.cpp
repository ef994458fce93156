/*
 * Writes crash-recovery copies of the project on a worker thread, and at start-up finds, restores
 * or removes them. tick runs on the window thread: it builds the project file lines, claims a copy
 * path it holds the lock of, and hands the snapshot to work() through waiting_ under mutex_. The
 * worker writes outside the lock and adds the path to written_. discard, waitIdle and the
 * destructor meet the worker through writing_, stopping_ and the wake_ and idle_ condition
 * variables. One flock file per copy tells this window's copies, another running window's copies
 * and a crash's leftovers apart.
 */
#include "session/Recovery.h"

#include "app/Files.h"
#include "app/Text.h"
#include "app/UserFolders.h"
#include "session/Session.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace z7 {

namespace fs = std::filesystem;

namespace {

constexpr const char* CopyExtension = ".z7recovery";

// FNV-1a: the same name in every build, unlike std::hash.
std::uint64_t pathHash(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (const unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
    return hash;
}

std::string lockPathOf(const std::string& copyPath) { return copyPath + ".lock"; }

// True when another process (or another Recovery) holds the copy's lock.
bool heldElsewhere(const std::string& copyPath) {
    // With no lock file, no one holds the copy.
    const int fd = ::open(lockPathOf(copyPath).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // LOCK_NB fails at once when another descriptor holds the lock. When it succeeds, the close
    // below releases it.
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);  // closing lets the lock go again when it was free
    return held;
}

bool newerThan(const fs::path& copy, const fs::path& project) {
    std::error_code error;
    const auto projectTime = fs::last_write_time(project, error);
    // A missing project counts as older, so its copy is offered.
    if (error) return true;  // the project is gone: the copy is all there is
    const auto copyTime = fs::last_write_time(copy, error);
    // When the copy's own time cannot be read, the copy does not count as newer.
    return !error && copyTime > projectTime;
}

}  // namespace

std::string recoveryCopyName(const std::string& projectPath) {
    // Untitled projects all share this name. A second window gets "untitled~2" through ownedPath.
    if (projectPath.empty()) return std::string("untitled") + CopyExtension;
    std::string name = fileNameOf(projectPath);
    // After this the extension holds the only dot: "plant.prj" becomes "plant_prj-" plus 16 hex
    // digits and the extension.
    for (char& c : name)
        if (c == '.' || c == ' ') c = '_';
    // 16 hex digits plus the terminating NUL.
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(pathHash(projectPath)));
    return name + "-" + hash + CopyExtension;
}

RecoverySnapshot takeRecoverySnapshot(const Project& project, const DefinitionLayout& library,
                                      const std::string& directory) {
    RecoverySnapshot snapshot;
    snapshot.path = pathIn(directory, recoveryCopyName(project.fileName));
    snapshot.lines.reserve(static_cast<std::size_t>(project.instanceCount()) + 400);
    // restore drops this first line and pendingCopies reads it.
    snapshot.lines.push_back(project.fileName);
    // The header keeps the date of the last real save: a restored project shows the same.
    std::vector<std::string> lines = buildProjectFileLines(project, library, project.dateOfLastSave);
    std::move(lines.begin(), lines.end(), std::back_inserter(snapshot.lines));
    return snapshot;
}

// worker_ is the last member, so the thread starts only after every member it touches is
// constructed.
Recovery::Recovery(std::string directory) : directory_(std::move(directory)), worker_([this] { work(); }) {}

Recovery::~Recovery() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex so that the worker's wait predicate sees it.
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
    // Only the lock files go. The copies stay for the next start-up.
    releaseLocks();
}

bool Recovery::takeLock(const std::string& copyPath) {
    // Already held: each tick on the same copy reuses its lock.
    if (locks_.count(copyPath)) return true;
    const int fd = ::open(lockPathOf(copyPath).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // Another process, or another Recovery object, holds this copy.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    locks_[copyPath] = fd;
    return true;
}

void Recovery::releaseLocks() {
    for (const auto& [path, fd] : locks_) {
        std::error_code ignored;
        fs::remove(lockPathOf(path), ignored);
        ::close(fd);
    }
    locks_.clear();
}

std::string Recovery::ownedPath(const std::string& wanted) {
    std::string error;
    if (!makeDirectories(directory_, error)) return {};
    // Assumes wanted ends with the extension, as recoveryCopyName gives: "a-H.z7recovery" leads to
    // "a-H~2.z7recovery", "a-H~3.z7recovery" and on, up to ~99.
    const std::string stem = wanted.substr(0, wanted.size() - std::string(CopyExtension).size());
    for (int n = 1; n < 100; ++n) {
        const std::string path = n == 1 ? wanted : stem + "~" + std::to_string(n) + CopyExtension;
        if (takeLock(path)) return path;
    }
    return {};
}

void Recovery::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || waiting_; });
        // A snapshot still waiting when the program closes is not written: the closing decides.
        if (stopping_) return;
        // The mutex is released while writing, so tick can post a newer snapshot meanwhile.
        RecoverySnapshot snapshot = std::move(*waiting_);
        waiting_.reset();
        writing_ = true;
        lock.unlock();
        std::string error;
        bool ok = makeDirectories(directory_, error);
        if (ok) ok = writeLinesAtomic(snapshot.path, snapshot.lines, error);
        lock.lock();
        writing_ = false;
        if (ok) written_.insert(snapshot.path);
        lastError_ = ok ? std::string() : error;
        // idle_ is notified only when nothing waits, matching waitIdle's predicate. discard also
        // wakes here once writing_ is false.
        if (!waiting_) idle_.notify_all();
    }
}

bool Recovery::tick(const Project& project, const DefinitionLayout& library, std::int64_t nowSeconds) {
    if (!project.needToSave) {
        // lastPost_ is set only when this object has posted since its last discard.
        if (lastPost_) discard();
        return false;
    }
    // With a post at 100 seconds, ticks at 100 to 129 return here and one at 130 goes on.
    if (lastPost_ && nowSeconds - *lastPost_ < IntervalSeconds) return false;
    RecoverySnapshot snapshot = takeRecoverySnapshot(project, library, directory_);
    // Unchanged lines leave lastPost_ as is, so the next changed tick posts at once.
    if (snapshot.lines == lastLines_) return false;
    // Another window on the same project keeps its copy; this one writes its own beside it.
    snapshot.path = ownedPath(snapshot.path);
    if (snapshot.path.empty()) {
        std::lock_guard lock(mutex_);
        lastError_ = "The recovery folder " + directory_ + " cannot be written.";
        return false;
    }
    lastLines_ = snapshot.lines;
    lastPost_ = nowSeconds;
    {
        std::lock_guard lock(mutex_);
        // Replaces any snapshot the worker has not taken yet: only the newest is written.
        waiting_ = std::move(snapshot);
    }
    wake_.notify_all();
    return true;
}

void Recovery::discard() {
    std::unique_lock lock(mutex_);
    // The waiting snapshot is dropped first so the worker cannot start it. Then discard waits out
    // a write in progress, so its path is in written_ before the removal.
    waiting_.reset();
    idle_.wait(lock, [this] { return !writing_; });
    for (const std::string& path : written_) {
        std::error_code ignored;
        fs::remove(path, ignored);
    }
    written_.clear();
    lastPost_.reset();
    lastLines_.clear();
    releaseLocks();
}

void Recovery::waitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !writing_ && !waiting_; });
}

std::string Recovery::lastError() const {
    std::lock_guard lock(mutex_);
    return lastError_;
}

std::vector<RecoveryCopy> Recovery::pendingCopies() const {
    std::vector<RecoveryCopy> copies;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory_, error)) {
        // The extension test also skips the ".lock" files.
        if (!entry.is_regular_file(error) || entry.path().extension() != CopyExtension) continue;
        // A window that runs now writes this one: it is no crash's leftover.
        if (locks_.count(entry.path().string()) || heldElsewhere(entry.path().string())) continue;
        std::vector<std::string> lines;
        std::string readError;
        // Unreadable or empty copies are skipped and left in place.
        if (!readTextLines(entry.path().string(), lines, readError) || lines.empty()) continue;
        RecoveryCopy copy {entry.path().string(), lines.front()};
        // An untitled copy has no project to compare against, so it is always offered.
        if (copy.projectPath.empty() || newerThan(entry.path(), copy.projectPath))
            copies.push_back(std::move(copy));
        else
            remove(copy);
    }
    // Sorting by copy path keeps the list order steady across directory listings.
    std::sort(copies.begin(), copies.end(),
              [](const RecoveryCopy& a, const RecoveryCopy& b) { return a.copyPath < b.copyPath; });
    return copies;
}

ProjectFileResult Recovery::restore(const RecoveryCopy& copy, Session& session) {
    std::vector<std::string> lines;
    std::string error;
    if (!readTextLines(copy.copyPath, lines, error)) return {ProjectFileResult::Status::Unreadable, error};
    if (!lines.empty()) lines.erase(lines.begin());
    // A fresh project before parsing, and another after a failed parse, so no half-read contents
    // remain.
    session.commands().newProject();
    Project& project = session.project();
    ProjectFileResult result = parseProjectFileLines(lines, project, session.library(), copy.copyPath);
    if (!result.ok()) {
        session.commands().newProject();
        return result;
    }
    project.fileName = copy.projectPath;
    project.projectPresent = true;
    {
        // Ours now: a save or a clean exit removes it like a copy this session wrote.
        std::lock_guard lock(mutex_);
        written_.insert(copy.copyPath);
    }
    // The lock makes other windows' pendingCopies skip this copy while it is in use here.
    takeLock(copy.copyPath);
    // Modified: only a save puts the restored work in the project file.
    session.adoptProject(true);
    project.markChanged();
    return result;
}

void Recovery::remove(const RecoveryCopy& copy) {
    std::error_code ignored;
    fs::remove(copy.copyPath, ignored);
    // The copy's lock file goes with it.
    fs::remove(lockPathOf(copy.copyPath), ignored);
}

}  // namespace z7
