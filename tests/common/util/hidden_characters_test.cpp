#include <gtest/gtest.h>

#include <string>

#include "common/util/hidden_characters.h"

namespace calorimon {
namespace {

// Code points at both ends of hidden ranges and their visible neighbours.
TEST(HiddenCharacters, EachCodePointByItsCategory) {
    const struct {
        char32_t code_point;
        bool hidden;
    } cases[] = {
        {0x0000, true},  {0x0009, true},  {0x001F, true},   {0x0020, false},   {0x007E, false},
        {0x007F, true},  {0x0085, true},  {0x009F, true},   {0x00A0, false},   {0x00AD, true},
        {0x00E9, false}, {0x05FF, false}, {0x0600, true},   {0x0605, true},    {0x0606, false},
        {0x061B, false}, {0x061C, true},  {0x061D, false},  {0x0627, false},   {0x06DD, true},
        {0x070F, true},  {0x0890, true},  {0x0891, true},   {0x08E2, true},    {0x180E, true},
        {0x200A, false}, {0x200B, true},  {0x200C, true},   {0x200D, true},    {0x200E, true},
        {0x200F, true},  {0x2010, false}, {0x2027, false},  {0x2028, true},    {0x2029, true},
        {0x202A, true},  {0x202E, true},  {0x202F, false},  {0x2060, true},    {0x2064, true},
        {0x2065, false}, {0x2066, true},  {0x2069, true},   {0x206F, true},    {0x2070, false},
        {0xAC00, false}, {0xFEFE, false}, {0xFEFF, true},   {0xFFF8, false},   {0xFFF9, true},
        {0xFFFB, true},  {0xFFFC, false}, {0xFFFD, false},  {0x110BD, true},   {0x110CD, true},
        {0x13430, true}, {0x1343F, true}, {0x13440, false}, {0x1BCA0, true},   {0x1BCA3, true},
        {0x1D173, true}, {0x1D17A, true}, {0x1F600, false}, {0xE0000, false},  {0xE0001, true},
        {0xE0020, true}, {0xE007F, true}, {0xE0080, false}, {0x10FFFF, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(is_hidden_code_point(c.code_point), c.hidden)
            << std::hex << static_cast<std::uint32_t>(c.code_point);
    }
}

TEST(HiddenCharacters, TextsOfOneLineAndOfMany) {
    const struct {
        std::string text;
        bool in_one_line;
        bool in_lines;
    } cases[] = {
        {"Noctua NH-D15 — “G14” 한국 عربي", false, false},
        {"a\tb", true, false},
        {"a\r\nb", true, false},
        {"a\x1b[2Jb", true, true},
        {"model\u061C", true, true},
        {"model\u2028x", true, true},
        {"zero\u200Bwidth", true, true},
        {"\uFEFFmodel", true, true},
        {"\u202Egnp.exe", true, true},
        {"tag\U000E0041", true, true},
        {"", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(has_hidden_characters(c.text, false), c.in_one_line) << c.text;
        EXPECT_EQ(has_hidden_characters(c.text, true), c.in_lines) << c.text;
    }
}

TEST(HiddenCharacters, LeavesTheVisibleText) {
    EXPECT_EQ(without_hidden_characters("\uFEFFNoc\u200Btua\u202E NH\x07-D15\u2029"),
              "Noctua NH-D15");
    EXPECT_EQ(without_hidden_characters("Kühler “X” 한국"), "Kühler “X” 한국");
}

}  // namespace
}  // namespace calorimon
