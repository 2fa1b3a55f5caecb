/*
 * Dispatches the first argument to a command, parses the options after it and turns the outcome
 * into an exit code. Serving fills in defaults, builds the server, binds it, installs the signal
 * handlers and then blocks until a signal stops it. The handlers reach the server through a
 * file-level pointer, which is set just for the time the server runs. The statistics command opens
 * a store directly and needs no server. Exceptions from either command's work end as one line on
 * the error stream and exit code 1.
 */
#include "liveops/Commands.h"

#include "liveops/LiveOpsServer.h"
#include "liveops/store/OpenStore.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <map>
#include <optional>
#include <thread>

namespace LiveOps {
namespace {

constexpr const char* Usage =
    "usage: krevolt-liveops serve --data DIR [--port P] [--bind ADDR] [--db URL] [--state DIR] [--token-file "
    "PATH]\n"
    "       krevolt-liveops stats --db URL\n"
    "  --data DIR        the data folder (remote settings, remote config, A/B groups, geolocation, "
    "settings)\n"
    "  --port P          the port, 8470 unless given; 0 takes a free one\n"
    "  --bind ADDR       the address to listen on, 127.0.0.1 unless given\n"
    "  --db URL          postgresql://... or sqlite:FILE; a SQLite file in the state folder unless given\n"
    "  --state DIR       where the SQLite file, the admin token and the receipts' signing key (receipt-key)\n"
    "                    live unless given otherwise:\n"
    "                    $XDG_STATE_HOME/krevolt-liveops or ~/.local/state/krevolt-liveops\n"
    "  --token-file PATH the admin token's file, STATE/admin-token unless given\n";

// A variable that is set but empty counts as unset. Without either variable the state goes into a
// folder below the current directory.
std::filesystem::path DefaultState() {
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state)
        return std::filesystem::path(state) / "krevolt-liveops";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "state" / "krevolt-liveops";
    return std::filesystem::current_path() / "liveops-state";
}

// "--name value" and "--name=value" pairs after the command; nothing when an option is unknown or lacks
// its value.
std::optional<std::map<std::string, std::string>> Options(const std::vector<std::string>& args,
                                                          const std::vector<std::string>& known) {
    std::map<std::string, std::string> options;
    // Starts at 1 because args[0] is the command itself.
    for (std::size_t i = 1; i < args.size(); ++i) {
        std::string name = args[i], value;
        // Only the first equals sign splits, so --db=sqlite:a=b gives the value "sqlite:a=b".
        const std::size_t equals = name.find('=');
        if (equals != std::string::npos) {
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
        } else if (i + 1 < args.size()) {
            // The next argument is taken as the value whatever it looks like: "--port --bind"
            // makes "--bind" the port's value, which the number check in Serve then refuses.
            value = args[++i];
        } else {
            std::cerr << "krevolt-liveops: " << name << " needs a value\n";
            return std::nullopt;
        }
        // Checked after the value is taken, so an unknown option at the very end is reported as
        // lacking a value.
        if (std::find(known.begin(), known.end(), name) == known.end()) {
            std::cerr << "krevolt-liveops: unknown option " << name << "\n";
            return std::nullopt;
        }
        // A repeated option overwrites the earlier one: the last value wins.
        options[name] = value;
    }
    return options;
}

// A signal handler receives nothing but the signal number, so the server it must stop has to be
// reachable from here. Null means there is nothing to stop.
LiveOpsServer* RunningServer = nullptr;

extern "C" void StopOnSignal(int) {
    // httplib's stop only shuts the listening socket and sets a flag: safe enough here, and the only
    // way to end listen_after_bind from a signal.
    if (RunningServer) RunningServer->Stop();
}

int Serve(const std::vector<std::string>& args) {
    const auto options = Options(args, {"--data", "--port", "--bind", "--db", "--state", "--token-file"});
    // Options has already printed what was wrong with an option; a missing --data is answered by
    // the usage text alone.
    if (!options || !options->contains("--data")) {
        std::cerr << Usage;
        return 2;
    }
    LiveOpsServer::Options serve;
    serve.dataDir = options->at("--data");
    if (options->contains("--bind")) serve.bind = options->at("--bind");
    if (options->contains("--port")) {
        try {
            std::size_t used = 0;
            serve.port = std::stoi(options->at("--port"), &used);
            // stoi stops at the first character that is no digit, so the used length is compared
            // with the whole text: "80x" uses 2 of 3 characters and is refused. What stoi throws
            // for text without a number, or for one too large for an int, lands in the same
            // handler.
            if (used != options->at("--port").size() || serve.port < 0 || serve.port > 65535)
                throw std::out_of_range("port");
        } catch (const std::exception&) {
            std::cerr << "krevolt-liveops: --port takes a number from 0 to 65535\n";
            return 2;
        }
    }
    const std::filesystem::path state =
        options->contains("--state") ? std::filesystem::path(options->at("--state")) : DefaultState();
    serve.dbUrl =
        options->contains("--db") ? options->at("--db") : "sqlite:" + (state / "liveops.db").string();
    serve.tokenFile = options->contains("--token-file") ? std::filesystem::path(options->at("--token-file"))
                                                        : state / "admin-token";
    serve.receiptKeyFile = state / "receipt-key";
    // The folder is prepared here just for the default store. An existing folder is narrowed to
    // its owner too. Both calls report through an error code that is not examined, so a failure
    // here does not end the command by itself.
    if (!options->contains("--db")) {
        std::error_code error;
        std::filesystem::create_directories(state, error);
        std::filesystem::permissions(state, std::filesystem::perms::owner_all, error);
    }

    try {
        LiveOpsServer server(serve);
        LogLine("data " + serve.dataDir.string() + ", store " + server.EventStore().Kind() + " " +
                Store::RedactUrl(serve.dbUrl));
        LogLine(std::string(server.Token().Created() ? "created the admin token in " : "admin token in ") +
                server.Token().File().string() + " (owner-only)");
        if (server.Receipts().Created())
            LogLine("created the receipts' signing key in " + serve.receiptKeyFile.string() + " (owner-only)");
        server.Bind();
        // Set before the handlers are installed, so a signal that arrives in between does not find
        // a null pointer and get lost.
        RunningServer = &server;
        std::signal(SIGINT, StopOnSignal);
        std::signal(SIGTERM, StopOnSignal);
        // Writing to a connection the other side has closed would otherwise kill the process; now
        // the write just fails with an error.
        std::signal(SIGPIPE, SIG_IGN);
        // endl flushes, so a script reading this through a pipe sees the address before Run
        // blocks.
        std::cout << "liveops: listening on " << server.Url() << std::endl;
        server.Run();
        // Cleared while the server still exists: the handlers stay installed, and a late signal
        // must not reach a destroyed object.
        RunningServer = nullptr;
        LogLine("stopped");
        return 0;
    } catch (const std::exception& error) {
        RunningServer = nullptr;
        std::cerr << "krevolt-liveops: " << error.what() << "\n";
        return 1;
    }
}

int Stats(const std::vector<std::string>& args) {
    const auto options = Options(args, {"--db"});
    if (!options || !options->contains("--db")) {
        std::cerr << Usage;
        return 2;
    }
    try {
        const auto store = Store::OpenStore(options->at("--db"));
        const auto counts = store->ReadCounts();
        // The output is plain name=value lines, the totals first and then one line per event name,
        // so scripts can read it.
        std::cout << "events=" << counts.events << " devices=" << counts.devices << "\n";
        for (const auto& [name, count] : counts.byName)
            std::cout << "event=" << name << " count=" << count << "\n";
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "krevolt-liveops: " << error.what() << "\n";
        return 1;
    }
}

} // namespace

int RunCommand(const std::vector<std::string>& args) {
    // Asking for help succeeds with 0, while giving no command at all is a usage error with 2;
    // both print the same text.
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        std::cerr << Usage;
        return args.empty() ? 2 : 0;
    }
    if (args[0] == "serve") return Serve(args);
    if (args[0] == "stats") return Stats(args);
    std::cerr << "krevolt-liveops: unknown command " << args[0] << "\n" << Usage;
    return 2;
}

} // namespace LiveOps
