// Runs tmux as a command line for each step; every session has its own server
// socket, so nothing else running tmux is touched.
#include "tests/tmux_support.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace ridu2::test {

namespace {
// Each step is built as one shell command line, run through popen, and its printed text is the
// only result handed back. Error output is dropped, so a tmux call that fails shows up as empty
// text. The unique name serves twice, as the server socket and as the session target, which ties
// all calls of one object together. The two waits are polling loops over those same calls.
constexpr auto kPollInterval = std::chrono::milliseconds(50);

std::string output(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

// The process id keeps test programs running side by side apart, and the counter keeps sessions
// within one program apart.
std::string uniqueName() {
  static std::atomic<int> counter{0};
  return "ridu2-test-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
}
}  // namespace

// Inside single quotes the shell has no escape, so a quote closes the string, adds an escaped
// quote and opens it again: it's becomes 'it'\''s'.
std::string shellQuoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

bool TmuxSession::available() { return std::system("tmux -V >/dev/null 2>&1") == 0; }

TmuxSession::TmuxSession(const std::string& command, int columns, int rows, const std::string& term)
    : name_(uniqueName()) {
  // A placeholder first, so that the pane is kept once the real command ends.
  tmux("-f /dev/null new-session -d -s " + name_ + " -x " + std::to_string(columns) + " -y " + std::to_string(rows) +
       " 'sleep 600'");
  tmux("set-option -t " + name_ + " status off");
  // This must be set before the respawn; otherwise a command that ends at once would take the
  // pane, its last screen and its status with it.
  tmux("set-option -t " + name_ + " remain-on-exit on");
  tmux("respawn-pane -k -t " + name_ + " " + shellQuoted("export TERM=" + term + "; " + command));
}

TmuxSession::~TmuxSession() { tmux("kill-session -t " + name_); }

std::string TmuxSession::tmux(const std::string& arguments) const {
  return output("tmux -L " + name_ + " " + arguments + " 2>/dev/null");
}

void TmuxSession::sendKeys(const std::string& keys) { tmux("send-keys -t " + name_ + " " + keys); }

// With -l tmux types the letters themselves, so the text Enter is five characters and not the key.
void TmuxSession::sendText(const std::string& text) { tmux("send-keys -t " + name_ + " -l " + shellQuoted(text)); }

std::string TmuxSession::capture() const { return tmux("capture-pane -p -t " + name_); }

std::string TmuxSession::captureWithHistory() const { return tmux("capture-pane -p -S - -t " + name_); }

// The pane is read before the clock is checked, so even a zero timeout looks once.
bool TmuxSession::waitFor(const std::string& text, std::chrono::milliseconds timeout) const {
  auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (capture().find(text) != std::string::npos) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
}

std::optional<int> TmuxSession::waitForExit(std::chrono::milliseconds timeout) const {
  auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // A pane that ended with status 3 prints "1 3": the match at position 0 sees the "1 ", and the
    // number is read from offset 2. A running pane, or empty output, does not match and is asked
    // again.
    std::string state = tmux("display-message -p -t " + name_ + " '#{pane_dead} #{pane_dead_status}'");
    if (state.rfind("1 ", 0) == 0) return std::atoi(state.c_str() + 2);
    if (std::chrono::steady_clock::now() >= end) return std::nullopt;
    std::this_thread::sleep_for(kPollInterval);
  }
}

}  // namespace ridu2::test
