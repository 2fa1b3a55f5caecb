/*
 * Runs a LiveOpsServer on a thread of the test process, over a private copy of the data folder.
 * Settings are edited first, then the server is constructed, bound and run, and the constructor
 * returns when it reports that it is running. The destructor reverses this: stop, join, destroy,
 * and then the temporary folders go as members. MakeBatch and RawExchange supply the traffic, as
 * event JSON and as raw bytes.
 */
#include "liveopstest/TestServer.h"

#include <fstream>
#include <sstream>

namespace LiveOpsTest {

DataCopy::DataCopy() {
    std::filesystem::copy(KREVOLT_LIVEOPS_DATA_DIR, _folder.Path(), std::filesystem::copy_options::recursive);
    // Few threads: a test has few connections, and starting 520 threads per test costs time.
    EditSettings([](nlohmann::json& settings) { settings["http"]["threads"] = 24; });
}

// A missing file reads as empty text, which parse rejects with an exception.
nlohmann::json DataCopy::Read(const std::string& file) const {
    std::ifstream in(Path() / file);
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str());
}

void DataCopy::Write(const std::string& file, const nlohmann::json& document) const {
    // The unnamed stream is closed at the end of the statement, so a later Read sees the whole
    // text.
    std::ofstream(Path() / file, std::ios::trunc) << document.dump(2);
}

void DataCopy::EditSettings(const std::function<void(nlohmann::json&)>& edit) const {
    nlohmann::json settings = Read("settings.json");
    edit(settings);
    Write("settings.json", settings);
}

TestServer::TestServer(Config config) {
    // Comes after DataCopy has set 24 threads, so a test can override that too, and before the
    // server is constructed. An empty std::function would throw if called.
    if (config.editSettings) _data.EditSettings(config.editSettings);
    _dbUrl = config.dbUrl.empty() ? "sqlite:" + (_state.Path() / "liveops.db").string() : config.dbUrl;
    LiveOps::LiveOpsServer::Options options;
    options.dataDir = _data.Path();
    options.port = 0;
    options.dbUrl = _dbUrl;
    options.tokenFile = _state.Path() / "admin-token";
    _server = std::make_unique<LiveOps::LiveOpsServer>(options);
    // Port 0 asks the system for a free port, so the real number is known from Bind on.
    _port = _server->Bind();
    _url = _server->Url();
    _thread = std::thread([this] { _server->Run(); });
    // Without this wait a test could send requests or stop the server before Run has begun.
    while (!_server->IsRunning())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TestServer::~TestServer() {
    _server->Stop();
    // The thread is still inside Run on _server, so it has to end before the object is destroyed.
    _thread.join();
    _server.reset();
}

std::unique_ptr<httplib::Client> TestServer::Client() const {
    auto client = std::make_unique<httplib::Client>("127.0.0.1", _port);
    client->set_connection_timeout(5, 0);
    client->set_read_timeout(15, 0);
    client->set_write_timeout(5, 0);
    return client;
}

// With first 5 and count 2, the events get seq 5 and 6, times 1767225605000 and 1767225606000, and
// coins 100 and 101. Time follows seq while coins follow the position in the batch.
nlohmann::json MakeBatch(const std::string& stream, std::int64_t first, int count, const std::string& name,
                         int level) {
    nlohmann::json events = nlohmann::json::array();
    for (int i = 0; i < count; ++i)
        events.push_back({{"seq", first + i},
                          {"name", name},
                          {"time", 1767225600000 + (first + i) * 1000},
                          {"session", 1},
                          {"parameters", {{"level", level}, {"coins", 100 + i}, {"version", "0.1"}}}});
    return {{"stream", stream}, {"events", events}};
}

} // namespace LiveOpsTest

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace LiveOpsTest {

std::string RawExchange(int port, const std::string& bytes, int timeoutMs) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return {};
    }
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // send may take part of the bytes, hence the loop; MSG_NOSIGNAL turns a closed connection
        // into an error instead of a SIGPIPE that would end the test process.
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        // A server may answer and close before reading the whole request, so a failed send still
        // goes on to read the answer.
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
    }
    std::string answer;
    char buffer[4096];
    pollfd waiting{fd, POLLIN, 0};
    // The timeout covers one wait and starts again after each piece received.
    while (::poll(&waiting, 1, timeoutMs) > 0) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        answer.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return answer;
}

} // namespace LiveOpsTest
