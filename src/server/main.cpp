// calorimon-server: the result service that the calorimon tool posts to.
#include <signal.h>

#include <cstdio>
#include <filesystem>

#include "server/http/listener.h"
#include "server/options.h"

namespace {

using namespace calorimon::server;

// Time that requests in flight get to be answered once a stop signal came.
constexpr std::chrono::milliseconds STOP_GRACE{4000};

sigset_t stop_signals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

int serve(const ServerOptions& options) {
    std::error_code ec;
    std::filesystem::create_directories(options.data_dir, ec);
    if (ec) {
        std::fprintf(stderr, "cannot create %s: %s\n", options.data_dir.c_str(),
                     ec.message().c_str());
        return 1;
    }
    auto opened = SqliteStore::open(database_file(options.data_dir), options.commit_mode);
    if (auto* problem = std::get_if<StoreFailure>(&opened)) {
        std::fprintf(stderr, "store: %s\n", problem->message.c_str());
        return 1;
    }
    SqliteStore& store = *std::get<std::unique_ptr<SqliteStore>>(opened);
    SystemClock clock;
    Service service(store, clock, options.service);
    HttpServer http(service, options.limits);
    auto started = http.start(options.address, options.port);
    if (auto* problem = std::get_if<std::string>(&started)) {
        std::fprintf(stderr, "%s\n", problem->c_str());
        return 1;
    }
    std::fprintf(stderr, "calorimon-server listening on %s:%u, data in %s\n",
                 options.address.c_str(), static_cast<unsigned>(std::get<unsigned short>(started)),
                 options.data_dir.c_str());
    const sigset_t signals = stop_signals();
    int received = 0;
    sigwait(&signals, &received);
    std::fprintf(stderr, "calorimon-server stopping\n");
    http.stop(STOP_GRACE);
    store.close();
    std::fprintf(stderr, "calorimon-server stopped\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Blocked in every thread; the main thread waits for them with sigwait.
    const sigset_t signals = stop_signals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    auto parsed = parse_options(argc, argv);
    if (auto* exit_now = std::get_if<ExitNow>(&parsed)) {
        return exit_now->status;
    }
    return serve(std::get<ServerOptions>(parsed));
}
