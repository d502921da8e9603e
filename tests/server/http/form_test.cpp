/*
 * Checks which content types count as a form body and how one field is read from such a body.
 */
#include <gtest/gtest.h>

#include "server/http/form.h"
#include "server/http/request_rules.h"

namespace calorimon::testing {
namespace {

using namespace server;

TEST(Form, AcceptsFormBodiesWithParameters) {
    for (const char* yes : {"application/x-www-form-urlencoded",
                            "Application/X-WWW-Form-Urlencoded; charset=UTF-8"}) {
        EXPECT_TRUE(is_form_content_type(yes)) << yes;
    }
    for (const char* no : {"", "application/json", "multipart/form-data", "text/plain"}) {
        EXPECT_FALSE(is_form_content_type(no)) << no;
    }
}

// The name is decoded before it is compared, so tok%65n matches token. A bare name gives an empty
// value, while an absent name or a broken escape such as %zz gives nullopt.
TEST(Form, ReadsTheFirstFieldOfTheName) {
    struct Case {
        const char* body;
        std::optional<std::string> token;
    };
    const Case cases[] = {
        {"token=Ab9-_", "Ab9-_"},
        {"a=1&token=x+y%21&token=second", "x y!"},
        {"tok%65n=z", "z"},
        {"token", ""},
        {"token=", ""},
        {"", std::nullopt},
        {"tokens=1&xtoken=2", std::nullopt},
        {"token=%zz", std::nullopt},
        {"&&token=%41&", "A"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(form_field(c.body, "token"), c.token) << c.body;
    }
}

}  // namespace
}  // namespace calorimon::testing
