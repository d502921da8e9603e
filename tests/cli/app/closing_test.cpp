/*
 * Checks the end of a run: the 30-second countdown and the hand-over of the results link to the
 * desktop opener. The fixture puts fakes behind Platform, so a test sets console flags, calls one
 * function and then reads the recorded output, sleeps and commands.
 */
#include "cli/app/closing.h"

#include <gtest/gtest.h>

#include "cli/i18n/catalog.h"
#include "support/fake_clock.h"
#include "support/fake_command_runner.h"
#include "support/map_environment.h"
#include "support/recording_console.h"

namespace calorimon {
namespace {

class Closing : public ::testing::Test {
  protected:
    Filesystem fs{"/nonexistent-root"};
    FakeCommandRunner commands;
    RecordingConsole console;
    FakeClock clock;
    // Built from the members above, so it has to be declared after them; one fake clock fills both
    // clock parameters.
    Platform platform{fs, commands, console, clock, clock};
    const Messages& en = messages_for(Lang::En);
};

TEST_F(Closing, CountdownWritesThirtyUpdatesOnOneLineThenGoodbye) {
    closing_countdown(en, platform);
    std::string expected = "\n  Window will close in 30 seconds. Press Ctrl+C to exit now.\n";
    // Each update starts with a carriage return and ends with two spaces, which cover the last dot
    // left over when 10s shrinks to 9s.
    for (int n = 30; n >= 1; --n) {
        expected += "\r  Closing in " + std::to_string(n) + "s...  ";
    }
    expected += "\r  Goodbye!\n";
    EXPECT_EQ(console.out_text(), expected);
    EXPECT_EQ(console.err_text(), "");
    EXPECT_EQ(clock.sleeps(), std::vector<std::chrono::nanoseconds>(30, std::chrono::seconds(1)));
}

TEST_F(Closing, CountdownStyles) {
    console.colour_out = true;
    closing_countdown(en, platform);
    const std::string& out = console.out_text();
    // With position 0, rfind can match only at the start, which makes this a prefix test.
    EXPECT_EQ(out.rfind("\n  \x1b[2mWindow will close", 0), 0U);
    EXPECT_NE(out.find("\r  Closing in 1s...  \r  \x1b[32mGoodbye!\x1b[0m\n"), std::string::npos);
}

TEST_F(Closing, OnATerminalTheFarewellClearsTheCountdownLine) {
    console.terminal_out = true;
    closing_countdown(en, platform);
    // The farewell takes ten columns with its indent and the countdown line twenty, so on a
    // terminal the erase code has to clear the rest.
    const std::string tail = "\r  Closing in 1s...  \r\x1b[K  Goodbye!\n";
    const std::string& out = console.out_text();
    ASSERT_GE(out.size(), tail.size());
    EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
}

TEST_F(Closing, CountdownStepFillsEveryPlaceholder) {
    Messages doubled = en;
    doubled.closing_in = "{}... {}";
    EXPECT_EQ(countdown_step(doubled, 7), "\r  7... 7  ");
}

TEST_F(Closing, ResultsPageIsHandedToTheOpener) {
    open_results_page("https://calorimon.example/results/abc", en, platform);
    EXPECT_EQ(console.out_text(), "  → Opening results in your browser...\n");
    ASSERT_EQ(commands.detached().size(), 1U);
    EXPECT_EQ(commands.detached()[0],
              (std::vector<std::string>{"xdg-open", "https://calorimon.example/results/abc"}));
    // The opener is started detached, so it must not show up among the ordinary calls.
    EXPECT_TRUE(commands.calls().empty());
}

TEST_F(Closing, TheOpenerGetsTheLinkInTheToolsLanguage) {
    // The language is joined with ? on a plain link and with & where a query is already there.
    const struct {
        const char* link;
        Lang lang;
        const char* opened;
    } cases[] = {
        {"https://calorimon.example/results/abc", Lang::Fr,
         "https://calorimon.example/results/abc?lang=fr"},
        {"https://calorimon.example/results/abc", Lang::En,
         "https://calorimon.example/results/abc?lang=en"},
        {"https://calorimon.example/results/abc?ref=cli", Lang::Ar,
         "https://calorimon.example/results/abc?ref=cli&lang=ar"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(link_in_language(c.link, c.lang), c.opened);
    }
    const MapEnvironment env(std::map<std::string, std::string>{{"DISPLAY", ":0"}});
    open_results_page("https://calorimon.example/results/abc", Lang::Ko, en, platform, env);
    EXPECT_EQ(console.out_text(), "  → Opening results in your browser...\n");
    EXPECT_EQ(commands.detached(),
              (std::vector<std::vector<std::string>>{
                  {"xdg-open", "https://calorimon.example/results/abc?lang=ko"}}));
}

}  // namespace
}  // namespace calorimon
