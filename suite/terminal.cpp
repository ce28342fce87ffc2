// The ncurses screen backend, keyboard and session. curses is a process-wide
// state, so the session keeps its few globals here; the signal, exit and
// terminate hooks only end curses mode and then let the program go on dying.
#include "suite/terminal.h"

#include <langinfo.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "suite/code_page.h"
#include "suite/errors.h"

// Wide-character curses, as functions (no function-like macros).
#define NCURSES_NOMACROS 1
#define NCURSES_WIDECHAR 1
#include <curses.h>

namespace ridu2 {

namespace {
constexpr int kEscapeDelayMs = 25;
constexpr int kWaitSliceMs = 200;
constexpr auto kIdleInterval = std::chrono::seconds(1);
constexpr auto kPollInterval = std::chrono::milliseconds(2);

// --- colours ---------------------------------------------------------------

enum class ColourMode { Mono, Eight, Sixteen };
ColourMode gColourMode = ColourMode::Mono;

// The suite's colour numbers (0 black, 1 blue, 2 green, 3 cyan, 4 red,
// 5 magenta, 6 brown, 7 grey) in curses order.
constexpr short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE, COLOR_GREEN, COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// In eight-colour mode pair 0 (the terminal's default, set to grey on black)
// is the suite's colour 7 on 0, so 64 pairs are enough.
short eightColourPair(int foreground, int background) {
  return static_cast<short>(background * 8 + (7 - (foreground & 7)));
}
short sixteenColourPair(int foreground, int background) { return static_cast<short>(1 + foreground * 8 + background); }

void setUpColours() {
  gColourMode = ColourMode::Mono;
  if (!has_colors() || start_color() == ERR) return;
  if (COLORS >= 16 && COLOR_PAIRS > 128) {
    gColourMode = ColourMode::Sixteen;
    for (int f = 0; f < 16; ++f)
      for (int b = 0; b < 8; ++b)
        init_pair(sixteenColourPair(f, b), static_cast<short>(kCursesColour[f & 7] + (f & 8)), kCursesColour[b]);
  } else if (COLOR_PAIRS >= 64) {
    gColourMode = ColourMode::Eight;
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    for (int f = 0; f < 8; ++f)
      for (int b = 0; b < 8; ++b)
        if (short pair = eightColourPair(f, b); pair != 0) init_pair(pair, kCursesColour[f], kCursesColour[b]);
  }
}

void cellLook(const Cell& cell, attr_t& attributes, short& pair) {
  attributes = A_NORMAL;
  pair = 0;
  switch (gColourMode) {
    case ColourMode::Sixteen: pair = sixteenColourPair(cell.foreground & 15, cell.background & 7); break;
    case ColourMode::Eight:
      pair = eightColourPair(cell.foreground, cell.background & 7);
      if (cell.foreground & 8) attributes |= A_BOLD;
      break;
    case ColourMode::Mono:
      if (cell.background & 7) attributes |= A_REVERSE;
      if (cell.foreground & 8) attributes |= A_BOLD;
      break;
  }
}

// --- the live session --------------------------------------------------------

SCREEN* gTerminal = nullptr;
volatile std::sig_atomic_t gLive = 0;
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction gPreviousActions[std::size(kSignals)];
std::terminate_handler gPreviousTerminate = nullptr;
bool gExitHookInstalled = false;

// Ends curses mode once. endwin is not on the list of async-signal-safe
// functions, but the program is about to die and a terminal left in raw mode
// is the worse outcome.
void leaveCursesMode() {
  if (!gLive) return;
  gLive = 0;
  endwin();
}

void onSignal(int signal) {
  leaveCursesMode();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void onTerminate() {
  leaveCursesMode();
  if (gPreviousTerminate) gPreviousTerminate();
  std::abort();
}

void installHooks() {
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &action, &gPreviousActions[i]);
  gPreviousTerminate = std::set_terminate(onTerminate);
  if (!gExitHookInstalled) gExitHookInstalled = std::atexit(leaveCursesMode) == 0;
}

void removeHooks() {
  for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &gPreviousActions[i], nullptr);
  std::set_terminate(gPreviousTerminate);
}

// Only the character type follows the environment: numbers keep the C rules.
void useUnicodeCharacters() {
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}
}  // namespace

std::optional<std::string> keyFromTerminal(unsigned code, bool isKeyCode) {
  if (isKeyCode) {
    for (int n = 1; n <= 10; ++n)
      if (code == unsigned(KEY_F(n))) return key::function(n);
    switch (code) {
      case KEY_UP: return key::kUp;
      case KEY_DOWN: return key::kDown;
      case KEY_LEFT: return key::kLeft;
      case KEY_RIGHT: return key::kRight;
      case KEY_HOME:
      case KEY_A1: return key::kHome;
      case KEY_END:
      case KEY_C1: return key::kEnd;
      case KEY_PPAGE:
      case KEY_A3: return key::kPageUp;
      case KEY_NPAGE:
      case KEY_C3: return key::kPageDown;
      case KEY_DC: return key::kDelete;
      case KEY_IC: return key::kInsert;
      case KEY_BTAB: return key::kShiftTab;
      case KEY_BACKSPACE: return key::kBackspace;
      case KEY_ENTER: return key::kEnter;
      default: return std::nullopt;
    }
  }
  if (code == '\n' || code == '\r') return key::kEnter;
  if (code == 127 || code == 8) return key::kBackspace;
  if (code == 0) return std::nullopt;  // would read as the start of an extended key
  if (code < 128) return std::string(1, static_cast<char>(code));
  if (auto c = cp437OfUnicode(code)) return std::string(1, *c);
  return std::nullopt;
}

std::string terminalSizeProblem(int rows, int columns) {
  if (rows >= Screen::kRows && columns >= Screen::kColumns) return {};
  return "This program needs a terminal of at least 80 columns and 25 rows; this one has " +
         std::to_string(columns) + " columns and " + std::to_string(rows) + " rows.";
}

void TerminalBackend::show(const Screen& screen) {
  if (!gLive) return;
  int rows = std::min(LINES, Screen::kRows), columns = std::min(COLS, Screen::kColumns);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const Cell& cell = screen.cell(r + 1, c + 1);
      wchar_t text[2] = {cell.character ? static_cast<wchar_t>(unicodeOfCp437(cell.character)) : L' ', 0};
      attr_t attributes;
      short pair;
      cellLook(cell, attributes, pair);
      cchar_t shown;
      setcchar(&shown, text, attributes, pair, nullptr);
      mvadd_wch(r, c, &shown);  // the bottom right cell reports ERR but is drawn
    }
  }
  if (!terminalSizeProblem(LINES, COLS).empty()) {
    attr_set(A_REVERSE, 0, nullptr);
    mvaddnstr(0, 0, " Enlarge the terminal to 80 x 25 ", COLS);
    attr_set(A_NORMAL, 0, nullptr);
  }
  bool cursor = screen.cursorVisible() && screen.row() <= rows;
  curs_set(cursor ? 1 : 0);
  if (cursor) move(screen.row() - 1, std::min(screen.column(), columns) - 1);
  refresh();
}

void TerminalBackend::bell() {
  if (gLive) beep();
}

void TerminalBackend::repaint(const Screen& screen) {
  clearok(curscr, TRUE);
  show(screen);
}

std::optional<std::string> TerminalKeyboard::readKey(int waitMilliseconds) {
  if (!gLive) throw RunTimeError(kDeviceIoError, "the terminal has been given back; no more keys can be read");
  timeout(waitMilliseconds);
  for (;;) {
    wint_t code = 0;
    int kind = get_wch(&code);
    if (kind == ERR) return std::nullopt;
    if (kind == KEY_CODE_YES && code == KEY_RESIZE) {
      backend_.repaint(screen_);
      continue;
    }
    std::optional<std::string> key = keyFromTerminal(code, kind == KEY_CODE_YES);
    if (key == key::kEscape && unknownSequenceFollows()) continue;
    if (key) return key;
  }
}

// After an Escape: whether it began a key sequence the terminal description
// does not know (its other characters arrive at once); such a sequence is read
// and dropped, so that it does not count as the Escape key.
bool TerminalKeyboard::unknownSequenceFollows() {
  timeout(0);
  wint_t code = 0;
  int kind = get_wch(&code);
  if (kind == ERR) return false;
  if (kind != OK || (code != '[' && code != 'O')) {
    unget_wch(static_cast<wchar_t>(code));
    return false;
  }
  // Parameters and intermediates up to the final character (@ to ~).
  for (int n = 0; n < 16 && get_wch(&code) == OK; ++n)
    if (code >= 0x40 && code <= 0x7E && !(n == 0 && code == '[')) break;
  return true;
}

std::string TerminalKeyboard::waitKey() {
  screen_.refresh();
  auto lastIdle = std::chrono::steady_clock::now();
  for (;;) {
    if (auto key = readKey(kWaitSliceMs)) return *key;
    auto now = std::chrono::steady_clock::now();
    if (now - lastIdle >= kIdleInterval && idle_) {
      lastIdle = now;
      idle_();
      screen_.refresh();
    }
  }
}

// Asking the terminal is a system call or more, and a transfer polls once a
// contact: it is asked at most every kPollInterval (read on the coarse clock,
// a few milliseconds fine), and a key typed meanwhile waits in its input.
std::optional<std::string> TerminalKeyboard::pollKey() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  const auto at = std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
  if (polled_ && at - polledAt_ < kPollInterval) return std::nullopt;
  polled_ = true;
  polledAt_ = at;
  screen_.refreshSoon();  // a long transfer still shows its progress
  return readKey(0);
}

TerminalSession::TerminalSession(Screen& screen) : screen_(screen) {
  if (gTerminal) throw RunTimeError(kIllegalFunctionCall, "the terminal is already in use");
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
    throw RunTimeError(kDeviceIoError, "the interactive program needs a terminal for its input and output");
  useUnicodeCharacters();
  gTerminal = newterm(nullptr, stdout, stdin);
  if (!gTerminal) {
    const char* type = std::getenv("TERM");
    throw RunTimeError(kDeviceIoError, std::string("cannot use the terminal of type ") + (type ? type : "(none)"));
  }
  set_term(gTerminal);
  gLive = 1;
  installHooks();
  cbreak();  // Ctrl-C still interrupts, through the signal hook
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  set_escdelay(kEscapeDelayMs);
  setUpColours();
  backend_ = std::make_unique<TerminalBackend>();
  keyboard_ = std::make_unique<TerminalKeyboard>(screen, *backend_);
  screen.setBackend(backend_.get());
  backend_->repaint(screen);
}

TerminalSession::~TerminalSession() { end(); }

std::string TerminalSession::sizeProblem() const { return ended_ ? std::string() : terminalSizeProblem(LINES, COLS); }

void TerminalSession::end() {
  if (ended_) return;
  ended_ = true;
  screen_.setBackend(nullptr);
  leaveCursesMode();
  removeHooks();
  delscreen(gTerminal);
  gTerminal = nullptr;
}

}  // namespace ridu2
