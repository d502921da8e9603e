/*
 * Completes the built-in API description when asked, filling in the program version and the
 * language codes from their definitions in code, so neither has to be kept by hand in the JSON.
 */
#include "server/api/openapi.h"

#include <nlohmann/json.hpp>

#include "common/protocol/languages.h"
#include "common/protocol/version.h"

namespace calorimon::server {

std::string openapi_json() {
    // The ordered type keeps the members in their written order.
    nlohmann::ordered_json document = nlohmann::ordered_json::parse(embedded_openapi());
    document["info"]["version"] = std::string(CLI_VERSION);
    nlohmann::ordered_json codes = nlohmann::ordered_json::array();
    for (const Lang lang : ALL_LANGUAGES) {
        codes.push_back(std::string(lang_code(lang)));
    }
    document["components"]["parameters"]["lang"]["schema"]["enum"] = std::move(codes);
    return document.dump();
}

}  // namespace calorimon::server
