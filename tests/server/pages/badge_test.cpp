/*
 * Builds results and comparisons by hand, turns them into a badge's line of text with badge_text()
 * and then into an SVG image with badge_svg(). The text tests compare whole lines, so wording and
 * rounding are fixed here. The image tests look for what must and must not stand in the markup,
 * with a small checker for nesting and entities.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/util/text.h"
#include "server/pages/badge.h"

namespace calorimon::testing {
namespace {

using namespace server;

// Holds markup, both kinds of quotes, an ampersand, a control byte and a byte that is not valid
// UTF-8, so one name exercises the different kinds of escaping.
const std::string HOSTILE = "Ryzen <script>alert('x')</script> & \"Co\" \x01\xff";

// Whether the text is well-formed as far as a badge goes: every element closed in order, every
// "&" an entity, no "<" or "&" loose in text or attributes, no control character.
bool well_formed(const std::string& xml) {
    // Names of the elements still open, innermost last.
    std::vector<std::string> open;
    for (std::size_t i = 0; i < xml.size(); ++i) {
        const char c = xml[i];
        if (static_cast<unsigned char>(c) < 0x20 && c != '\n') {
            return false;
        }
        if (c == '&') {
            const std::size_t end = xml.find(';', i);
            // Without a semicolon the length is 0, so the entity is empty and matches none of the
            // five names below.
            const std::string entity = xml.substr(i, end == std::string::npos ? 0 : end - i + 1);
            if (entity != "&amp;" && entity != "&lt;" && entity != "&gt;" && entity != "&quot;" &&
                entity != "&apos;") {
                return false;
            }
        }
        if (c != '<') {
            continue;
        }
        const std::size_t end = xml.find('>', i);
        if (end == std::string::npos) {
            return false;
        }
        std::string tag = xml.substr(i + 1, end - i - 1);
        if (tag.find('<') != std::string::npos) {
            return false;
        }
        if (tag.front() == '/') {
            if (open.empty() || open.back() != tag.substr(1)) {
                return false;
            }
            open.pop_back();
        } else if (tag.back() != '/') {
            // The name ends at the first blank; in a tag without attributes the search finds none
            // and substr() takes the whole tag. Tags that close themselves are never pushed.
            open.push_back(tag.substr(0, tag.find(' ')));
        }
        i = end;
    }
    // An element left open makes the text malformed.
    return open.empty();
}

// Describes a CPU run at 73.9 °C, with the number of other runs and the percentage of them it
// beats chosen by the caller.
Comparison ranked(const std::string& name, std::int64_t others, int cooler_than) {
    Comparison comparison;
    comparison.figures.cpu.temp = 73.9;
    PartComparison part;
    part.part = "cpu";
    part.figures = comparison.figures.cpu;
    part.all.key.name = name;
    part.all.standing = {others, cooler_than};
    comparison.cpu = part;
    return comparison;
}

StoredSubmission result_of(const std::string& model) {
    StoredSubmission result;
    result.payload.testType = "cpu";
    result.payload.cpuModel = model;
    // Against the 73.9 °C of ranked() this gives 52.3 degrees over room, which the badge shows as
    // +52.
    result.payload.ambientTemp = 21.6;
    return result;
}

TEST(Badge, SaysTheFigureAndTheStanding) {
    const StoredSubmission result = result_of("Ryzen 7 5800X");
    EXPECT_EQ(badge_text(result, ranked("Ryzen 7 5800X", 21, 52)),
              "+52 °C over room · cooler than 52% of 21 Ryzen 7 5800X runs");
    // With three other runs a percentage would say little, so none is shown; with no other run the
    // badge calls this the first.
    EXPECT_EQ(badge_text(result, ranked("Ryzen 7 5800X", 3, 0)),
              "+52 °C over room · too few Ryzen 7 5800X runs to compare");
    EXPECT_EQ(badge_text(result, ranked("Ryzen 7 5800X", 0, 0)),
              "+52 °C over room · the first Ryzen 7 5800X run here");
    // When parts are ranked by thermal resistance the badge shows that figure instead, with 0.314
    // cut to two decimals.
    Comparison by_resistance = ranked("Ryzen 7 5800X", 21, 52);
    by_resistance.cpu->metric = Metric::Resistance;
    by_resistance.figures.cpu.resistance = 0.314;
    EXPECT_EQ(badge_text(result, by_resistance),
              "0.31 °C/W · cooler than 52% of 21 Ryzen 7 5800X runs");
    // The standing is still filled in here, but a reason in not_ranked takes precedence over it.
    // Without a room temperature the plain 73.9 °C is shown, rounded to 74.
    Comparison not_ranked = ranked("Ryzen 7 5800X", 21, 52);
    not_ranked.not_ranked = {"no room temperature"};
    StoredSubmission no_room = result;
    no_room.payload.ambientTemp.reset();
    EXPECT_EQ(badge_text(no_room, not_ranked), "74 °C under load · not ranked");
}

TEST(Badge, EscapesHostileModelNamesAndStaysWellFormed) {
    const std::string svg = badge_svg(badge_text(result_of(HOSTILE), ranked(HOSTILE, 21, 52)));
    EXPECT_TRUE(well_formed(svg)) << svg;
    EXPECT_EQ(svg.find("<script"), std::string::npos);
    EXPECT_NE(svg.find("&lt;script&gt;alert(&apos;x&apos;)&lt;/script&gt; &amp; &quot;Co&quot;"),
              std::string::npos)
        << svg;
    // With no href and no url( the image refers to no other resource.
    EXPECT_EQ(svg.find("href"), std::string::npos);
    EXPECT_EQ(svg.find("url("), std::string::npos);
    EXPECT_EQ(svg.find("\x01"), std::string::npos);
}

TEST(Badge, GrowsWithItsTextAndCutsALongOne) {
    const auto width = [](const std::string& svg) {
        // Reads the first width attribute in the text; 7 is the length of the searched text, so
        // the number starts right after the quote.
        const std::size_t at = svg.find("width=\"") + 7;
        return std::stoi(svg.substr(at, svg.find('"', at) - at));
    };
    const int short_width = width(badge_svg("+52 °C over room"));
    const int longer_width = width(badge_svg("+52 °C over room · cooler than 52% of 21 runs"));
    EXPECT_GT(longer_width, short_width + 150);
    const std::string cut = badge_svg(std::string(500, 'x'));
    // The ellipsis counts towards the limit, so a cut text keeps one character less than
    // BADGE_TEXT_CHARACTERS.
    EXPECT_NE(cut.find(std::string(BADGE_TEXT_CHARACTERS - 1, 'x') + "…"), std::string::npos);
    EXPECT_EQ(cut.find(std::string(BADGE_TEXT_CHARACTERS, 'x')), std::string::npos);
    EXPECT_LT(width(cut), 900);
    // a cut never splits a character
    std::string accents;
    for (int i = 0; i < 200; ++i) {
        // This letter takes two bytes in UTF-8, so a cut counted in bytes could fall in its
        // middle.
        accents += "é";
    }
    const std::string accented = badge_svg(accents);
    EXPECT_TRUE(is_valid_utf8(accented));
    EXPECT_NE(accented.find("éé…"), std::string::npos);
}

TEST(Badge, EscapesWhatXmlCannotHold) {
    EXPECT_EQ(xml_escaped("a<b>&\"'"), "a&lt;b&gt;&amp;&quot;&apos;");
    // XML 1.0 allows a tab but neither the control character 7 nor U+FFFE, whose three bytes end
    // the input; both are dropped.
    EXPECT_EQ(xml_escaped("tab\tkept\x07gone\xef\xbf\xbe"), "tab\tkeptgone");
    // A byte that is not valid UTF-8 is replaced by U+FFFD, not dropped.
    EXPECT_EQ(xml_escaped("\xff"), "\xef\xbf\xbd");
}

}  // namespace
}  // namespace calorimon::testing
