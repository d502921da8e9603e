#pragma once

#include <string>
#include <string_view>

#include "common/protocol/languages.h"
#include "common/protocol/version.h"

namespace calorimon {

// Scheme and host of the production service (a build setting).
extern const std::string PRODUCTION_BASE_URL;
// PRODUCTION_BASE_URL followed by "/api/submissions".
extern const std::string PRODUCTION_API_URL;
inline constexpr std::string_view LOCAL_BASE_URL = "http://localhost:3000";
inline constexpr std::string_view LOCAL_API_URL = "http://localhost:3000/api/submissions";

// The submission endpoints a delivery may use and the page bases that belong to them.
struct ServiceEndpoints {
    std::string production_api_url;
    std::string production_base_url;
    std::string local_api_url;
    std::string local_base_url;
};

// Returns the built-in endpoints: PRODUCTION_API_URL, PRODUCTION_BASE_URL, LOCAL_API_URL and
// LOCAL_BASE_URL.
ServiceEndpoints default_endpoints();

// Returns the page base of a submissions endpoint: the production base for the production
// endpoint, the local base for the local one, else the URL with every trailing "/api/submissions"
// removed.
std::string page_base(const std::string& api_url, const ServiceEndpoints& endpoints);

// Returns the address asking for answers in the language: "…?lang=fr" ("&lang=fr" when it has a
// query already).
std::string in_language(std::string_view url, Lang lang);

// Returns the submissions endpoint an --api-url value names: a URL with no path (or the path "/")
// is the service's base, followed by "/api/submissions"; any other text is the endpoint itself.
std::string submissions_url(std::string_view api_url);

}  // namespace calorimon
