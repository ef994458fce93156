/*
 * Tests reading and saving the zoom percentage kept in a settings file within a given folder.
 */
#include "app/WindowSettings.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Only the exact, case-sensitive key Zoom= with a whole number is taken, and LF or CRLF endings
// both work. A negative or non-numeric value, other lines alone, an empty file or a missing file
// all give 100.
TEST(WindowSettings, AFileNotUnderstoodGivesTheDefaultZoom) {
    const struct {
        const char* text;
        int percent;
    } cases[] = {
        {"Zoom=150\r\n", 150}, {"Other=1\nZoom=75\n", 75}, {"Zoom=abc\r\n", 100},
        {"Zoom=-5\r\n", 100},  {"zoom=150\r\n", 100},      {"", 100},
    };
    for (const auto& c : cases) {
        z7::test::TempDir dir;
        dir.write(z7::WindowSettings::FileName, c.text);
        EXPECT_EQ(z7::readWindowSettings(dir.dir()).zoomPercent, c.percent) << c.text;
    }
    z7::test::TempDir empty;
    EXPECT_EQ(z7::readWindowSettings(empty.dir()).zoomPercent, 100);
}

TEST(WindowSettings, SavedZoomReadsBack) {
    z7::test::TempDir dir;
    std::string error;
    ASSERT_TRUE(z7::saveWindowSettings(dir.dir(), {175}, error)) << error;
    EXPECT_EQ(dir.read(z7::WindowSettings::FileName), "Zoom=175\r\n");
    EXPECT_EQ(z7::readWindowSettings(dir.dir()).zoomPercent, 175);
}

}  // namespace
