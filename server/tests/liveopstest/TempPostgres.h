#pragma once

#include "liveopstest/TempFolder.h"

#include <memory>
#include <string>

namespace LiveOpsTest {

// A PostgreSQL server of its own in a temporary folder, reached over a Unix socket in that folder (no
// TCP port), started with Debian's initdb and pg_ctl and stopped at the end. Run as root, it runs the
// server as the "postgres" user, as PostgreSQL requires.
class TempPostgres {
public:
    // Why a cluster cannot be started here (no binaries, no postgres user), or empty when it can.
    static std::string Unavailable();

    // `durable`: commits wait for the disk, as in production (the benchmark); tests run without.
    // Throws std::runtime_error when the cluster does not start.
    explicit TempPostgres(bool durable = false);
    ~TempPostgres();
    TempPostgres(const TempPostgres&) = delete;
    TempPostgres& operator=(const TempPostgres&) = delete;

    // A libpq URI of the cluster's "postgres" database.
    const std::string& Url() const { return _url; }

private:
    std::string RunAs(const std::string& command) const;

    TempFolder _folder{"krevolt-pg"};
    std::string _data;
    std::string _url;
    bool _started = false;
};

} // namespace LiveOpsTest
