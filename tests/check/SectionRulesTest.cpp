/*
 * Checks the rules over displays, TX rows, tables and speech reports. sections.undefined covers
 * names nothing defines, sections.empty covers sections without lines or rows, and sections.limits
 * covers ports, numbers, field counts and phrase numbers out of range. Each case replaces a
 * section list in a project that defines D's outputs and A.Out.
 */
#include "CheckFixture.h"

namespace z7 {
namespace {

using test::CheckFixture;

// A project with one status and one float variable for the sections to read.
CheckFixture withVariables() {
    // D, a digital input, defines D.In and D.OnTrg among its outputs, and the Scaler A defines the
    // float A.Out.
    CheckFixture f;
    f.add("D", test::DigitalInput, {"1", "2", "1", "50", ""});
    f.add("A", test::Scaler, {"1", "0", "1", "0", "1"});
    return f;
}

TEST(SectionRules, SectionsReadDefinedNames) {
    struct Case {
        const char* what;
        std::function<void(Project&)> edit;
        test::Messages messages;
        CheckPlace place;
    };
    // A display header reads ~name|port|number|...|trigger|. Place rows count the lines after a
    // header from 1, so A.Gone on the second line is at row 2. A table header's second field is
    // its read column selector.
    const std::vector<Case> cases {
        {"display trigger", [](Project& p) { p.displays = {"~Main|0|1|0|NO.Trg|", "Level @@.@|A.Out|2|3|4|5|6|7|8|9|10"}; },
         {"display \"Main\": trigger \"NO.Trg\", which nothing in the project defines"}, {CheckArea::Display, "Main", 0, 0}},
        {"display slot", [](Project& p) { p.displays = {"~Main|0|1|0|D.OnTrg|", "L1", "Level @@.@|A.Gone|2|3|4|5|6|7|8|9|10"}; },
         {"display \"Main\", line 2: shows \"A.Gone\", which nothing in the project defines"}, {CheckArea::Display, "Main", 2, 0}},
        {"display well made", [](Project& p) { p.displays = {"~Main|0|1|0|D.OnTrg|", "Level @@.@|A.Out|2|3|4|5|6|7|8|9|10"}; }, {}, {}},
        {"TX row", [](Project& p) { p.txRows = {{"21", "Us", "1", "1", "-", "A.Gone", "1.0", "Integer", "", ""}}; },
         {"TX row 1: sends \"A.Gone\", which nothing in the project defines"}, {CheckArea::Telemetry, "TX", 1, 0}},
        {"table cell", [](Project& p) { p.tables = {"~T1|D.In|||2|2|20|1|$0|$0|", "Float|R1||8|X.Y|R1.TBL|"}; },
         {"table \"T1\", row R1: cell \"X.Y\", which nothing in the project defines"}, {CheckArea::Table, "T1", 1, 0}},
        {"table selector", [](Project& p) { p.tables = {"~T1|NO.Sel|||2|2|20|1|$0|$0|", "Float|R1||8|7|R1.TBL|"}; },
         {"table \"T1\": read column selector \"NO.Sel\", which nothing in the project defines"}, {CheckArea::Table, "T1", 0, 0}},
        {"speech variable", [](Project& p) { p.speechReports = {"~R1|D.In|||||3|", "D.In|A.Gone;@@@.@@|1|"}; },
         {"speech report \"R1\", line 1: says \"A.Gone\", which nothing in the project defines"}, {CheckArea::Speech, "R1", 1, 0}},
    };
    // A new fixture per case, so each edit starts from the same two variables.
    for (const Case& c : cases) {
        CheckFixture f = withVariables();
        c.edit(f.project);
        const std::vector<Finding> found = f.of("sections.undefined");
        test::Messages messages;
        for (const Finding& finding : found) messages.push_back(finding.message);
        EXPECT_EQ(messages, c.messages) << c.what;
        if (!found.empty()) {
            EXPECT_EQ(found[0].place, c.place) << c.what;
        }
    }
}

TEST(SectionRules, EmptySectionsAndLimits) {
    struct Case {
        const char* what;
        std::function<void(Project&)> edit;
        test::Messages empty, limits;
    };
    // R1 directly followed by R2's header has no lines. Ports run 0 to 25 and numbers 0 to 100, so
    // port 30 keeps Far from being sent. Of two displays sharing a port and number, the later one
    // is reported. R2's phrase 12 is within 255, so only R1 is reported.
    const std::vector<Case> cases {
        {"display without lines", [](Project& p) { p.displays = {"~Main|0|1|0|D.OnTrg|"}; },
         {"display \"Main\" has no lines and is not sent"}, {}},
        {"table without rows", [](Project& p) { p.tables = {"~T1|D.In|||2|2|20|1|$0|$0|"}; }, {"table \"T1\" has no rows"}, {}},
        {"report without lines", [](Project& p) { p.speechReports = {"~R1|D.In|||||3|", "~R2|D.In|||||3|", "D.In|1|"}; },
         {"speech report \"R1\" has no lines"}, {}},
        {"display out of range", [](Project& p) { p.displays = {"~Far|30|1|0|D.OnTrg|", "Text"}; },
         {}, {"display \"Far\" has port 30 and number 1; ports are 0 to 25 and numbers 0 to 100, so it is never sent"}},
        {"two displays on one place",
         [](Project& p) { p.displays = {"~One|0|1|0|D.OnTrg|", "Text", "~Two|0|1|0|D.OnTrg|", "Text"}; },
         {}, {"display \"Two\" has the port and number of display \"One\", which it replaces"}},
        {"too many fields", [](Project& p) { p.displays = {"~Main|0|1|0|D.OnTrg|", "@ @ @ @ @ @ @ @ @ @ @|1|2|3|4|5|6|7|8|9|10"}; },
         {}, {"display \"Main\", line 1: 11 fields, but a line has 10 slots"}},
        {"phrase past the list", [](Project& p) { p.speechReports = {"~R1|D.In|||||3|", "D.In|300|", "~R2|D.In|||||3|", "D.In|12|"}; },
         {}, {"speech report \"R1\", line 1: phrase 300 is past the 255 phrases"}},
    };
    for (const Case& c : cases) {
        CheckFixture f = withVariables();
        c.edit(f.project);
        // Both rules run for every case, so a finding under the wrong rule fails too.
        EXPECT_EQ(f.messages("sections.empty"), c.empty) << c.what;
        EXPECT_EQ(f.messages("sections.limits"), c.limits) << c.what;
    }
}

}  // namespace
}  // namespace z7
