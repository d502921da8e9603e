#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace calorimon {

// The command-line options; each field is also the option's identifier.
struct Cli {
    std::optional<std::string> test;
    std::optional<std::uint64_t> duration;
    bool until_steady = false;  // --duration steady: duration is then the most it may take
    std::string api_url;
    bool no_submit = false;
    bool detect_only = false;
    std::optional<std::string> cooling_type;
    std::optional<std::string> cooling_model;
    std::optional<double> ambient_temp;
    std::optional<std::string> lang;
    bool resend = false;   // send the results kept while the service could not be reached
    bool preview = false;  // show the result document and ask before sending it
};

// What the parser printed when it ended the run itself (help, version or a usage error).
struct ParserExit {
    int status = 0;
    std::string out;  // for standard output
    std::string err;  // for standard error
};

// Returns the options of the arguments (without the program name), or the parser's own text and
// exit status: 0 for help and version, 2 for a usage error (a duration or room temperature
// outside its accepted range included). An --api-url with no path means the service's base.
std::variant<Cli, ParserExit> parse_command_line(const std::vector<std::string>& args);

}  // namespace calorimon
