#include "cli/app/app.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "cli/app/flow.h"
#include "cli/app/session.h"
#include "cli/submit/curl_client.h"

namespace calorimon {
namespace {

// Opens /dev/null on any of the three standard descriptors that is closed, so that no file the
// run opens later is taken for standard input or output.
void fill_closed_standard_streams() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
            const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
            if (opened != fd && opened >= 0) {
                ::dup2(opened, fd);
                ::close(opened);
            }
        }
    }
}

// Returns the exit status after a failed write to standard output was reported: 1 in place of 0.
int report_output_error(int status, StdConsole& console) {
    const std::optional<int> error = console.output_error();
    if (!error) {
        return status;
    }
    console.err("calorimon: write error: " + std::string(std::strerror(*error)) + "\n");
    return status == 0 ? 1 : status;
}

}  // namespace

int run_main(int argc, char** argv) {
    fill_closed_standard_streams();
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);

    const ProcessEnvironment env;
    const Filesystem fs("/");
    ProcessRunner commands;
    StdConsole console(env);
    const SystemClock clock;
    ThreadSleeper sleeper;
    CurlHttpClient http;
    World world{Platform{fs, commands, console, clock, sleeper}, env, http, system_host_name()};
    return report_output_error(run_flow(args, world), console);
}

}  // namespace calorimon
