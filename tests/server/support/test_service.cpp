/*
 * Assembles a running service inside the test process, from the bottom up: a store, the service
 * over it, then the HTTP server on a port the system picks. A layer that cannot open or start
 * makes the constructor throw with its error text. Shutdown goes the other way, so no layer loses
 * the one below it while still working.
 */
#include "server/support/test_service.h"

#include <stdexcept>

namespace calorimon::testing {

server::ServiceOptions TestService::quiet() {
    server::ServiceOptions options;
    options.access_log = false;
    return options;
}

TestService::TestService(server::ServiceOptions service, server::ConnectionLimits limits,
                         server::Store* store)
    : store_(store) {
    // With a store given, sqlite_ stays null, so store() must not be called then.
    if (store_ == nullptr) {
        auto opened =
            server::SqliteStore::open(dir_.path() + "/test.sqlite3", server::CommitMode::Group);
        if (!std::holds_alternative<std::unique_ptr<server::SqliteStore>>(opened)) {
            throw std::runtime_error(std::get<server::StoreFailure>(opened).message);
        }
        sqlite_ = std::move(std::get<std::unique_ptr<server::SqliteStore>>(opened));
        store_ = sqlite_.get();
    }
    service_ = std::make_unique<server::Service>(*store_, clock_, service);
    http_ = std::make_unique<server::HttpServer>(*service_, limits);
    auto started = http_->start("127.0.0.1", 0);
    if (!std::holds_alternative<unsigned short>(started)) {
        throw std::runtime_error(std::get<std::string>(started));
    }
    port_ = std::get<unsigned short>(started);
}

TestService::~TestService() {
    stop(std::chrono::milliseconds(2000));
}

void TestService::stop(std::chrono::milliseconds grace) {
    http_->stop(grace);
    service_->stop();
    // Closes a caller's store too. The destructor calls stop() again after a test's own call, so
    // all three steps get repeated.
    store_->close();
}

}  // namespace calorimon::testing
