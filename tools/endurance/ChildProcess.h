#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace Endurance {

// A program run as a child, its standard output and error read back as whole lines without blocking.
class ChildProcess {
public:
    using Clock = std::chrono::steady_clock;

    ChildProcess(const std::string& program, const std::vector<std::string>& args,
                 const std::vector<std::string>& environment = {});
    ~ChildProcess(); // kills the child if it still runs
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return _pid > 0; }
    pid_t Pid() const { return _pid; }
    void Signal(int number) const;

    // Reads what has arrived within `timeout` (0: only what is there); false once both streams closed.
    bool Read(std::chrono::milliseconds timeout);
    // The next whole line of standard output or error not taken yet.
    std::optional<std::string> NextOutLine() { return NextLine(0); }
    std::optional<std::string> NextErrLine() { return NextLine(1); }
    // Waits for the child to end (reading on); its wait status.
    int Wait();
    bool Ended();

    // The child's resident set size now, in kilobytes (0 once it is gone).
    long ResidentKb() const;

private:
    std::optional<std::string> NextLine(int stream);

    pid_t _pid = -1;
    int _fd[2] = {-1, -1};
    std::string _text[2];
    std::size_t _taken[2] = {0, 0};
    std::optional<int> _status;
};

} // namespace Endurance
