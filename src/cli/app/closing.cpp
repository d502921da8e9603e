/*
 * Ends a run on the screen: a countdown with a farewell, and the opening of a results page in the
 * browser. The countdown redraws one line through countdown_step and waits on the platform's
 * sleeper. The page opener has two forms: the short one announces first and ignores the outcome,
 * the longer one adds the language and picks its message by whether the opener started.
 */
#include "cli/app/closing.h"

#include <chrono>

#include "cli/app/style.h"
#include "cli/submit/endpoints.h"
#include "common/util/text.h"

namespace calorimon {

namespace {
constexpr int kCountdownSeconds = 30;
}

// The two trailing spaces wipe what a longer number left behind: going from 10 to 9 shortens the
// text by one character.
std::string countdown_step(const Messages& messages, int seconds_left) {
    return "\r  " + fill_all(messages.closing_in, std::to_string(seconds_left)) + "  ";
}

void closing_countdown(const Messages& messages, const Platform& platform) {
    Console& console = platform.console;
    console.out("\n  " + console.paint(Stream::Out, messages.window_closing, styles::dim) + "\n");
    // Each number is shown before its second of waiting, so 1 stays visible for a full second and
    // 0 is not printed.
    for (int n = kCountdownSeconds; n >= 1; --n) {
        console.out(countdown_step(messages, n));
        platform.sleeper.sleep_for(std::chrono::seconds(1));
    }
    // On a terminal the farewell replaces the whole countdown line, which may be the longer one.
    const std::string line_start = console.is_terminal(Stream::Out) ? "\r\x1b[K  " : "\r  ";
    console.out(line_start + console.paint(Stream::Out, messages.goodbye, styles::green) + "\n");
}

void open_results_page(std::string_view link, const Messages& messages, const Platform& platform) {
    Console& console = platform.console;
    console.out("  " + console.paint(Stream::Out, kArrow, styles::dim) + " " +
                std::string(messages.opening_browser) + "\n");
    // What the opener does, and whether it could be started at all, is the desktop's business.
    static_cast<void>(platform.commands.start_detached({"xdg-open", std::string(link)}));
}

namespace {

bool display_set(const Environment& env) {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const std::optional<std::string> value = env.get(name);
        if (value && !value->empty()) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string link_in_language(std::string_view link, Lang lang) {
    return in_language(link, lang);
}

void open_results_page(std::string_view link, Lang lang, const Messages& messages,
                       const Platform& platform, const Environment& env) {
    Console& console = platform.console;
    const std::string arrow = console.paint(Stream::Out, kArrow, styles::dim);
    // The order matters: without a display the opener is not started at all, and a failed start
    // falls through to the line asking the user to open the link.
    if (display_set(env) &&
        platform.commands.start_detached({"xdg-open", link_in_language(link, lang)})) {
        console.out("  " + arrow + " " + std::string(messages.opening_browser) + "\n");
        return;
    }
    console.out("  " + arrow + " " + std::string(messages.open_link_yourself) + "\n");
}

}  // namespace calorimon
