#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace LiveOpsTest {

// A program run as a child process, its standard output read line by line through a pipe, its
// standard error written to a file. Ended (SIGTERM, then SIGKILL) when dropped.
class ChildProcess {
public:
    ChildProcess(const std::vector<std::string>& argv, const std::filesystem::path& stderrFile);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The next line of standard output, waiting at most `timeoutMs`; false on timeout or end of output.
    bool ReadLine(std::string& line, int timeoutMs);
    // Sends SIGTERM and waits at most `timeoutMs` for the exit: the exit code, or -1.
    int Terminate(int timeoutMs);
    // Runs to its end (at most `timeoutMs`): the exit code, or -1; `output` gets all of standard output.
    int Wait(std::string& output, int timeoutMs);

private:
    int _pid = -1;
    int _stdout = -1;
    std::string _pending;
    bool _exited = false;
    int _status = -1;
};

} // namespace LiveOpsTest
