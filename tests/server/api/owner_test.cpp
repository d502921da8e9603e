// An upload's owner: the delete token answered to the upload, the delete pages, and the badge of a
// result, over the service started in this process.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <future>

#include "server/store/pg/pg_store.h"
#include "server/support/http_client.h"
#include "server/support/test_database.h"
#include "server/support/test_service.h"
#include "support/documents.h"

namespace calorimon::testing {
namespace {

using Json = nlohmann::json;

constexpr const char* FORM = "application/x-www-form-urlencoded";

// An upload as the service answered it.
struct Posted {
    std::string id;
    // Needed to delete the upload later. It is told in the answer to the new upload and not in the
    // answer to a retry, so a test must keep it from here.
    std::string token;
};

// A test that goes on after a failed upload gets empty strings, since a function with a return
// value cannot use ASSERT and parsing another answer could throw.
Posted post(int port, const std::string& target, const std::string& body) {
    const Reply reply = post_json(port, target, body);
    EXPECT_EQ(reply.status, 201) << reply.body;
    if (reply.status != 201) {
        return {};
    }
    const Json answer = Json::parse(reply.body);
    return {answer.at("id"), answer.at("deleteToken")};
}

// Sending the same payload twice to one service is a retry, answered 200 without a token, and
// post() reports that as a failure. A second result therefore needs a changed figure.
Posted post_result(int port, const SubmissionPayload& payload = sample_submission()) {
    return post(port, "/api/submissions", to_json(payload));
}

// The token goes into the form unescaped, which works because it is made of letters, digits, - and
// _ alone.
Reply delete_with(int port, const std::string& page, const std::string& token) {
    return http_request(port, "POST", page, "token=" + token, FORM);
}

std::string result_delete_page(const std::string& id) {
    return "/results/" + id + "/delete";
}

// The number of other results the result's CPU is compared with.
std::int64_t others_of(int port, const std::string& id) {
    const Reply reply = http_request(port, "GET", "/api/compare/" + id);
    EXPECT_EQ(reply.status, 200) << reply.body;
    return reply.status == 200
               ? Json::parse(reply.body).at("cpu").at("all").at("standing").at("others").get<int>()
               : -1;
}

TEST(Owner, GetsADeleteTokenWithANewUploadAndNoneWithARetry) {
    TestService service;
    const std::string body = to_json(sample_submission());
    const Reply first = post_json(service.port(), "/api/submissions", body);
    ASSERT_EQ(first.status, 201) << first.body;
    const std::string token = Json::parse(first.body).at("deleteToken");
    EXPECT_EQ(token.size(), 22u);
    EXPECT_EQ(
        token.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
                                "-_"),
        std::string::npos);
    // The same body again is known as the upload already stored: 200 in place of 201, and the
    // token is not told a second time.
    const Reply retry = post_json(service.port(), "/api/submissions", body);
    EXPECT_EQ(retry.status, 200);
    EXPECT_FALSE(Json::parse(retry.body).contains("deleteToken"));
    const Posted log = post(service.port(), "/api/debug-logs", to_json(sample_debug_log()));
    EXPECT_EQ(log.token.size(), 22u);
    EXPECT_NE(log.token, token);
}

// Returns the text of a page's first heading, its character references read.
std::string headline_of_page(const std::string& page) {
    // The tag is matched letter for letter. A page without it gives an empty text, which the
    // caller's comparison with a non-empty headline turns into a failure.
    const std::string open = "<h1 id=\"headline\">";
    const std::size_t start = page.find(open);
    if (start == std::string::npos) {
        return "";
    }
    // The length runs from the end of the opening tag to the closing one: with the 18-character
    // tag at 100 and the closing one at 140, the text is the 22 characters from 118.
    std::string text =
        page.substr(start + open.size(), page.find("</h1>", start) - start - open.size());
    // The ampersand's reference is read last. Read first, the page's &amp;lt; would become &lt;
    // and then a less-than sign, although it stands for the four characters &lt; themselves.
    for (const auto& [reference, character] : {std::pair<std::string, std::string>{"&#39;", "'"},
                                               {"&quot;", "\""},
                                               {"&lt;", "<"},
                                               {"&gt;", ">"},
                                               {"&amp;", "&"}}) {
        // The search goes on behind the character just put in, so an ampersand that came out of a
        // reference does not start another one.
        for (std::size_t at = text.find(reference); at != std::string::npos;
             at = text.find(reference, at + character.size())) {
            text.replace(at, reference.size(), character);
        }
    }
    return text;
}

TEST(Owner, ANewResultsAnswerEndsWithItsHeadlineInTheLanguageAsked) {
    TestService service;
    const int port = service.port();
    SubmissionPayload payload = sample_submission();
    struct Case {
        std::string query;
        std::vector<std::pair<std::string, std::string>> headers;
        std::string lang;
    };
    // The query names the language, then the header, where ar without a weight counts as 1 and
    // beats en at 0.5; with neither the answer is in English.
    const std::vector<Case> cases = {
        {"?lang=de", {}, "de"},
        {"", {{"Accept-Language", "ar, en;q=0.5"}}, "ar"},
        {"", {}, "en"},
    };
    for (const Case& c : cases) {
        payload.cpuTempLoad = *payload.cpuTempLoad + 1.0;  // a new upload each time
        const Reply reply = http_request(port, "POST", "/api/submissions" + c.query,
                                         to_json(payload), "application/json", c.headers);
        ASSERT_EQ(reply.status, 201) << reply.body;
        // An ordered object keeps the members as they were written; the plain Json type sorts them
        // by name and would give deleteToken, headline, id.
        const nlohmann::ordered_json answer = nlohmann::ordered_json::parse(reply.body);
        std::vector<std::string> members;
        for (const auto& member : answer.items()) {
            members.push_back(member.key());
        }
        EXPECT_EQ(members, (std::vector<std::string>{"id", "deleteToken", "headline"}));
        const std::string id = answer.at("id");
        const Reply page = http_request(port, "GET", "/results/" + id + "?lang=" + c.lang);
        const std::string headline = answer.at("headline");
        EXPECT_FALSE(headline.empty());
        EXPECT_EQ(headline, headline_of_page(page.body)) << c.lang;
    }
}

TEST(Owner, DeletesAResultWithItsTokenAndOnlyWithIt) {
    TestService service;
    const int port = service.port();
    const Posted mine = post_result(port);
    const std::string page = result_delete_page(mine.id);

    const Reply form = http_request(port, "GET", page);
    ASSERT_EQ(form.status, 200);
    EXPECT_NE(form.body.find("method=\"post\""), std::string::npos);
    EXPECT_NE(form.body.find("type=\"password\""), std::string::npos);
    EXPECT_NE(form.body.find("permanent"), std::string::npos);
    EXPECT_NE(form.header("content-security-policy").find("form-action 'self'"), std::string::npos);
    EXPECT_EQ(form.header("set-cookie"), "");

    // A token of the right length that is not this upload's: the answer is 403 with the form
    // again, and the result stays.
    const Reply wrong = delete_with(port, page, "AAAAAAAAAAAAAAAAAAAAAA");
    EXPECT_EQ(wrong.status, 403);
    EXPECT_NE(wrong.body.find("type=\"password\""), std::string::npos);  // the form again
    EXPECT_EQ(http_request(port, "GET", "/api/results/" + mine.id).status, 200);
    EXPECT_EQ(http_request(port, "POST", page, "", FORM).status, 403);
    // The right token under another field name counts as none, just as an empty body does.
    EXPECT_EQ(http_request(port, "POST", page, "other=" + mine.token, FORM).status, 403);

    const Reply right = delete_with(port, page, mine.token);
    EXPECT_EQ(right.status, 200) << right.body;
    EXPECT_NE(right.body.find("deleted"), std::string::npos);
    EXPECT_EQ(right.header("set-cookie"), "");
    EXPECT_EQ(http_request(port, "GET", "/api/results/" + mine.id).status, 404);
    EXPECT_EQ(http_request(port, "GET", "/results/" + mine.id).status, 404);
    EXPECT_EQ(delete_with(port, page, mine.token).status, 404);  // already gone
    EXPECT_EQ(http_request(port, "GET", page).status, 404);
    for (const Reply& page_seen : {form, wrong, right}) {
        EXPECT_EQ(page_seen.body.find(mine.token), std::string::npos);
    }
}

TEST(Owner, AnswersUnknownIdsWrongTypesAndLargeBodiesBeforeLookingForTheUpload) {
    TestService service;
    const int port = service.port();
    const Posted mine = post_result(port);
    const std::string page = result_delete_page(mine.id);
    const std::string unknown = "AAAAAAAAAAAAAAAAAAAAAA";
    EXPECT_EQ(http_request(port, "GET", result_delete_page(unknown)).status, 404);
    EXPECT_EQ(delete_with(port, result_delete_page(unknown), mine.token).status, 404);
    EXPECT_EQ(delete_with(port, "/results/not-an-id/delete", mine.token).status, 404);
    // A result's id under the debug pages finds nothing, even with the right token: the two kinds
    // of upload are looked up apart.
    EXPECT_EQ(delete_with(port, "/debug/" + mine.id + "/delete", mine.token).status, 404);
    // The token is right here and in the plain text request after it, so it is the type of the
    // body that stops them.
    EXPECT_EQ(
        http_request(port, "POST", page, Json{{"token", mine.token}}.dump(), "application/json")
            .status,
        415);
    EXPECT_EQ(http_request(port, "POST", page, "token=" + mine.token, "text/plain").status, 415);
    EXPECT_EQ(http_request(port, "POST", page, "token=" + mine.token + std::string(2000, 'x'), FORM)
                  .status,
              413);
    EXPECT_EQ(http_request(port, "DELETE", page).status, 405);
    EXPECT_EQ(http_request(port, "GET", "/api/results/" + mine.id).status, 200);  // still there
}

TEST(Owner, ForgetsEveryKeptAnswerThatCountedADeletedResult) {
    TestService service;
    const int port = service.port();
    const Posted kept = post_result(port);
    SubmissionPayload other = sample_submission();
    // Another load temperature makes this a second result and not a retry, while the CPU stays the
    // same, so the two are compared with each other.
    other.cpuTempLoad = 90.0;
    const Posted gone = post_result(port, other);
    // every answer asked once, so that it is kept
    EXPECT_EQ(others_of(port, kept.id), 1);
    EXPECT_EQ(others_of(port, gone.id), 1);
    for (const std::string& path :
         {"/results/" + kept.id, "/results/" + gone.id, "/api/results/" + gone.id,
          "/results/" + gone.id + "/badge.svg", "/results/" + kept.id + "/badge.svg"}) {
        EXPECT_EQ(http_request(port, "GET", path).status, 200) << path;
    }
    const std::string kept_badge =
        http_request(port, "GET", "/results/" + kept.id + "/badge.svg").body;

    EXPECT_EQ(delete_with(port, result_delete_page(gone.id), gone.token).status, 200);
    for (const std::string& path :
         {"/results/" + gone.id, "/api/results/" + gone.id, "/api/compare/" + gone.id,
          "/results/" + gone.id + "/badge.svg"}) {
        EXPECT_EQ(http_request(port, "GET", path).status, 404) << path;
    }
    // The kept result now has no others, 1 - 1 = 0, and its badge must change with that: an answer
    // kept from before the delete would still count the deleted result.
    EXPECT_EQ(others_of(port, kept.id), 0);
    EXPECT_NE(http_request(port, "GET", "/results/" + kept.id + "/badge.svg").body, kept_badge);
    const Reply metrics = http_request(port, "GET", "/metrics");
    EXPECT_NE(metrics.body.find("calorimon_stored_rows{table=\"submissions\"} 1\n"),
              std::string::npos)
        << metrics.body;
}

TEST(Owner, DeletesADebugLogWithItsToken) {
    TestService service;
    const int port = service.port();
    const Posted log = post(port, "/api/debug-logs", to_json(sample_debug_log()));
    const Posted result = post_result(port);
    const std::string page = "/debug/" + log.id + "/delete";
    ASSERT_EQ(http_request(port, "GET", "/debug/" + log.id).status, 200);
    ASSERT_EQ(http_request(port, "GET", "/api/debug-logs/" + log.id).status, 200);
    EXPECT_EQ(http_request(port, "GET", page).status, 200);
    EXPECT_EQ(delete_with(port, page, result.token).status, 403);  // another upload's token
    EXPECT_EQ(delete_with(port, page, log.token).status, 200);
    EXPECT_EQ(http_request(port, "GET", "/debug/" + log.id).status, 404);
    EXPECT_EQ(http_request(port, "GET", "/api/debug-logs/" + log.id).status, 404);
    EXPECT_EQ(delete_with(port, page, log.token).status, 404);
    EXPECT_EQ(http_request(port, "GET", "/api/results/" + result.id).status, 200);
}

TEST(Owner, DeletesCountAgainstTheUploadRateLimit) {
    server::ServiceOptions options = TestService::quiet();
    // The upload and the wrong delete use up both requests of the minute, so the third gets 429
    // although its token is right.
    options.rate_limit_per_minute = 2;
    TestService service(options);
    const int port = service.port();
    const Posted mine = post_result(port);
    const std::string page = result_delete_page(mine.id);
    EXPECT_EQ(delete_with(port, page, "wrong").status, 403);
    const Reply limited = delete_with(port, page, mine.token);
    EXPECT_EQ(limited.status, 429);
    EXPECT_NE(limited.header("retry-after"), "");
    EXPECT_EQ(http_request(port, "GET", page).status, 200);  // the form itself is not limited
    // At 2 requests a minute one comes back every 60,000 / 2 = 30,000 ms, just enough for the
    // delete that was refused.
    service.clock().advance(30'000);
    EXPECT_EQ(delete_with(port, page, mine.token).status, 200);
}

TEST(Badge, SaysTheResultsFigureAndStandingAndMayBeKept) {
    TestService service;
    const int port = service.port();
    const Posted mine = post_result(port);
    const Reply badge = http_request(port, "GET", "/results/" + mine.id + "/badge.svg");
    ASSERT_EQ(badge.status, 200);
    EXPECT_EQ(badge.header("content-type"), "image/svg+xml");
    EXPECT_NE(badge.header("cache-control").find("max-age="), std::string::npos);
    EXPECT_NE(badge.header("etag"), "");
    EXPECT_EQ(badge.header("content-security-policy"), "default-src 'none'");
    EXPECT_NE(badge.body.find("+59 °C over room"), std::string::npos) << badge.body;
    // The store holds no other result of this CPU, so the badge says first in place of a standing
    // among others.
    EXPECT_NE(badge.body.find("the first AMD Ryzen 7 5800X 8-Core Processor run here"),
              std::string::npos)
        << badge.body;
    EXPECT_EQ(http_request(port, "GET", "/results/AAAAAAAAAAAAAAAAAAAAAA/badge.svg").status, 404);
    EXPECT_EQ(http_request(port, "GET", "/results/nope/badge.svg").status, 404);
}

TEST(Badge, AKeptCopyNamedByItsTagIsAnsweredNotModified) {
    TestService service;
    const int port = service.port();
    const std::string target = "/results/" + post_result(port).id + "/badge.svg";
    const std::string tag = http_request(port, "GET", target).header("etag");
    ASSERT_NE(tag, "");
    // A matching tag is answered 304 with an empty body, as the client has the picture already; a
    // tag that does not match gets the whole picture.
    const Reply same = http_request(port, "GET", target, "", "", {{"If-None-Match", tag}});
    EXPECT_EQ(same.status, 304);
    EXPECT_EQ(same.body, "");
    const Reply other =
        http_request(port, "GET", target, "", "", {{"If-None-Match", "\"something-else\""}});
    EXPECT_EQ(other.status, 200);
    EXPECT_NE(other.body, "");
}

// Two instances of the service over one PostgreSQL database.
class TwoInstances : public ::testing::Test {
  protected:
    void SetUp() override {
        // Has to come before the URL is read, which may be missing without a database. A skipped
        // SetUp is still followed by TearDown, where resetting empty pointers does nothing.
        SKIP_WITHOUT_POSTGRES();
        const auto url = schema_url(*test_database_url(), schema_for(dir_.path()));
        ASSERT_TRUE(url);
        // Both stores open the same URL, and so the same schema, but are separate objects: what
        // one instance deletes is gone from the database the other reads, though not from the
        // answers the other has kept.
        for (auto* store : {&one_store_, &two_store_}) {
            auto opened = server::PgStore::open({*url, 4, server::CommitMode::Group, {}});
            ASSERT_TRUE(std::holds_alternative<std::unique_ptr<server::PgStore>>(opened))
                << std::get<server::StoreFailure>(opened).message;
            *store = std::move(std::get<std::unique_ptr<server::PgStore>>(opened));
        }
        one_ = std::make_unique<TestService>(TestService::quiet(), server::ConnectionLimits{},
                                             one_store_.get());
        two_ = std::make_unique<TestService>(TestService::quiet(), server::ConnectionLimits{},
                                             two_store_.get());
    }
    void TearDown() override {
        // The services use the stores through plain pointers, so they stop first.
        two_.reset();
        one_.reset();
    }

    TempDir dir_;
    // Declared before the services, so that destruction without TearDown keeps the same order:
    // services, then stores, then the folder.
    std::unique_ptr<server::PgStore> one_store_, two_store_;
    std::unique_ptr<TestService> one_, two_;
};

TEST_F(TwoInstances, DeleteARacedResultOnceAndForgetItWithinTheirMemorysAge) {
    const int one = one_->port();
    const int two = two_->port();
    for (int round = 0; round < 5; ++round) {
        SubmissionPayload p = sample_submission();
        // A figure of its own for each round, 70 to 74, makes every upload new, so each has a
        // token.
        p.cpuTempLoad = 70.0 + round;
        const Posted mine = post_result(one, p);
        ASSERT_EQ(http_request(two, "GET", "/api/results/" + mine.id).status, 200);  // kept by two
        const std::string page = result_delete_page(mine.id);
        // The async policy starts a thread at once; the default one might put the call off until
        // get() and run the deletes one after the other.
        auto first =
            std::async(std::launch::async, [&] { return delete_with(one, page, mine.token); });
        auto second =
            std::async(std::launch::async, [&] { return delete_with(two, page, mine.token); });
        const int a = first.get().status;
        const int b = second.get().status;
        // Either instance may win, so the smaller and the larger status are checked: one delete
        // must succeed and the other find nothing.
        EXPECT_EQ(std::min(a, b), 200) << a << " " << b;
        EXPECT_EQ(std::max(a, b), 404) << a << " " << b;
        EXPECT_EQ(http_request(one, "GET", "/results/" + mine.id).status, 404);
    }
    // an answer two kept before one deleted it goes with its age
    const Posted late = post_result(one);
    ASSERT_EQ(http_request(two, "GET", "/api/results/" + late.id).status, 200);
    EXPECT_EQ(delete_with(one, result_delete_page(late.id), late.token).status, 200);
    // Nothing told the second instance of the delete, so it may answer from memory until the age
    // runs out; one millisecond past it, the store is asked again.
    two_->clock().advance(server::STORED_MAX_AGE_MS + 1);
    EXPECT_EQ(http_request(two, "GET", "/api/results/" + late.id).status, 404);
    // The kept row counts must agree with the tables: a raced delete that was counted twice would
    // show here as a drift.
    auto drift = one_store_->count_drift();
    ASSERT_TRUE(std::holds_alternative<server::CountDrift>(drift));
    for (const auto& [table, rows] : std::get<server::CountDrift>(drift)) {
        EXPECT_EQ(rows, 0) << table;
    }
}

}  // namespace
}  // namespace calorimon::testing
