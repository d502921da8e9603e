// The service program with an upload's owner: the delete token reaches no log line and no page,
// and a badge of a hostile model name is well-formed XML to a real parser.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "server/support/http_client.h"
#include "server/support/server_process.h"
#include "support/documents.h"
#include "support/fixture.h"

namespace calorimon::testing {
namespace {

using Json = nlohmann::json;

// Uploads a result whose CPU model is full of markup, then visits its pages, its badge and its
// delete form, ending with a wrong token, the right one and the right one again. The replies are
// kept in order, so that one loop can check each status and search each body for the token. The
// badge is then parsed by a separate program, and the service's log is searched last, when the
// requests have been made.
constexpr const char* FORM = "application/x-www-form-urlencoded";

// Whether python3's XML parser reads the file, finds an <svg> root and no element named script.
bool parses_as_svg(const std::string& path) {
    const std::string command =
        "python3 -c \"import sys, xml.dom.minidom as m; d = m.parse(sys.argv[1]); "
        "assert d.documentElement.tagName == 'svg'; "
        "assert not d.getElementsByTagName('script')\" '" +
        path + "'";
    // Zero means that python3 ran, the file parsed and both assertions held; a missing python3
    // gives false as well.
    return std::system(command.c_str()) == 0;
}

TEST(OwnerE2e, TheDeleteTokenReachesNoLogLineAndNoPage) {
    const TempDir dir;
    ServerProcess server(dir.path() + "/data", 0);
    ASSERT_GT(server.port(), 0) << server.log();
    const int port = server.port();
    SubmissionPayload payload = sample_submission();
    payload.cpuModel = "Evil <script>alert(1)</script> & Co \"9000\"";
    const Reply posted = post_json(port, "/api/submissions", to_json(payload));
    ASSERT_EQ(posted.status, 201) << posted.body;
    const std::string id = Json::parse(posted.body).at("id");
    const std::string token = Json::parse(posted.body).at("deleteToken");
    const std::string page = "/results/" + id + "/delete";

    std::vector<Reply> seen;
    seen.push_back(http_request(port, "GET", "/results/" + id));
    seen.push_back(http_request(port, "GET", "/api/results/" + id));
    seen.push_back(http_request(port, "GET", "/results/" + id + "/badge.svg"));
    seen.push_back(http_request(port, "GET", page));
    // The order matters: the altered token is refused with 403 while the result still exists, the
    // right one deletes it, and the repeat finds nothing and gets 404.
    seen.push_back(http_request(port, "POST", page, "token=" + token + "x", FORM));
    seen.push_back(http_request(port, "POST", page, "token=" + token, FORM));
    seen.push_back(http_request(port, "POST", page, "token=" + token, FORM));
    const int expected[] = {200, 200, 200, 200, 403, 200, 404};
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].status, expected[i]) << i << ": " << seen[i].body;
        EXPECT_EQ(seen[i].body.find(token), std::string::npos) << i;
    }

    const std::string svg_path = dir.path() + "/badge.svg";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the parser opens it.
    std::ofstream(svg_path) << seen[2].body;
    EXPECT_TRUE(parses_as_svg(svg_path)) << seen[2].body;
    // The name must appear in escaped form; a badge that simply dropped it would also parse.
    EXPECT_NE(seen[2].body.find("&lt;script&gt;"), std::string::npos) << seen[2].body;

    const std::string log = server.log();
    // Shows that the delete requests were logged at all, without which the token's absence would
    // prove nothing.
    EXPECT_NE(log.find("/results/" + id + "/delete"), std::string::npos) << log;
    EXPECT_EQ(log.find(token), std::string::npos) << log;
}

}  // namespace
}  // namespace calorimon::testing
