/*
 * Tests the z7 file helpers: atomic writes of bytes and lines, reading with every line end,
 * refusing paths that are not regular files of a readable size, path pieces, writes through links,
 * read-only targets and removal of stale temporary files. The tests that touch the disk each work
 * in their own TempDir, and several end by counting its entries to show that no temporary file
 * stayed behind. POSIX calls and the /dev devices are used directly, so these tests need a POSIX
 * system.
 */
#include "app/Files.h"
#include "app/Text.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace z7;

namespace {

// Counts entries of every kind directly in dir, without going into subfolders.
int entriesIn(const std::string& dir) {
    int n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++n;
    return n;
}

}  // namespace

TEST(Files, AtomicWriteReplacesTheWholeFileAndKeepsItsMode) {
    test::TempDir dir;
    // The old content is far longer than the new, so a write in place that left its tail would
    // show.
    dir.write("a.txt", std::string(10000, 'x'));
    ::chmod(dir.file("a.txt").c_str(), 0600);
    std::string error;
    ASSERT_TRUE(writeFileAtomic(dir.file("a.txt"), "short", error)) << error;
    EXPECT_EQ(dir.read("a.txt"), "short");
    // Only the permission bits are compared; the 0600 mode must survive the replacement.
    EXPECT_EQ(std::filesystem::status(dir.file("a.txt")).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // Only a.txt remains, so no temporary file was left.
    EXPECT_EQ(entriesIn(dir.dir()), 1);
}

TEST(Files, LinesOfAnySizeAreWrittenInOrder) {
    test::TempDir dir;
    std::vector<std::string> lines;
    // 3000 lines of different lengths, each with 0 to 49 trailing points.
    for (int i = 0; i < 3000; ++i) lines.push_back("line " + std::to_string(i) + std::string(static_cast<std::size_t>(i % 50), '.'));
    lines.insert(lines.begin() + 1000, std::string(200000, 'L'));  // longer than any write buffer
    // A final empty line must still get its line end.
    lines.push_back("");
    std::string error;
    ASSERT_TRUE(writeLinesAtomic(dir.file("big.txt"), lines, error)) << error;
    EXPECT_EQ(dir.read("big.txt"), joinLines(lines));
    // Each line, the last included, is followed by the given end; without one the end is "\r\n",
    // as the link test shows.
    ASSERT_TRUE(writeLinesAtomic(dir.file("lf.txt"), {"a", "b"}, error, "\n"));
    EXPECT_EQ(dir.read("lf.txt"), "a\nb\n");
    // No lines give an empty file, not a missing one.
    ASSERT_TRUE(writeLinesAtomic(dir.file("none.txt"), {}, error));
    EXPECT_EQ(dir.read("none.txt"), "");
}

TEST(Files, FailedWritesNameTheFileAndLeaveNothingBehind) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.file("folder"));
    dir.write("folder/inside.txt", "kept");
    std::string error;
    // Two ways to fail: a parent folder that does not exist, and a path that is a folder.
    for (const std::string& path : {dir.file("missing/a.txt"), dir.file("folder")}) {
        error.clear();
        EXPECT_FALSE(writeLinesAtomic(path, {"one", "two"}, error));
        EXPECT_NE(error.find(path), std::string::npos) << error;
    }
    // The folder that was the target keeps its content and is still the only entry.
    EXPECT_EQ(dir.read("folder/inside.txt"), "kept");
    EXPECT_EQ(entriesIn(dir.dir()), 1);
}

TEST(Files, ReadingAcceptsEveryLineEnd) {
    test::TempDir dir;
    // CRLF, a lone CR and LF each end a line; "\r\n\r\n" gives one empty line, an embedded NUL
    // stays in its line, and the last line has no end; sizeof - 1 leaves out the array's closing
    // NUL.
    const char mixed[] = "a\r\nb\rc\nd\r\n\r\ne\0f";
    dir.write("mixed", std::string(mixed, sizeof mixed - 1));
    std::vector<std::string> lines;
    std::string error;
    ASSERT_TRUE(readTextLines(dir.file("mixed"), lines, error));
    EXPECT_EQ(lines, (std::vector<std::string> {"a", "b", "c", "d", "", std::string("e\0f", 3)}));

    EXPECT_FALSE(readTextLines(dir.file("none"), lines, error));
    EXPECT_NE(error.find(dir.file("none")), std::string::npos);
    // A folder fails with an error containing the word "folder".
    EXPECT_FALSE(readTextLines(dir.dir(), lines, error));
    EXPECT_NE(error.find("folder"), std::string::npos);
}

TEST(Files, PathPiecesUseBothSeparators) {
    struct Case {
        const char* path;
        const char* directory;
        const char* name;
        const char* extension;
        const char* withZxn;
    };
    // The directory keeps its trailing separator of either kind; the extension follows the last
    // point of the name, so a point in a folder name does not count and a trailing point gives
    // none; replaceExtension() changes only the last extension and appends one where there is
    // none, even to an empty path.
    const Case cases[] = {
        {"C:\\Data.old\\pump.zxn", "C:\\Data.old\\", "pump.zxn", "zxn", "C:\\Data.old\\pump.zxn"},
        {"/data.old/pump", "/data.old/", "pump", "", "/data.old/pump.zxn"},
        {"pump.tar.gz", "", "pump.tar.gz", "gz", "pump.tar.zxn"},
        {"a/b\\c.", "a/b\\", "c.", "", "a/b\\c.zxn"},
        {"", "", "", "", ".zxn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(directoryOf(c.path), c.directory);
        EXPECT_EQ(fileNameOf(c.path), c.name);
        EXPECT_EQ(extensionOf(c.path), c.extension);
        EXPECT_EQ(replaceExtension(c.path, ".zxn"), c.withZxn);
    }
}

TEST(Files, ReadersRefuseWhatIsNotARegularFileOfSaneSize) {
    test::TempDir dir;
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);  // would block a reader that waits for a writer
    {
        // Sparse: 2 GiB without using the disk.
        const int fd = ::open(dir.file("huge").c_str(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        // Setting the size to 1 << 31 bytes gives a 2 GiB file with no blocks written.
        ASSERT_EQ(::ftruncate(fd, off_t {1} << 31), 0);
        ::close(fd);
    }
    // Exactly MaxReadFileSize bytes, the largest file that must still be read.
    dir.write("limit", std::string(static_cast<std::size_t>(MaxReadFileSize), 'x'));
    struct Case {
        std::string path;
        const char* reason;
        bool regular;
    };
    // Three special files, one too large and a folder; only the large one is a regular file, so
    // fileExists() is true only there.
    const Case cases[] = {
        {dir.file("fifo"), "it is not a regular file", false},
        {"/dev/zero", "it is not a regular file", false},
        {"/dev/null", "it is not a regular file", false},
        {dir.file("huge"), "it is larger than 64 MB", true},
        {dir.dir(), "it is a folder", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string bytes = "old";
        std::string error;
        EXPECT_FALSE(readFileBytes(c.path, bytes, error));
        // The error must name both the path and the reason.
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        std::vector<std::string> lines;
        // readTextLines() refuses the same paths.
        EXPECT_FALSE(readTextLines(c.path, lines, error));
        EXPECT_EQ(fileExists(c.path), c.regular);
    }
    // Exactly at the limit is still read.
    std::string bytes;
    std::string error;
    EXPECT_TRUE(readFileBytes(dir.file("limit"), bytes, error)) << error;
    EXPECT_EQ(bytes.size(), MaxReadFileSize);
}

TEST(Files, ReplacingALinkedFileChangesItsTargetAndKeepsTheLink) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.file("real"));
    dir.write("real/pump.zxn", "old");
    // relative.zxn points to real/pump.zxn by a relative path, chain.zxn to relative.zxn, and
    // dangling.zxn by an absolute path to a file that does not exist yet.
    std::filesystem::create_symlink("real/pump.zxn", dir.file("relative.zxn"));
    std::filesystem::create_symlink("relative.zxn", dir.file("chain.zxn"));  // a link to a link
    std::filesystem::create_symlink(dir.file("real/new.zxn"), dir.file("dangling.zxn"));
    std::string error;
    // Writing through two links replaces the final target and leaves both links as links.
    ASSERT_TRUE(writeLinesAtomic(dir.file("chain.zxn"), {"new"}, error)) << error;
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("chain.zxn")));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("relative.zxn")));
    EXPECT_EQ(dir.read("real/pump.zxn"), "new\r\n");
    // Writing through a dangling link creates the file it names.
    ASSERT_TRUE(writeFileAtomic(dir.file("dangling.zxn"), "made", error)) << error;
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("dangling.zxn")));
    EXPECT_EQ(dir.read("real/new.zxn"), "made");
    EXPECT_EQ(entriesIn(dir.file("real")), 2);  // no temporary file left beside the targets
}

// A file the user made read-only is not replaced by renaming over it: the save fails with its
// name, and the file, its mode and the folder stay as they were.
TEST(Files, ReadOnlyFilesAreNotReplaced) {
    test::TempDir dir;
    dir.write("p.zxn", "kept");
    ::chmod(dir.file("p.zxn").c_str(), 0444);
    ::symlink("p.zxn", dir.file("link.zxn").c_str());
    // Written directly and through a link: both fail, and the error names the target, not the
    // link.
    for (const char* name : {"p.zxn", "link.zxn"}) {
        SCOPED_TRACE(name);
        std::string error;
        EXPECT_FALSE(writeFileAtomic(dir.file(name), "new", error));
        EXPECT_EQ(error, "Cannot replace " + dir.file("p.zxn") + ": it is read-only.");
        EXPECT_FALSE(writeLinesAtomic(dir.file(name), {"new"}, error));
    }
    EXPECT_EQ(dir.read("p.zxn"), "kept");
    // stat() checks the exact mode bits, which must still be 0444.
    struct stat st {};
    ASSERT_EQ(::stat(dir.file("p.zxn").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    // Only p.zxn and the link remain.
    EXPECT_EQ(entriesIn(dir.dir()), 2);
}

// A save killed half-way leaves ".NAME.XXXXXX" beside its file; the next write in that folder
// removes such leftovers once a minute old, and nothing that is not of that pattern.
TEST(Files, StaleTemporaryFilesOfOurOwnAreRemovedWhenTheFolderIsWritten) {
    test::TempDir dir;
    dir.write("p.zxn", "project");
    dir.write("notes.txt", "notes");
    struct Case {
        const char* name;
        bool old;
        bool removed;
    };
    // Removal needs all of these: at least a minute old, a leading point, the name of a file in
    // the folder or of the one being written, a point and six letters or digits.
    const Case cases[] = {
        {".p.zxn.Ab12Cd", true, true},        // beside the file being written
        {".notes.txt.zZ9yY8", true, true},    // beside another file of the folder
        {".q.zxn.Ab12Cd", true, true},        // the file being written is new (below)
        {".p.zxn.Xy34Zw", false, false},      // a save in progress elsewhere
        {".p.zxn.Ab12C", true, false},        // five letters: not mkstemp's
        {".p.zxn.Ab-2Cd", true, false},       // not letters and digits
        {"p.zxn.Ab12Cd", true, false},        // no leading point
        {".gone.txt.Ab12Cd", true, false},    // names no file here
        {".bashrc", true, false},
    };
    // Two minutes ago, past the one-minute limit.
    const auto longAgo = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(2);
    for (const Case& c : cases) {
        dir.write(c.name, "left");
        if (c.old) std::filesystem::last_write_time(dir.file(c.name), longAgo);
    }
    // A folder whose name fits the pattern must survive.
    std::filesystem::create_directory(dir.file(".p.zxn.Dir123"));
    std::filesystem::last_write_time(dir.file(".p.zxn.Dir123"), longAgo);

    std::string error;
    // q.zxn does not exist yet, so its own leftover can only match the name being written.
    ASSERT_TRUE(writeFileAtomic(dir.file("q.zxn"), "new project", error)) << error;
    for (const Case& c : cases) EXPECT_EQ(std::filesystem::exists(dir.file(c.name)), !c.removed) << c.name;
    EXPECT_TRUE(std::filesystem::is_directory(dir.file(".p.zxn.Dir123")));
    // The folder's real files are untouched.
    EXPECT_EQ(dir.read("p.zxn"), "project");
    EXPECT_EQ(dir.read("notes.txt"), "notes");
}

TEST(Files, ADirectoryNamesTheSameFolderWithOrWithoutItsSeparator) {
    // Joined with "/" unless the directory already ends in "/" or "\\"; an empty directory gives
    // the name alone.
    EXPECT_EQ(pathIn("Z7System", "Z7MODDEF.TXT"), "Z7System/Z7MODDEF.TXT");
    EXPECT_EQ(pathIn("Z7System/", "Z7MODDEF.TXT"), "Z7System/Z7MODDEF.TXT");
    EXPECT_EQ(pathIn("/opt/z7/Z7System", "Intermed.Obj"), "/opt/z7/Z7System/Intermed.Obj");
    EXPECT_EQ(pathIn("", "Intermed.Obj"), "Intermed.Obj");
    EXPECT_EQ(pathIn("C:\\Z7\\", "Intermed.Obj"), "C:\\Z7\\Intermed.Obj");
}
