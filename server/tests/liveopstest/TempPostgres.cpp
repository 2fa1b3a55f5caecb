/*
 * Builds shell commands that create, start and stop a private PostgreSQL cluster. Unavailable
 * checks the tools and the user first; then initdb fills the data folder, pg_ctl starts the server
 * and the URL is set. The destructor stops the server before the _folder member removes the files,
 * since members are destroyed after the destructor's body.
 */
#include "liveopstest/TempPostgres.h"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace LiveOpsTest {
namespace {

const std::filesystem::path BIN = "/usr/lib/postgresql/15/bin";

} // namespace

std::string TempPostgres::Unavailable() {
    for (const char* tool : {"initdb", "pg_ctl", "postgres"})
        if (!std::filesystem::exists(BIN / tool))
            return (BIN / tool).string() +
                   " is missing (Debian's postgresql package; scripts/install-deps --with-render-tests)";
    if (::geteuid() == 0 && !::getpwnam("postgres"))
        return "running as root and there is no postgres user to run the server";
    if (::geteuid() == 0 && !std::filesystem::exists("/usr/sbin/runuser") &&
        !std::filesystem::exists("/sbin/runuser"))
        return "runuser is missing";
    return {};
}

// As root, "initdb -D x" becomes "runuser -u postgres -- initdb -D x"; the "--" keeps runuser from
// taking the command's options as its own.
std::string TempPostgres::RunAs(const std::string& command) const {
    if (::geteuid() != 0) return command;
    return "runuser -u postgres -- " + command;
}

TempPostgres::TempPostgres(bool durable) {
    if (const std::string why = Unavailable(); !why.empty()) throw std::runtime_error(why);
    const std::string folder = _folder.Path().string();
    _data = folder + "/data";
    // mkdtemp made the folder for root alone, and initdb has to write in it as postgres.
    if (::geteuid() == 0) {
        // Not checked for null because Unavailable has already found this user.
        const passwd* user = ::getpwnam("postgres");
        if (::chown(folder.c_str(), user->pw_uid, user->pw_gid) != 0)
            throw std::runtime_error("cannot hand " + folder + " to postgres");
    }
    ::chmod(folder.c_str(), 0700);
    const std::string log = folder + "/server.log";
    // The shell that std::system starts opens the redirected log, so that happens as the calling
    // user even under runuser.
    const std::string init =
        RunAs((BIN / "initdb").string() + " -D " + _data +
              " -A trust -U postgres --no-sync -E UTF8 --locale=C > " + folder + "/initdb.log 2>&1");
    if (std::system(init.c_str()) != 0)
        throw std::runtime_error("initdb failed; see " + folder + "/initdb.log");
    // No TCP at all: the socket lives in the folder. Without `durable`, fsync is off: a test cluster need
    // not survive a crash.
    const std::string start =
        RunAs((BIN / "pg_ctl").string() + " -D " + _data + " -l " + log + " -w -t 30 -o \"-k " + folder +
              " -c listen_addresses='' -c max_connections=50" +
              (durable ? "" : " -c fsync=off -c synchronous_commit=off") + "\" start > " + folder +
              "/pg_ctl.log 2>&1");
    // With -w, pg_ctl returns once the server is ready or after 30 seconds, so no retry loop is
    // needed here.
    if (std::system(start.c_str()) != 0) throw std::runtime_error("pg_ctl start failed; see " + log);
    _started = true;
    // libpq takes a host that begins with a slash as the folder of a Unix socket.
    _url = "postgresql:///postgres?host=" + folder + "&user=postgres";
}

TempPostgres::~TempPostgres() {
    if (!_started) return;
    // An immediate stop skips the shutdown checkpoint, which is no loss as the data is deleted
    // next.
    const std::string stop =
        RunAs((BIN / "pg_ctl").string() + " -D " + _data + " -m immediate -w stop > /dev/null 2>&1");
    if (std::system(stop.c_str()) != 0) {
        // The folder goes anyway; a server left behind exits when its data folder is gone.
    }
}

} // namespace LiveOpsTest
