#pragma once

#include <atomic>
#include <memory>

#include "common/platform/clock.h"
#include "server/api/service.h"
#include "server/http/listener.h"
#include "server/store/sqlite/sqlite_store.h"
#include "support/fixture.h"

namespace calorimon::testing {

// A clock that stands still until a test moves it; safe to read from the service's threads.
class FakeClock : public Clock {
  public:
    SteadyTime now() const override { return SteadyTime(std::chrono::milliseconds(now_)); }
    std::int64_t now_ms() const override { return now_; }
    std::string local_timestamp() const override { return "2023-11-14 22:13:20"; }
    void advance(std::int64_t ms) { now_ += ms; }

  private:
    std::atomic<std::int64_t> now_{1'700'000'000'000};
};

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
