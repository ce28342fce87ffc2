// The real screen and keyboard: the 80 x 25 grid shown through ncurses (code
// page 437 as Unicode, the 16 x 8 colours as curses colour pairs) and keys read
// from the terminal in the suite's one- or two-character form. A
// TerminalSession owns the terminal and puts it back on every way out: its
// end, an exception, exit(), std::terminate, SIGINT, SIGTERM and SIGHUP.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "suite/keyboard.h"
#include "suite/screen.h"

namespace ridu2 {

// A key read by curses as the suite's key text: `code` is what get_wch gave,
// `isKeyCode` whether it was a function-key code (KEY_UP ...) rather than a
// character. Arrows, Home, End, Delete, Insert, PgUp, PgDn, F1..F10 and
// Shift-Tab become extended keys; Enter ('\n', '\r', KEY_ENTER) is 13;
// Backspace (KEY_BACKSPACE, 127, 8) is 8; characters beyond ASCII become their
// code page 437 byte. Anything else (a resize, a character code page 437 lacks)
// gives nothing.
std::optional<std::string> keyFromTerminal(unsigned code, bool isKeyCode);

// Shows the grid on the terminal; one exists only inside a TerminalSession.
class TerminalBackend : public ScreenBackend {
 public:
  void show(const Screen& screen) override;
  void bell() override;
  // Draws everything again (after a resize or when the terminal was disturbed).
  void repaint(const Screen& screen);
};

class TerminalKeyboard : public Keyboard {
 public:
  explicit TerminalKeyboard(Screen& screen, TerminalBackend& backend) : screen_(screen), backend_(backend) {}
  // Shows the screen, then waits; while waiting, `idle` runs about once a second
  // (the clock) and a resize repaints the screen.
  std::string waitKey() override;
  std::optional<std::string> pollKey() override;
  void setIdle(std::function<void()> idle) { idle_ = std::move(idle); }

 private:
  std::optional<std::string> readKey(int waitMilliseconds);
  bool unknownSequenceFollows();
  Screen& screen_;
  TerminalBackend& backend_;
  std::function<void()> idle_;
  bool polled_ = false;
  std::chrono::nanoseconds polledAt_{};  // of the last poll that asked the terminal
};

// The terminal for one run. Only one can exist at a time. Construction puts the
// terminal into curses mode and attaches the backend to `screen`; a
// RunTimeError when there is no usable terminal.
//
// The program needs 80 x 25 cells. When the terminal is smaller, sizeProblem()
// names the problem; the caller is expected to end the session and refuse to
// run with that message. A terminal made smaller while running shows what fits
// and a notice in its top line until it is large enough again.
class TerminalSession {
 public:
  explicit TerminalSession(Screen& screen);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  TerminalKeyboard& keyboard() { return *keyboard_; }
  // Empty when the terminal holds 80 x 25 cells, else a message for the operator.
  std::string sizeProblem() const;
  // Puts the terminal back now (before printing to it); later calls do nothing.
  void end();

 private:
  Screen& screen_;
  std::unique_ptr<TerminalBackend> backend_;
  std::unique_ptr<TerminalKeyboard> keyboard_;
  bool ended_ = false;
};

// The message sizeProblem() gives for a terminal of `rows` x `columns`.
std::string terminalSizeProblem(int rows, int columns);

}  // namespace ridu2
