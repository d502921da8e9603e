/*
 * Works out the service's addresses: which endpoint to post to, which base its pages have and how
 * to ask for a language. submissions_url turns what the user typed into an endpoint, and page_base
 * goes the other way, from endpoint to page base.
 */
#include "cli/submit/endpoints.h"

#include "common/protocol/paths.h"

namespace calorimon {

const std::string PRODUCTION_BASE_URL = CALORIMON_PRODUCTION_BASE_URL;
// Must stay below PRODUCTION_BASE_URL: globals in one file are initialised from top to bottom, and
// this one reads the other.
const std::string PRODUCTION_API_URL = PRODUCTION_BASE_URL + std::string(SUBMISSIONS_PATH);

ServiceEndpoints default_endpoints() {
    return {PRODUCTION_API_URL, PRODUCTION_BASE_URL, std::string(LOCAL_API_URL),
            std::string(LOCAL_BASE_URL)};
}

std::string page_base(const std::string& api_url, const ServiceEndpoints& endpoints) {
    if (api_url == endpoints.production_api_url) {
        return endpoints.production_base_url;
    }
    if (api_url == endpoints.local_api_url) {
        return endpoints.local_base_url;
    }
    constexpr std::string_view kSuffix = SUBMISSIONS_PATH;
    std::string_view base = api_url;
    // The size test keeps the substr start from wrapping below zero on a short URL.
    while (base.size() >= kSuffix.size() && base.substr(base.size() - kSuffix.size()) == kSuffix) {
        base.remove_suffix(kSuffix.size());
    }
    return std::string(base);
}

std::string submissions_url(std::string_view api_url) {
    const std::size_t scheme_end = api_url.find("://");
    if (scheme_end == std::string_view::npos || scheme_end == 0) {
        return std::string(api_url);
    }
    const std::size_t host_start = scheme_end + 3;
    const std::size_t path_start = api_url.find_first_of("/?#", host_start);
    if (path_start == host_start || host_start == api_url.size()) {
        return std::string(api_url);
    }
    const std::string_view rest =
        path_start == std::string_view::npos ? std::string_view() : api_url.substr(path_start);
    if (!rest.empty() && rest != "/") {
        return std::string(api_url);
    }
    return std::string(api_url.substr(0, path_start)) + std::string(SUBMISSIONS_PATH);
}

std::string in_language(std::string_view url, Lang lang) {
    const char* joint = url.find('?') == std::string_view::npos ? "?lang=" : "&lang=";
    return std::string(url) + joint + std::string(lang_code(lang));
}

}  // namespace calorimon
