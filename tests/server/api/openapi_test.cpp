// The OpenAPI description against the service it describes: every route the service adds is
// described with its method, the upload bodies' schemas name the documents' members as the strict
// reader takes them, and the answers' schemas name the members the JSON answers hold. The answers
// of the real program are checked against the description by tests/openapi/answers_check.py.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "common/protocol/languages.h"
#include "common/protocol/paths.h"
#include "common/protocol/version.h"
#include "server/api/openapi.h"
#include "server/api/result_json.h"
#include "server/support/http_client.h"
#include "server/support/test_service.h"
#include "support/documents.h"

namespace calorimon::testing {
namespace {

using Json = nlohmann::json;
using Names = std::set<std::string>;

// Parses the text anew at each call and hands out a copy, so a test may change or cut up its
// document without touching another's.
Json served_document() {
    return Json::parse(server::openapi_json());
}

Json schema_of(const std::string& name) {
    return served_document().at("components").at("schemas").at(name);
}

// The path a route's pattern is described under: a last "{ids*}" as "{ids}".
std::string described_path(std::string pattern) {
    // Drops each star in the pattern, wherever it stands; the braces and the name stay, as the
    // description needs them.
    pattern.erase(std::remove(pattern.begin(), pattern.end(), '*'), pattern.end());
    return pattern;
}

// Routes give their method as GET while OpenAPI keys the operations of a path in lower case, as
// get.
std::string lower(std::string text) {
    for (char& c : text) {
        // tolower is undefined for a negative char, hence the step through unsigned char.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// A set forgets the order, so comparisons made with it are about names alone.
Names keys_of(const Json& object) {
    Names names;
    for (const auto& [name, value] : object.items()) {
        names.insert(name);
    }
    return names;
}

Names required_of(const Json& schema) {
    return schema.at("required").get<Names>();
}

TEST(OpenApi, DescribesEveryRouteOfTheServiceWithItsMethod) {
    TestService service;
    const Json paths = served_document().at("paths");
    const auto routes = service.service().routes();
    // With no routes the loop below would pass without having checked anything.
    ASSERT_FALSE(routes.empty());
    for (const auto& [method, pattern] : routes) {
        const std::string path = described_path(pattern);
        // Stops here when the path is missing, as the at() after it would throw.
        ASSERT_TRUE(paths.contains(path)) << method << " " << pattern << " is not described";
        EXPECT_TRUE(paths.at(path).contains(lower(method)))
            << method << " " << pattern << " is not described";
    }
    EXPECT_NE(std::find(routes.begin(), routes.end(),
                        std::pair<std::string, std::string>("GET", std::string(OPENAPI_PATH))),
              routes.end());
}

TEST(OpenApi, IsOpenApi31WithTheProgramsVersionAndLanguages) {
    const Json document = served_document();
    EXPECT_EQ(document.at("openapi"), "3.1.0");
    EXPECT_EQ(document.at("info").at("version"), std::string(CLI_VERSION));
    // JSON arrays compare in order, so the description must list the codes in the order of
    // ALL_LANGUAGES.
    Json codes = Json::array();
    for (const Lang lang : ALL_LANGUAGES) {
        codes.push_back(std::string(lang_code(lang)));
    }
    const Json::json_pointer languages("/components/parameters/lang/schema/enum");
    EXPECT_EQ(document.at(languages), codes);
    // the rest is the built-in text as written
    Json embedded = Json::parse(server::embedded_openapi());
    // The version and the language list are the two places where the served document may differ
    // from the built-in one; with both put in, the two must be equal.
    embedded["info"]["version"] = std::string(CLI_VERSION);
    embedded[languages] = codes;
    EXPECT_EQ(embedded, document);
}

TEST(OpenApi, UploadSchemasNameTheDocumentsMembersAsTheReaderTakesThem) {
    SubmissionPayload submission;
    Names always;
    Names appended;
    // The visitor is used for the names, not the values. The names it gives here make up the
    // schema's required list.
    visit_submission_members(submission,
                             [&](std::string_view name, auto&) { always.emplace(name); });
    // Appended members may be left out of an upload: the schema has them among its properties but
    // not in required.
    visit_appended_submission_members(
        submission, [&](std::string_view name, auto&) { appended.emplace(name); });
    const Json result = schema_of("SubmissionDocument");
    EXPECT_EQ(required_of(result), always);
    Names every = always;
    every.insert(appended.begin(), appended.end());
    EXPECT_EQ(keys_of(result.at("properties")), every);

    DebugLogPayload log;
    Names members;
    // A debug log has no members that may be missing, so one set serves for both checks.
    visit_debug_log_members(log, [&](std::string_view name, auto&) { members.emplace(name); });
    const Json debug_log = schema_of("DebugLogDocument");
    EXPECT_EQ(required_of(debug_log), members);
    EXPECT_EQ(keys_of(debug_log.at("properties")), members);

    LoadRecord record;
    // The interval is put in by hand, beside the channels that the visitor names.
    Names channels{"interval"};
    visit_record_channels(record, [&](std::string_view name, auto&) { channels.emplace(name); });
    const Json record_schema = schema_of("Record");
    EXPECT_EQ(required_of(record_schema), channels);
    EXPECT_EQ(keys_of(record_schema.at("properties")), channels);
}

TEST(OpenApi, AnswerSchemasNameTheMembersOfTheJsonAnswers) {
    server::StoredSubmission result{"an-id", 1'700'000'000'000, {}, sample_submission()};
    server::StoredDebugLog log{"a-log-id", 1'700'000'000'000, sample_debug_log()};
    // The comparison is a default one, with nothing filled in, and must still write every member
    // its schema names.
    const struct {
        const char* schema;
        std::string answer;
    } cases[] = {
        {"StoredResult", server::submission_json(result)},
        {"StoredDebugLog", server::debug_log_json(log)},
        {"Comparison", server::comparison_json(result, server::Comparison{})},
        {"SameUpload", server::id_json("an-id")},
        {"Error", server::error_json("why")},
    };
    for (const auto& c : cases) {
        const Json schema = schema_of(c.schema);
        const Names members = keys_of(Json::parse(c.answer));
        EXPECT_EQ(required_of(schema), members) << c.schema;
        EXPECT_EQ(keys_of(schema.at("properties")), members) << c.schema;
    }
    // A new result's headline is described, and left out of the required members.
    const Json accepted = schema_of("Accepted");
    EXPECT_EQ(keys_of(accepted.at("properties")),
              keys_of(Json::parse(server::accepted_json("an-id", "a-token", "A sentence."))));
    EXPECT_EQ(required_of(accepted), (Names{"id", "deleteToken"}));
    const Names health = keys_of(schema_of("Health").at("properties"));
    const server::ReplicaState replica{"db2:5432/calorimon", server::ReplicaHealth::Up, 250};
    // A failure and a replica are both passed so that the answer has every member the schema
    // describes.
    EXPECT_EQ(keys_of(Json::parse(server::health_json("store down", {replica}))), health);
    const Json replicas = Json::parse(server::health_json(std::nullopt, {replica}))["replicas"];
    const Json item = schema_of("Health").at("properties").at("replicas").at("items");
    EXPECT_EQ(keys_of(replicas.at(0)), keys_of(item.at("properties")));
    // The lag of 250 ms is written in seconds, 250 / 1000 = 0.25.
    EXPECT_EQ(replicas.at(0).at("lagSeconds"), 0.25);
}

TEST(OpenApi, IsServedAsCacheableJsonWithAnETag) {
    TestService service;
    const Reply first = http_request(service.port(), "GET", std::string(OPENAPI_PATH));
    ASSERT_EQ(first.status, 200);
    EXPECT_EQ(first.header("content-type"), "application/json");
    EXPECT_EQ(first.body, server::openapi_json());
    EXPECT_NE(first.header("cache-control").find("max-age="), std::string::npos);
    const std::string tag = first.header("etag");
    // Three characters are the least for a tag with something between its two quotes.
    ASSERT_GE(tag.size(), 3u);
    EXPECT_EQ(tag.front(), '"');
    EXPECT_EQ(tag.back(), '"');
    // The tag must stay the same while the text does, or a kept copy would be fetched again in
    // full.
    EXPECT_EQ(http_request(service.port(), "GET", std::string(OPENAPI_PATH)).header("etag"), tag);
}

}  // namespace
}  // namespace calorimon::testing
