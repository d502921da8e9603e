#pragma once

#include <optional>
#include <string>

#include "cli/i18n/messages.h"
#include "cli/submit/sent.h"
#include "common/platform/environment.h"
#include "common/platform/http_client.h"
#include "common/platform/platform.h"
#include "common/protocol/documents.h"

namespace calorimon {

// Returns the file of the results this machine sent: "sent" in the state folder; nullopt when
// there is no state folder.
std::optional<std::string> sent_list_path(const Environment& env);

// Returns the entry the sent list keeps for an accepted result: its id, page, delete page and
// token, with the local time and the document's test type and cooler.
SentResult sent_entry(const SubmissionPayload& payload, const Accepted& accepted,
                      const std::string& link, const std::string& delete_link,
                      const std::string& local_time);

// Adds the result to the sent list; says so on standard error when it cannot be kept.
void keep_sent(const SentResult& result, const Messages& messages, const Platform& platform,
               const Environment& env);

// Prints the results this machine sent, newest first, each wrapped to the terminal's width;
// returns the exit status (1 when the list cannot be read).
int list_mine(const Messages& messages, const Platform& platform, const Environment& env);

// Asks whether to delete the kept result with the id and, after a yes, deletes it on the service
// with its kept token, saying the service's answer; a result deleted or already gone leaves the
// list. Returns 0 when it was deleted or gone (or the answer was no), else 1.
int delete_mine(const std::string& id, const Messages& messages, const Platform& platform,
                const Environment& env, HttpClient& http);

}  // namespace calorimon
