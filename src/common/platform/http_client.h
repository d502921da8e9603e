#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace calorimon {

// The service stored the document under this id.
struct Accepted {
    std::string id;
    std::optional<std::string> delete_token = {};  // what deletes it, when the service gave one
};
// The service answered with a status outside 200 to 299.
struct Rejected {
    std::string message;
    std::uint16_t status = 0;
};
// No usable answer.
struct Failed {
    std::string error;
};
// The service answered with a redirect (3xx), which is never followed: nothing was stored, and
// the document went to no other host.
struct Redirected {
    std::string location;  // where it pointed, as an absolute URL; empty when it named none
    std::uint16_t status = 0;
};

// Return whether two outcomes of one kind carry the same values.
inline bool operator==(const Accepted& a, const Accepted& b) {
    return a.id == b.id && a.delete_token == b.delete_token;
}
inline bool operator==(const Rejected& a, const Rejected& b) {
    return a.message == b.message && a.status == b.status;
}
inline bool operator==(const Failed& a, const Failed& b) {
    return a.error == b.error;
}
inline bool operator==(const Redirected& a, const Redirected& b) {
    return a.location == b.location && a.status == b.status;
}

using SubmitOutcome = std::variant<Accepted, Rejected, Failed, Redirected>;

// Posts JSON documents.
class HttpClient {
  public:
    virtual ~HttpClient() = default;
    // Posts the body to the URL and returns what came of it; never throws.
    virtual SubmitOutcome post_document(const std::string& url, const std::string& body) = 0;
};

}  // namespace calorimon
