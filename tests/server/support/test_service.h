#pragma once

#include <atomic>
#include <memory>

#include "server/api/service.h"
#include "server/http/listener.h"
#include "server/store/sqlite/sqlite_store.h"
#include "server/support/fake_clock.h"
#include "support/fixture.h"

namespace calorimon::testing {

// The whole service started in this process on a free loopback port, with a fake clock and its
// own data folder, or over the store given (which must outlive it); stopped with the object.
class TestService {
  public:
    explicit TestService(server::ServiceOptions service = quiet(),
                         server::ConnectionLimits limits = {}, server::Store* store = nullptr);
    ~TestService();

    int port() const { return port_; }
    const server::Service& service() const { return *service_; }
    FakeClock& clock() { return clock_; }
    // The SQLite store in the data folder (only when no store was given).
    server::SqliteStore& store() { return *sqlite_; }
    // Stops the HTTP side with the grace time, then the service's threads, then the store.
    void stop(std::chrono::milliseconds grace);

    // Service options without the access log.
    static server::ServiceOptions quiet();

  private:
    TempDir dir_;
    FakeClock clock_;
    std::unique_ptr<server::SqliteStore> sqlite_;
    server::Store* store_ = nullptr;
    std::unique_ptr<server::Service> service_;
    std::unique_ptr<server::HttpServer> http_;
    int port_ = 0;
};

}  // namespace calorimon::testing
