/*
 * Keeps a local list of the results sent from this machine, prints it, and deletes a result from
 * the service on request. sent_entry builds a record and keep_sent adds it to the list file;
 * list_mine and delete_mine both load the file through kept_results. A deletion goes in a fixed
 * order: find the entry, ask, post its token to its delete link, and drop the entry only once
 * report_answer says that the service no longer has the result. The file is the state these
 * functions share, and each of them derives its path from the environment anew.
 */
#include "cli/app/mine.h"

#include <algorithm>

#include "cli/app/prompts.h"
#include "cli/app/report.h"
#include "cli/app/style.h"
#include "cli/submit/outcome_lines.h"
#include "cli/submit/unsent.h"
#include "common/protocol/kinds.h"
#include "common/util/encoding.h"
#include "common/util/terminal_text.h"
#include "common/util/text.h"

namespace calorimon {
namespace {

constexpr const char* kNoStateFolder = "HOME and XDG_STATE_HOME are not set";

// Returns how a kept test type is shown: "CPU", "GPU" or "CPU + GPU".
std::string test_words(std::string_view test) {
    const std::optional<TestType> type = parse_test_type(test);
    if (!type) {
        // A test type that doesn't parse is shown as the list has it, so one unknown word doesn't
        // stop the rest from printing.
        return terminal_text(test);
    }
    switch (*type) {
        case TestType::Cpu:
            return "CPU";
        case TestType::Gpu:
            return "GPU";
        case TestType::Both:
            return "CPU + GPU";
    }
    // Reached only if the value is none of the enumerators above; the function still has to return
    // a string then.
    return {};
}

// Returns how a kept cooler is shown: a cooling type's name in the language, else as kept.
std::string cooler_words(std::string_view cooler, const Messages& messages) {
    if (const std::optional<CoolingType> type = parse_cooling_type(cooler)) {
        return std::string(cooling_display_name(*type, messages));
    }
    return terminal_text(cooler);
}

std::string entry_lines(const Console& console, const SentResult& result,
                        const Messages& messages) {
    std::string facts = terminal_text(result.time) + " · " + test_words(result.test);
    if (!result.cooler.empty()) {
        facts += " · " + cooler_words(result.cooler, messages);
    }
    // Only the facts are wrapped. The link is added outside wrap_words, so a narrow terminal
    // doesn't get line breaks put into it.
    const std::size_t width = console.columns(Stream::Out);
    return "\n  " + console.paint(Stream::Out, terminal_text(result.id), styles::bold_yellow) +
           "\n" + wrap_words(facts, width, "    ") + "    " +
           console.paint(Stream::Out, terminal_text(result.link), styles::cyan) + "\n";
}

// Returns the line that says the list cannot be used, for standard error.
std::string problem_line(const Console& console, std::string_view label, std::string_view text) {
    return failure_line(console, label, text);
}

// Returns the kept results, or nullopt after saying on standard error why they cannot be read.
std::optional<std::vector<SentResult>> kept_results(const Messages& messages,
                                                    const Platform& platform,
                                                    const Environment& env) {
    const std::optional<std::string> path = sent_list_path(env);
    if (!path) {
        // Having no state folder counts as having kept nothing, not as a failure: list_mine then
        // prints its "nothing" line and returns 0, and delete_mine reports the id as unknown.
        return std::vector<SentResult>{};
    }
    auto read = SentList(platform.fs, *path).read();
    if (auto* problem = std::get_if<SentListProblem>(&read)) {
        platform.console.err(
            problem_line(platform.console, messages.mine_heading, problem->description));
        return std::nullopt;
    }
    // The problem case has returned above, so the variant holds the results here and std::get
    // can't throw.
    return std::get<std::vector<SentResult>>(std::move(read));
}

}  // namespace

std::optional<std::string> sent_list_path(const Environment& env) {
    const std::optional<std::string> folder = state_folder(env);
    return folder ? std::optional<std::string>(*folder + "/sent") : std::nullopt;
}

SentResult sent_entry(const SubmissionPayload& payload, const Accepted& accepted,
                      const std::string& link, const std::string& delete_link,
                      const std::string& local_time) {
    SentResult entry;
    entry.id = accepted.id;
    entry.time = local_time;
    entry.test = payload.testType;
    // The model wins over the type, and the entry gets "" when the document has neither.
    // entry_lines leaves the cooler out for "", and cooler_words translates the text only if it
    // parses as a cooling type.
    entry.cooler = payload.coolingModel.value_or(payload.coolingType.value_or(""));
    entry.link = link;
    entry.delete_link = delete_link;
    // An empty token marks an entry that can't be deleted from here; delete_mine turns it away
    // before asking anything.
    entry.token = accepted.delete_token.value_or("");
    return entry;
}

void keep_sent(const SentResult& result, const Messages& messages, const Platform& platform,
               const Environment& env) {
    const std::optional<std::string> path = sent_list_path(env);
    // A missing folder is made into a SentListProblem too, so both kinds of failure end in the one
    // message below. The caller gets no result to check.
    const std::optional<SentListProblem> problem =
        path ? SentList(platform.fs, *path).add(result) : SentListProblem{kNoStateFolder};
    if (problem) {
        platform.console.err(
            "  " + fill_first(messages.sent_not_kept, terminal_text(problem->description)) + "\n");
    }
}

int list_mine(const Messages& messages, const Platform& platform, const Environment& env) {
    Console& console = platform.console;
    const std::optional<std::vector<SentResult>> results = kept_results(messages, platform, env);
    if (!results) {
        // kept_results has already printed the reason, so only the exit status is left to give.
        return 1;
    }
    if (results->empty()) {
        console.out("  " + std::string(messages.mine_nothing) + "\n");
        return 0;
    }
    print_section(console, messages.mine_heading);
    std::string text;
    // Walks the list from its back, so the order on screen is newest first as long as entries are
    // stored in the order they were sent.
    for (auto it = results->rbegin(); it != results->rend(); ++it) {
        text += entry_lines(console, *it, messages);
    }
    text += "\n" + wrap_words(messages.mine_delete_hint, console.columns(Stream::Out), "  ") +
            "    calorimon --delete ID\n";
    console.out(text);
    return 0;
}

namespace {

// Says what the service answered to the delete; returns whether the result left the service.
bool report_answer(const FormOutcome& outcome, const std::string& id, const Messages& messages,
                   Console& console) {
    const std::string shown_id = terminal_text(id);
    // Without an answer the result may still be on the service, so false keeps the entry and the
    // token needed for another try.
    if (const auto* failed = std::get_if<Failed>(&outcome)) {
        console.err(
            failure_line(console, fill_first(messages.delete_failed, shown_id), failed->error));
        return false;
    }
    const std::uint16_t status = std::get<FormAnswer>(outcome).status;
    if (status == 200) {
        console.out("  " + console.paint(Stream::Out, "✓", styles::success) + " " +
                    fill_first(messages.delete_done, shown_id) + "\n");
        return true;
    }
    // A 404 counts as success because there is nothing left to delete; as a failure it would keep
    // the entry in the list after each further attempt.
    if (status == 404) {
        console.out("  " + fill_first(messages.delete_gone, shown_id) + "\n");
        return true;
    }
    console.err(failure_line(console, fill_first(messages.delete_refused, shown_id),
                             "HTTP " + std::to_string(status)));
    return false;
}

}  // namespace

int delete_mine(const std::string& id, const Messages& messages, const Platform& platform,
                const Environment& env, HttpClient& http) {
    Console& console = platform.console;
    const std::optional<std::vector<SentResult>> results = kept_results(messages, platform, env);
    if (!results) {
        return 1;
    }
    const auto found = std::find_if(results->begin(), results->end(),
                                    [&id](const SentResult& r) { return r.id == id; });
    // The end test must come first, since found can't be dereferenced when no id matched. An entry
    // without a token gets the same message as an unknown id.
    if (found == results->end() || found->token.empty()) {
        console.err("  " + fill_first(messages.delete_unknown, terminal_text(id)) + "\n");
        return 1;
    }
    console.out(entry_lines(console, *found, messages));
    console.out("\n  " + fill_first(messages.delete_question, terminal_text(id)) + " ");
    // End of input reads as an empty answer, which is not a yes, so nothing is deleted and the
    // status is 0.
    if (!yes_answer(read_answer(console), messages.preview_yes_words)) {
        console.out("  " + std::string(messages.delete_not_done) + "\n");
        return 0;
    }
    // The token is percent-encoded so that a character such as "&" or "+" in it isn't read as form
    // syntax.
    const FormOutcome outcome =
        http.post_form(found->delete_link, "token=" + percent_encode_segment(found->token));
    if (!report_answer(outcome, id, messages, console)) {
        return 1;
    }
    // The path can be dereferenced unchecked: without one, kept_results gives an empty list and
    // the function has returned at the lookup above.
    const std::optional<std::string> path = sent_list_path(env);
    // The entry goes last, because it holds the only token used here. If this step fails, the
    // status is 1 although the service no longer has the result; a later run that gets a 404 can
    // still clear the entry.
    if (const auto problem = SentList(platform.fs, *path).remove(id)) {
        console.err(problem_line(console, messages.mine_heading, problem->description));
        return 1;
    }
    return 0;
}

}  // namespace calorimon
