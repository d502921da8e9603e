/*
 * Checks when output is coloured: first the decision from environment and terminal, then the
 * painting for each stream.
 */
#include <gtest/gtest.h>

#include "common/platform/console.h"
#include "support/map_environment.h"
#include "support/recording_console.h"

namespace calorimon {
namespace {

TEST(ColourWanted, EnvironmentConventions) {
    struct Case {
        std::map<std::string, std::string> vars;
        bool terminal;
        bool colour;
    };
    // A non-empty NO_COLOR beats everything else. Next, CLICOLOR_FORCE turns colour on even for a
    // pipe unless it is 0, and an empty value counts as set; then CLICOLOR=0 turns it off. With
    // none of these deciding, colour follows the terminal, so CLICOLOR=1 on a pipe gives none.
    const std::vector<Case> cases = {
        {{}, true, true},
        {{}, false, false},
        {{{"NO_COLOR", "1"}}, true, false},
        {{{"NO_COLOR", ""}}, true, true},
        {{{"CLICOLOR", "0"}}, true, false},
        {{{"CLICOLOR", "1"}}, false, false},
        {{{"CLICOLOR_FORCE", "1"}}, false, true},
        {{{"CLICOLOR_FORCE", "0"}}, false, false},
        {{{"CLICOLOR_FORCE", ""}}, false, true},
        {{{"CLICOLOR_FORCE", "1"}, {"CLICOLOR", "0"}}, false, true},
        {{{"CLICOLOR_FORCE", "1"}, {"NO_COLOR", "1"}}, true, false},
    };
    for (const Case& c : cases) {
        std::string label;
        for (const auto& [k, v] : c.vars) {
            label += k + "=" + v + " ";
        }
        EXPECT_EQ(colour_wanted(c.terminal, MapEnvironment(c.vars)), c.colour)
            << label << (c.terminal ? "terminal" : "pipe");
    }
}

TEST(Paint, PlainWhenTheStreamTakesNoColour) {
    RecordingConsole console;
    // Only standard error takes colour, so one console shows both results.
    console.colour_err = true;
    const auto style = fmt::emphasis::bold | fmt::fg(fmt::terminal_color::red);
    EXPECT_EQ(console.paint(Stream::Out, "Error:", style), "Error:");
    EXPECT_EQ(console.paint(Stream::Err, "Error:", style), "\x1b[1m\x1b[31mError:\x1b[0m");
}

}  // namespace
}  // namespace calorimon
