/*
 * Checks the functions that turn values into the words of the pages: temperatures, rises,
 * durations, numbers, stored reasons, escaped markup and counts. Each test calls them directly
 * with fixed input, without a service or a store. The language comes in as a record of texts from
 * page_texts, or as a bare decimal mark for the number functions, so the same value can be checked
 * in several languages.
 */
#include "server/pages/page_text.h"

#include <gtest/gtest.h>

#include <utility>

#include "server/domain/comparison.h"
#include "server/domain/validation.h"
#include "server/pages/headline.h"
#include "server/pages/number_format.h"

namespace calorimon::testing {
namespace {

using namespace server;

const PageTexts& EN = page_texts(Lang::En);

// The rise takes the room first and the reading second: 81.25 - 20.0 is 61.25, a tie that goes to
// the even digit and gives +61.2. Power and clock are rounded to whole numbers, and an absent
// value becomes words, not a zero.
TEST(PageText, SaysValuesInWords) {
    EXPECT_EQ(temperature_text(std::nullopt, EN), "not measured");
    EXPECT_EQ(rise_text(20.0, 81.25, EN), "+61.2 °C");
    EXPECT_EQ(duration_text(5400, EN), "1 h 30 min");
    EXPECT_EQ(power_text(141.6, EN), "142 W");
    EXPECT_EQ(clock_text(4350.4, EN), "4350 MHz");
    EXPECT_EQ(clock_text(std::nullopt, EN), "not measured");
}

// Each row holds what the same five calls give in one language. The rise is 22.0 - 25.0, so it
// also shows that a reading below the room keeps its minus. Turkish puts the percent sign in front
// of the number.
TEST(PageText, WritesValuesAsEachLanguageDoes) {
    const struct {
        Lang lang;
        const char* temperature;
        const char* rise;
        const char* usage;
        const char* duration;
        const char* absent;
    } cases[] = {
        {Lang::En, "72.5 °C", "-3.0 °C", "97.5%", "1 h 30 min", "not measured"},
        {Lang::Fr, "72,5 °C", "-3,0 °C", "97,5 %", "1 h 30 min", "non mesuré"},
        {Lang::De, "72,5 °C", "-3,0 °C", "97,5 %", "1 h 30 min", "nicht gemessen"},
        {Lang::Tr, "72,5 °C", "-3,0 °C", "%97,5", "1 sa 30 dk", "ölçülmedi"},
        {Lang::Ru, "72,5 °C", "-3,0 °C", "97,5 %", "1 ч 30 мин", "не измерено"},
        {Lang::Ko, "72.5 °C", "-3.0 °C", "97.5%", "1시간 30분", "측정 안 됨"},
        // a number with its unit stays left to right within Arabic text
        {Lang::Ar, "\u206672.5 °C\u2069", "\u2066-3.0 °C\u2069", "\u206697.5%\u2069", "1 س 30 د",
         "لم يُقَس"},
    };
    for (const auto& c : cases) {
        const PageTexts& t = page_texts(c.lang);
        EXPECT_EQ(temperature_text(72.5, t), c.temperature) << lang_code(c.lang);
        EXPECT_EQ(rise_text(25.0, 22.0, t), c.rise) << lang_code(c.lang);
        EXPECT_EQ(usage_text(97.5, t), c.usage) << lang_code(c.lang);
        EXPECT_EQ(duration_text(5400, t), c.duration) << lang_code(c.lang);
        EXPECT_EQ(temperature_text(std::nullopt, t), c.absent) << lang_code(c.lang);
    }
}

// Half cases follow the value as stored in binary: the double nearest to 72.45 lies slightly above
// it and gives 72.5, while -3.25 is an exact tie and goes to the even digit, -3.2. A value that
// rounds to zero loses its minus, so -0.04 gives "+0,0" or "0.0". Places are held within 0 and 6:
// 9 gives six digits, -1 none. The mark is a text, as U+066B takes more than one byte.
TEST(NumberFormat, WritesDecimalsWithTheMarkGiven) {
    const struct {
        double value;
        int places;
        const char* mark;
        bool sign;
        const char* text;
    } cases[] = {
        {72.45, 1, ".", false, "72.5"},
        {72.45, 1, ",", false, "72,5"},
        {0.314, 2, ",", false, "0,31"},
        {52.0, 1, ",", true, "+52,0"},
        {-3.25, 1, ",", true, "-3,2"},
        {-0.04, 1, ",", true, "+0,0"},
        {-0.04, 1, ".", false, "0.0"},
        {141.6, 0, ",", false, "142"},
        {1234.5, 1, "\u066b", false, "1234\u066b5"},
        {7.0, 9, ".", false, "7.000000"},
        {7.0, -1, ".", false, "7"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decimal_text(c.value, c.places, c.mark, c.sign), c.text) << c.value;
    }
    // The short form takes the places as an upper limit and drops zeros at the end, along with the
    // mark if nothing is left behind it: 60.000 becomes "60". Rounding first hides the binary rest
    // of 0.30000000000000004.
    EXPECT_EQ(short_decimal_text(0.02, 3, ","), "0,02");
    EXPECT_EQ(short_decimal_text(0.30000000000000004, 3, ","), "0,3");
    EXPECT_EQ(short_decimal_text(60.0, 3, ","), "60");
    EXPECT_EQ(short_decimal_text(-2.5, 3, "."), "-2.5");
}

// Hours appear only from 3600 seconds on and are not wrapped at a day, so 86400 is "24:00:00".
// Without hours the minutes are not padded. A negative time counts as zero.
TEST(PageText, WritesElapsedTimeAsAClockShowsIt) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0:00"},       {59, "0:59"},        {300, "5:00"}, {3599, "59:59"},
        {5405, "1:30:05"}, {86400, "24:00:00"}, {-5, "0:00"}};
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(elapsed_text(seconds), text) << seconds;
    }
}

TEST(PageText, SaysStoredReasonsInTheLanguage) {
    // This reason is a fixed beginning followed by the range, so it can't be matched as a whole
    // text. French expects the range carried over with its "to" translated as well.
    const std::string outside = std::string(AMBIENT_OUTSIDE) + "0 to 50 °C";
    const std::string stored[] = {
        std::string(CPU_IDLE_ABOVE_LOAD),    std::string(GPU_IDLE_ABOVE_LOAD),
        std::string(AMBIENT_ABOVE_CPU_IDLE), std::string(AMBIENT_ABOVE_GPU_IDLE),
        std::string(NO_ROOM_TEMPERATURE),    outside,
        "a reason of another kind"};
    for (const std::string& reason : stored) {
        EXPECT_EQ(reason_words(reason, EN), reason);  // the English page shows what is stored
    }
    const PageTexts& fr = page_texts(Lang::Fr);
    EXPECT_EQ(reason_words(std::string(CPU_IDLE_ABOVE_LOAD), fr), fr.reason_cpu_idle_above_load);
    EXPECT_EQ(reason_words(std::string(NO_ROOM_TEMPERATURE), fr), fr.reason_no_room);
    EXPECT_EQ(reason_words(outside, fr), "température ambiante hors de l'intervalle 0 à 50 °C");
    // A reason that is not among the known ones is shown as stored, in any language, instead of
    // being dropped.
    EXPECT_EQ(reason_words("a reason of another kind", fr), "a reason of another kind");
}

TEST(PageText, EscapesMarkup) {
    // The ampersand has to be replaced without touching those of the entities just made, or "&lt;"
    // would come out as "&amp;lt;".
    EXPECT_EQ(html_escaped("<a href=\"x\">'&'</a>"),
              "&lt;a href=&quot;x&quot;&gt;&#39;&amp;&#39;&lt;/a&gt;");
}

// Only exactly one takes the singular, so zero is plural. The noun may be several words, and large
// counts are written without grouping marks.
TEST(PageText, CountsWithTheirNoun) {
    EXPECT_EQ(count_text(0, "result", "results"), "0 results");
    EXPECT_EQ(count_text(1, "result", "results"), "1 result");
    EXPECT_EQ(count_text(2, "result", "results"), "2 results");
    EXPECT_EQ(count_text(1000000, "plausible result", "plausible results"),
              "1000000 plausible results");
}

}  // namespace
}  // namespace calorimon::testing
