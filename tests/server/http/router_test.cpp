/*
 * Fills a Router by hand and checks which of three outcomes match() returns for a method and a
 * path: a route with its parameters, a known path with the wrong method, or no route. The outcomes
 * are alternatives of one variant, so each test asserts the alternative before it reads from it.
 */
#include <gtest/gtest.h>

#include "server/http/router.h"

namespace calorimon::testing {
namespace {

using namespace server;

TEST(Router, FindsRoutesAndSaysWhatIsAllowed) {
    Router router;
    router.add({"POST", "/api/submissions", 10, true, true, {}});
    router.add({"GET", "/api/results/{id}", 0, false, false, {}});
    router.add({"DELETE", "/api/results/{id}", 0, false, false, {}});

    auto found = router.match("GET", "/api/results/abc");
    ASSERT_TRUE(std::holds_alternative<RouteMatch>(found));
    EXPECT_EQ(std::get<RouteMatch>(found).route->pattern, "/api/results/{id}");
    EXPECT_EQ(std::get<RouteMatch>(found).params.at("id"), "abc");

    // HEAD is answered by the GET route of the same path. A path that has just a POST route still
    // refuses it.
    auto head = router.match("HEAD", "/api/results/abc");
    ASSERT_TRUE(std::holds_alternative<RouteMatch>(head));
    EXPECT_EQ(std::get<RouteMatch>(head).route->method, "GET");
    EXPECT_TRUE(std::holds_alternative<MethodNotAllowed>(router.match("HEAD", "/api/submissions")));

    auto wrong = router.match("PUT", "/api/results/abc");
    ASSERT_TRUE(std::holds_alternative<MethodNotAllowed>(wrong));
    // The methods registered for this path are listed in the order they were added.
    EXPECT_EQ(std::get<MethodNotAllowed>(wrong).allow, "GET, DELETE");
    // {id} takes exactly one segment that is not empty, and a trailing slash is not dropped to
    // make a route fit.
    for (const char* path : {"/api/results/", "/api/results/a/b", "/api/submissions/", "/", ""}) {
        EXPECT_TRUE(std::holds_alternative<NoRoute>(router.match("GET", path))) << path;
    }
}

TEST(Router, GivesALastRestSegmentTheRestOfThePath) {
    Router router;
    router.add({"GET", "/compare/{ids*}", 0, false, false, {}});
    const struct {
        const char* path;
        const char* ids;
    } fits[] = {{"/compare/a", "a"},
                {"/compare/a/b", "a/b"},
                {"/compare/a/b/c/d/e", "a/b/c/d/e"},
                {"/compare/", ""},
                {"/compare/a//b/", "a//b/"}};
    // The rest is taken as it stands, with doubled and trailing slashes kept, and it may be empty.
    // The slash before it is still required, so /compare alone finds no route.
    for (const auto& c : fits) {
        auto found = router.match("GET", c.path);
        ASSERT_TRUE(std::holds_alternative<RouteMatch>(found)) << c.path;
        EXPECT_EQ(std::get<RouteMatch>(found).params.at("ids"), c.ids) << c.path;
    }
    for (const char* path : {"/compare", "/comparex/a", "/", ""}) {
        EXPECT_TRUE(std::holds_alternative<NoRoute>(router.match("GET", path))) << path;
    }
}

}  // namespace
}  // namespace calorimon::testing
