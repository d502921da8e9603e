#pragma once

#include <atomic>
#include <memory>

#include "server/api/service.h"
#include "server/http/listener.h"
#include "server/store/sqlite/sqlite_store.h"
#include "server/support/fake_clock.h"
#include "support/fixture.h"

namespace calorimon::testing {

// The whole service started in this process on a free loopback port, with its own data folder
// and a fake clock; stopped with the object.
class TestService {
  public:
    explicit TestService(server::ServiceOptions service = quiet(),
                         server::ConnectionLimits limits = {});
    ~TestService();

    int port() const { return port_; }
    FakeClock& clock() { return clock_; }
    server::SqliteStore& store() { return *store_; }
    // Stops the HTTP side with the grace time, then the store.
    void stop(std::chrono::milliseconds grace);

    // Service options without the access log.
    static server::ServiceOptions quiet();

  private:
    TempDir dir_;
    FakeClock clock_;
    std::unique_ptr<server::SqliteStore> store_;
    std::unique_ptr<server::Service> service_;
    std::unique_ptr<server::HttpServer> http_;
    int port_ = 0;
};

}  // namespace calorimon::testing
