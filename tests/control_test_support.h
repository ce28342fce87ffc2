// A suite on the headless screen with scripted keys, for the tests of the
// import control's screen pieces. Every wait for a key keeps a copy of the
// screen as it was then, so a test can see what a passing message showed.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "suite/keyboard.h"
#include "suite/suite.h"

namespace ridu2::test {

class HeadlessSuite : public Keyboard {
 public:
  explicit HeadlessSuite(std::string_view script = {}) : keys(script, 20) {
    suite.keyboard = this;
    suite.display(1) = 7;
    suite.display(5) = 15;
    suite.display(6) = 1;
    suite.display(7) = 0;
    suite.display(8) = 7;
  }
  std::string waitKey() override {
    screensAtWait.push_back(suite.screen.text());
    return keys.waitKey();
  }
  std::optional<std::string> pollKey() override { return keys.pollKey(); }

  // Characters `column` (from 1) to `column + width - 1` of `row`.
  std::string at(int row, int column, size_t width) const {
    return suite.screen.rowText(row).substr(static_cast<size_t>(column - 1), width);
  }
  std::string row(int r) const { return suite.screen.rowText(r); }
  // Whether some wait for a key saw `text` on the screen.
  bool wasShown(std::string_view text) const {
    for (const std::string& screen : screensAtWait)
      if (screen.find(text) != std::string::npos) return true;
    return false;
  }

  Suite suite;
  ScriptedKeyboard keys;
  std::vector<std::string> screensAtWait;
};

}  // namespace ridu2::test
