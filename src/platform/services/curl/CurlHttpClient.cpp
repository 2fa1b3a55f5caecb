/*
 * Runs HTTP requests on one worker thread through a libcurl multi handle and brings the results
 * back to the main thread. Send stores the callback by id and passes the request to Worker::Add;
 * Run starts it and drives all transfers, and Finished either schedules a retry or posts the
 * response, which Deliver hands to the callback. Work crosses to the worker through _incoming,
 * _cancels and _stop under _mutex, with curl_multi_wakeup to end its wait. A job is live while its
 * id is not 0, which is why ids start at 1.
 */
#include "platform/services/curl/CurlHttpClient.h"

#include "platform/core/MainThreadDispatcher.h"
#include "platform/services/Backoff.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace Platform {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t MAX_HEADERS = 100;
// A Retry-After longer than this is not waited for inside one request: the caller retries later.
constexpr double MAX_RETRY_AFTER_SECONDS = 60.0;

// curl's global setup has to come before its other calls, and one run serves every client in the
// process.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string Trim(std::string_view text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return std::string(text.substr(begin, end - begin));
}

} // namespace

// The worker thread and everything it owns: the curl handles never leave it.
class CurlHttpClient::Worker {
public:
    using Post = std::function<void(HttpRequestId, HttpResponse)>;

    // The thread starts last, since Run needs the multi handle and the random generator.
    Worker(Settings settings, Post post) : _settings(std::move(settings)), _post(std::move(post)) {
        GlobalInit();
        _multi = curl_multi_init();
        _random.seed(std::random_device{}());
        _thread = std::thread([this] { Run(); });
    }
    ~Worker() {
        {
            std::lock_guard lock(_mutex);
            _stop = true;
        }
        // Ends a poll in progress; otherwise the join could wait for up to a second.
        curl_multi_wakeup(_multi);
        _thread.join();
        // With the thread joined, the jobs can be touched from here. Easy handles have to leave
        // the multi handle before it is cleaned up. Requests still in _incoming own no handle yet,
        // and unfinished ones get no result.
        for (auto& job : _jobs)
            Release(*job);
        _jobs.clear();
        curl_multi_cleanup(_multi);
    }

    void Add(HttpRequestId id, HttpRequest request) {
        {
            std::lock_guard lock(_mutex);
            _incoming.push_back(std::make_unique<Job>(id, std::move(request)));
        }
        curl_multi_wakeup(_multi);
    }
    void Cancel(HttpRequestId id) {
        {
            std::lock_guard lock(_mutex);
            _cancels.push_back(id);
        }
        curl_multi_wakeup(_multi);
    }

private:
    // Held by unique_ptr because curl keeps the addresses of the job, its error buffer and its
    // request body: a growing _jobs must not move them.
    struct Job {
        Job(HttpRequestId i, HttpRequest r) : id(i), request(std::move(r)) {}
        HttpRequestId id;
        HttpRequest request;
        CURL* easy = nullptr;
        curl_slist* headerList = nullptr;
        HttpResponse response;
        bool tooLarge = false;
        int attempt = 0;
        std::optional<Clock::time_point> retryAt; // waiting out the back-off
        char error[CURL_ERROR_SIZE] = {};
    };

    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
        Job& job = *static_cast<Job*>(user);
        const std::size_t bytes = size * count;
        // With a limit of 1000 and 900 bytes held, a chunk of 100 still fits, while one of 200 is
        // refused whole.
        if (job.response.body.size() + bytes > job.request.maxResponseBytes) {
            job.tooLarge = true;
            return 0; // curl ends the transfer with a write error
        }
        job.response.body.append(data, bytes);
        return bytes;
    }
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
        Job& job = *static_cast<Job*>(user);
        const std::size_t bytes = size * count;
        const std::string_view line(data, bytes);
        if (line.starts_with("HTTP/")) {
            // A new answer (after a 100 Continue, say): its own headers only.
            job.response.headers.clear();
            return bytes;
        }
        const auto colon = line.find(':');
        // Status lines aside, a line without a colon, such as the blank one that ends the headers,
        // is passed over, as are headers beyond the limit. Returning the full count lets the
        // transfer go on.
        if (colon == std::string_view::npos || job.response.headers.size() >= MAX_HEADERS) return bytes;
        std::string name = Trim(line.substr(0, colon));
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // "Content-Type: text/html\r\n" is stored as "content-type" and "text/html"; a repeated
        // header gets an entry of its own.
        job.response.headers.emplace_back(std::move(name), Trim(line.substr(colon + 1)));
        return bytes;
    }

    // Begins an attempt, the first or a retry, with a new handle and an empty response, so nothing
    // of a failed answer is left over.
    void Start(Job& job) {
        ++job.attempt;
        job.retryAt.reset();
        job.tooLarge = false;
        job.error[0] = '\0';
        job.response = HttpResponse{};
        job.response.attempts = job.attempt;
        CURL* easy = curl_easy_init();
        job.easy = easy;
        const HttpRequest& r = job.request;
        curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PRIVATE, &job);
        // Keeps curl from using signals for its timeouts, which do not suit a process with several
        // threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(easy, CURLOPT_USERAGENT, _settings.userAgent.c_str());
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, job.error);
        // The limit holds for one attempt, not for the request with its retries and waits. 2.5
        // seconds become 2500.
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(r.timeoutSeconds * 1000.0));
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                         static_cast<long>(r.connectTimeoutSeconds * 1000.0));
        // An announced length over the limit is refused before any of the body arrives.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxResponseBytes));
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Worker::OnBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &job);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Worker::OnHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, &job);
        // Built once and kept for the retries. curl does not copy the list, so it is freed in
        // Release and not at the end of an attempt.
        if (!job.headerList) {
            for (const auto& [name, value] : r.headers)
                job.headerList = curl_slist_append(job.headerList, (name + ": " + value).c_str());
            // No "Expect: 100-continue" round trip before a body.
            job.headerList = curl_slist_append(job.headerList, "Expect:");
        }
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, job.headerList);
        switch (r.method) {
        case HttpRequest::Method::Get:
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
            break;
        case HttpRequest::Method::Head:
            curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
            break;
        case HttpRequest::Method::Post:
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            // curl does not copy this body: it has to stay unchanged in the job until the handle
            // is cleaned up.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.body.data());
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
            break;
        }
        curl_multi_add_handle(_multi, easy);
    }

    // Can be called again on the same job, as what was freed is set to null and skipped.
    void Release(Job& job) {
        if (job.easy) {
            curl_multi_remove_handle(_multi, job.easy);
            curl_easy_cleanup(job.easy);
            job.easy = nullptr;
        }
        if (job.headerList) {
            curl_slist_free_all(job.headerList);
            job.headerList = nullptr;
        }
    }

    // One attempt has ended: retry it after the back-off or hand the result over.
    void Finished(Job& job, CURLcode code) {
        HttpResponse& response = job.response;
        // CURLE_OK means that an answer came, whatever its status: a 404 ends with Error::None and
        // status 404.
        if (code == CURLE_OK) {
            long status = 0;
            curl_easy_getinfo(job.easy, CURLINFO_RESPONSE_CODE, &status);
            response.error = HttpResponse::Error::None;
            response.status = static_cast<int>(status);
        } else {
            response.status = 0;
            response.body.clear();
            response.headers.clear();
            response.problem = job.error[0] ? job.error : curl_easy_strerror(code);
            // A refusal by OnBody arrives as a plain write error, so only the flag tells it from a
            // network failure; a length announced as too large has a curl code of its own.
            if (job.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
                response.error = HttpResponse::Error::TooLarge;
                response.problem = "more than " + std::to_string(job.request.maxResponseBytes) + " bytes";
            } else if (code == CURLE_OPERATION_TIMEDOUT) {
                response.error = HttpResponse::Error::Timeout;
            } else {
                response.error = HttpResponse::Error::Network;
            }
        }
        // The status and error text have been copied by now, so the handle can go. A retry makes
        // its own.
        curl_multi_remove_handle(_multi, job.easy);
        curl_easy_cleanup(job.easy);
        job.easy = nullptr;
        const HttpRetryPolicy& retry = job.request.retry;
        // The first try counts: with 3 attempts, the first and second may be followed by another,
        // and the third is handed over as it ended.
        if (response.Retryable() && job.attempt < retry.attempts) {
            double delay = BackoffDelay(job.attempt, retry.firstDelaySeconds, retry.maxDelaySeconds,
                                        std::uniform_real_distribution<double>(0.0, 1.0)(_random));
            // Retry-After can lengthen the wait but not shorten it: with a back-off of 2 seconds,
            // a header of 5 waits 5 and one of 300 waits 60.
            if (const auto after = response.RetryAfterSeconds())
                delay = std::max(delay, std::min(*after, MAX_RETRY_AFTER_SECONDS));
            job.retryAt = Clock::now() +
                          std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(delay));
            return;
        }
        _post(job.id, std::move(response));
        job.id = 0; // done: removed below
    }

    void Run() {
        for (;;) {
            std::vector<std::unique_ptr<Job>> incoming;
            std::vector<HttpRequestId> cancels;
            {
                std::lock_guard lock(_mutex);
                if (_stop) return;
                // Swapping keeps the lock short: Start and the curl calls below run without it.
                incoming.swap(_incoming);
                cancels.swap(_cancels);
            }
            // New jobs are taken in before the cancels, so a request sent and canceled within one
            // pass is found and released before curl_multi_perform runs it.
            for (auto& job : incoming) {
                Start(*job);
                _jobs.push_back(std::move(job));
            }
            for (HttpRequestId id : cancels)
                for (auto& job : _jobs)
                    if (job->id == id) {
                        Release(*job);
                        job->id = 0;
                    }
            const Clock::time_point now = Clock::now();
            for (auto& job : _jobs)
                if (job->id != 0 && job->retryAt && *job->retryAt <= now) Start(*job);

            int running = 0;
            curl_multi_perform(_multi, &running);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(_multi, &left)) {
                if (message->msg != CURLMSG_DONE) continue;
                Job* job = nullptr;
                curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &job);
                // The result is passed by value because Finished removes the handle, and the
                // message is not valid after that.
                if (job) Finished(*job, message->data.result);
            }
            // Drop the jobs that are done, releasing what they still hold.
            for (auto& job : _jobs)
                if (job->id == 0) Release(*job);
            // Erased only here, so that the loops above never change _jobs while walking it.
            std::erase_if(_jobs, [](const std::unique_ptr<Job>& job) { return job->id == 0; });

            // Sleeps a second at most, or until the nearest retry: retries due in 2500 and 300 ms
            // give 300, and an overdue one gives 0.
            int waitMs = 1000;
            for (const auto& job : _jobs)
                if (job->retryAt) {
                    const auto until =
                        std::chrono::duration_cast<std::chrono::milliseconds>(*job->retryAt - Clock::now())
                            .count();
                    waitMs = std::clamp(static_cast<int>(until), 0, waitMs);
                }
            // A wakeup sent since the swap above makes this return at once, so work added in
            // between does not wait.
            curl_multi_poll(_multi, nullptr, 0, waitMs, nullptr);
        }
    }

    Settings _settings;
    Post _post;
    CURLM* _multi = nullptr;
    std::mt19937_64 _random;
    std::mutex _mutex;
    bool _stop = false;
    std::vector<std::unique_ptr<Job>> _incoming;
    std::vector<HttpRequestId> _cancels;
    std::vector<std::unique_ptr<Job>> _jobs; // worker thread only
    std::thread _thread;
};

CurlHttpClient::CurlHttpClient(MainThreadDispatcher& dispatcher) : CurlHttpClient(dispatcher, Settings{}) {}

CurlHttpClient::CurlHttpClient(MainThreadDispatcher& dispatcher, Settings settings)
    : _dispatcher(dispatcher), _self(std::make_shared<CurlHttpClient*>(this)) {
    std::weak_ptr<CurlHttpClient*> alive = _self;
    // Created once _self is set, as the lambda carries a weak pointer to it. The lambda may use
    // this on the worker thread because the destructor joins that thread before the members go.
    _worker =
        std::make_unique<Worker>(std::move(settings), [this, alive](HttpRequestId id, HttpResponse response) {
            // Worker thread: only the queue is touched here.
            _dispatcher.Enqueue([alive, id, response = std::move(response)] {
                if (const auto self = alive.lock()) (*self)->Deliver(id, response);
            });
        });
}

CurlHttpClient::~CurlHttpClient() {
    // The worker stops first: nothing is posted after this point, and what was posted finds no client.
    _worker.reset();
    _self.reset();
}

HttpRequestId CurlHttpClient::Send(HttpRequest request, Callback done) {
    const HttpRequestId id = _nextId++;
    _callbacks.emplace(id, std::move(done));
    _worker->Add(id, std::move(request));
    return id;
}

void CurlHttpClient::Cancel(HttpRequestId id) {
    // Erasing the callback is what silences the request, even if its result is already queued. An
    // unknown or finished id never reaches the worker.
    if (_callbacks.erase(id) == 0) return;
    _worker->Cancel(id);
}

void CurlHttpClient::Deliver(HttpRequestId id, const HttpResponse& response) {
    const auto it = _callbacks.find(id);
    if (it == _callbacks.end()) return; // canceled meanwhile
    // Taken out of the map before it runs, so the callback may call Send or Cancel, and
    // PendingCount no longer counts it.
    Callback done = std::move(it->second);
    _callbacks.erase(it);
    if (done) done(response);
}

} // namespace Platform
