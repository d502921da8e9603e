/*
 * Builds the headings, rules and choice numbers that give the program's output a common look.
 */
#include "cli/app/style.h"

namespace calorimon {

std::string heading_text(const Console& console, std::string_view text) {
    return console.paint(Stream::Out, "▸ " + std::string(text), styles::heading);
}

std::string rule_text(const Console& console) {
    std::string rule;
    for (int i = 0; i < 50; ++i) {
        // The character takes several bytes in UTF-8, so it is appended as a string, not repeated
        // as a char.
        rule += "━";
    }
    return console.paint(Stream::Out, rule, styles::dim);
}

std::string choice_number(const Console& console, int n) {
    return console.paint(Stream::Out, "[" + std::to_string(n) + "]", styles::yellow);
}

void print_section(Console& console, std::string_view text) {
    console.out("\n" + heading_text(console, text) + "\n");
}

}  // namespace calorimon
