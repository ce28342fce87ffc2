// The screen heading: program title and sub-title on the top rows, the ruling
// line under them and the clock at the right end of the title row.
#include <ctime>

#include "suite/boxes.h"
#include "suite/dialogs.h"
#include "suite/suite.h"
#include "suite/text_settings.h"

namespace ridu2 {

namespace {
constexpr int kTitleRow = 1, kSubtitleRow = 2, kRuleRow = 3;

// Keeps the cursor and colours of whatever the heading interrupted.
class KeepCursor {
 public:
  explicit KeepCursor(Screen& screen)
      : screen_(screen), row_(screen.row()), column_(screen.column()), foreground_(screen.foreground()),
        background_(screen.background()) {}
  ~KeepCursor() {
    screen_.locate(row_, column_);
    screen_.colour(foreground_, background_);
  }
  KeepCursor(const KeepCursor&) = delete;
  KeepCursor& operator=(const KeepCursor&) = delete;

 private:
  Screen& screen_;
  int row_, column_, foreground_, background_;
};

std::string localClock(std::time_t now) {
  std::tm parts{};
  localtime_r(&now, &parts);
  char text[16];
  std::strftime(text, sizeof text, "%H:%M:%S", &parts);
  return text;
}
}  // namespace

void DrawTitleScreen(Suite& suite) {
  {
    KeepCursor keep(suite.screen);
    suite.boxColours();
    suite.screen.printAt(kTitleRow, 1, centred(suite.text(setting::kTitle), Screen::kColumns));
    suite.normalColours();
    suite.screen.printAt(kSubtitleRow, 1, centred(suite.text(setting::kSubTitle), Screen::kColumns));
  }
  suite.clockShownAt = -1;
  TimerTick(suite);
}

void DrawScreenExtras(Suite& suite) {
  KeepCursor keep(suite.screen);
  suite.normalColours();
  suite.screen.printAt(kRuleRow, 1, std::string(Screen::kColumns, '\xCD'));
}

void TimerTick(Suite& suite) {
  // Called for every stored contact: the system clock is formatted only when
  // its second has changed.
  std::time_t now = std::time(nullptr);
  if (!suite.clockText && now == suite.clockShownAt) return;
  suite.clockShownAt = now;
  std::string clock = suite.clockText ? suite.clockText() : localClock(now);
  if (clock.size() > 20) clock.resize(20);
  KeepCursor keep(suite.screen);
  suite.boxColours();
  // Ends at column 79, one short of the edge.
  suite.screen.printAt(kTitleRow, Screen::kColumns - static_cast<int>(clock.size()), clock);
}

}  // namespace ridu2
