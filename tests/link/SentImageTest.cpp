// The fingerprint of a sent image kept beside the project, and what the online frame says.
#include "link/SentImage.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace z7 {
namespace {

TEST(SentImage, FingerprintFollowsEveryByteAndTheLineBreaks) {
    const std::vector<std::string> image = {"#0", "4000|232E|4038|\\", "0|0|\\"};
    const std::string print = imageFingerprint(image);
    // The fingerprint is 16 characters long, and the same image gives the same text on every call.
    EXPECT_EQ(print.size(), 16u);
    EXPECT_EQ(imageFingerprint({}), "CBF29CE484222325");  // the FNV-1a offset basis
    EXPECT_EQ(imageFingerprint(image), print);
    // Each variant differs from the image in one way: an extra empty line, one changed character,
    // two lines joined into one, or two lines swapped. Each must change the fingerprint, so line
    // breaks count as well as characters.
    const std::vector<std::vector<std::string>> others = {
        {"#0", "4000|232E|4038|\\", "0|0|\\", ""},
        {"#0", "4000|232E|4039|\\", "0|0|\\"},
        {"#0", "4000|232E|4038|\\0|0|\\"},
        {"4000|232E|4038|\\", "#0", "0|0|\\"},
    };
    for (const auto& other : others) EXPECT_NE(imageFingerprint(other), print) << other.size();
}

TEST(SentImage, KeptBesideTheProjectAndReadBack) {
    test::TempDir dir;
    const std::string project = dir.file("PUMPSTN.zxn");
    dir.write("PUMPSTN.zxn", "project lines");
    // Nothing has been written yet, so the read gives an empty fingerprint.
    EXPECT_EQ(readSentFingerprint(project), "");
    std::string error;
    ASSERT_TRUE(writeSentFingerprint(project, "0123456789ABCDEF", error)) << error;
    // The sent file keeps the project's name with the extension replaced by .z7sent, and writing
    // it leaves the project file untouched.
    EXPECT_EQ(sentImagePath(project), dir.file("PUMPSTN.z7sent"));
    EXPECT_EQ(readSentFingerprint(project), "0123456789ABCDEF");
    EXPECT_EQ(dir.read("PUMPSTN.zxn"), "project lines");
    // An empty file, lowercase hex, a 15-character value and unrelated text all read back as
    // empty, the same as no file.
    for (const char* damaged : {"", "0123456789abcdef\n", "0123456789ABCDE\n", "project lines\n"}) {
        dir.write("PUMPSTN.z7sent", damaged);
        EXPECT_EQ(readSentFingerprint(project), "") << damaged;
    }
}

TEST(SentImage, CaptionSaysWhenTheProjectDiffersFromTheSentOne) {
    struct Case {
        SentImageState state;
        const char* caption;
        const char* fingerprints;
    };
    // The first member is the sent fingerprint and the second the project's. Any difference,
    // including an empty side, marks the project as changed, and an empty side is shown as none or
    // needs compile.
    const Case cases[] = {
        {{"0123456789ABCDEF", "0123456789ABCDEF"}, "ONLINE", "Sent 0123456789ABCDEF / project 0123456789ABCDEF"},
        {{"0123456789ABCDEF", "FEDCBA9876543210"}, "ONLINE \u2014 PROJECT CHANGED",
         "Sent 0123456789ABCDEF / project FEDCBA9876543210"},
        {{"0123456789ABCDEF", ""}, "ONLINE \u2014 PROJECT CHANGED", "Sent 0123456789ABCDEF / project needs compile"},
        {{"", "FEDCBA9876543210"}, "ONLINE \u2014 PROJECT CHANGED", "Sent none / project FEDCBA9876543210"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(onlineCaption(c.state), c.caption);
        EXPECT_EQ(fingerprintsText(c.state), c.fingerprints);
    }
}

}  // namespace
}  // namespace z7
