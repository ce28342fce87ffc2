// A command run in a real terminal for end-to-end checks: a detached tmux
// session of 80 x 25 on a server of its own, keys sent to it, the pane read
// back as text. The session is killed by its name when the object goes.
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace ridu2::test {

class TmuxSession {
 public:
  // Whether tmux can be run here; tests skip themselves when it cannot.
  static bool available();

  // Starts `command` (a shell command line) in a new session of
  // `columns` x `rows`, without a status line, with TERM set to `term` (tmux's
  // own type by default, whose key sequences tmux sends).
  // The pane stays after the command ends, so its last screen and exit status
  // can be read.
  explicit TmuxSession(const std::string& command, int columns = 80, int rows = 25,
                       const std::string& term = "tmux-256color");
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // tmux key names, blank-separated: "Down Down Enter", "Escape", "F1", "BSpace".
  void sendKeys(const std::string& keys);
  // Text typed as it stands.
  void sendText(const std::string& text);
  // The pane as text: one line per row, trailing blanks dropped by tmux.
  std::string capture() const;
  // The same with the lines scrolled off the top before it (what the command
  // printed after giving the terminal back may have scrolled there).
  std::string captureWithHistory() const;
  // Waits until the pane shows `text`; false when `timeout` passes first.
  bool waitFor(const std::string& text, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
  // The command's exit status once it has ended, waiting up to `timeout`.
  std::optional<int> waitForExit(std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
  const std::string& name() const { return name_; }

 private:
  // Runs `tmux -L <server> <arguments>` and returns what it printed.
  std::string tmux(const std::string& arguments) const;
  std::string name_;
};

// `text` quoted for the shell.
std::string shellQuoted(const std::string& text);

}  // namespace ridu2::test
