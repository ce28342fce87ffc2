// Keys: a text of one character, or of two (character 0 and a scan code) for an
// extended key: Delete 0,83; Up 0,72; Down 0,80; Left 0,75; Right 0,77;
// Home 0,71; End 0,79; F1..F10 0,59..0,68. Enter 13, Escape 27, Backspace 8, Tab 9.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace ridu2 {

namespace key {
inline const std::string kEnter = "\r";
inline const std::string kEscape = "\x1b";
inline const std::string kBackspace = "\b";
inline const std::string kTab = "\t";
inline const std::string kDelete = std::string("\0\x53", 2);
inline const std::string kUp = std::string("\0\x48", 2);
inline const std::string kDown = std::string("\0\x50", 2);
inline const std::string kLeft = std::string("\0\x4b", 2);
inline const std::string kRight = std::string("\0\x4d", 2);
inline const std::string kHome = std::string("\0\x47", 2);
inline const std::string kEnd = std::string("\0\x4f", 2);
// Keys the terminal also gives, in the same extended form.
inline const std::string kPageUp = std::string("\0\x49", 2);
inline const std::string kPageDown = std::string("\0\x51", 2);
inline const std::string kInsert = std::string("\0\x52", 2);
inline const std::string kShiftTab = std::string("\0\x0f", 2);
inline std::string function(int n) { return std::string(1, '\0') + static_cast<char>(58 + n); }
}  // namespace key

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Waits for one key.
  virtual std::string waitKey() = 0;
  // A key if one is waiting, without waiting.
  virtual std::optional<std::string> pollKey() = 0;
  // Whether the next wait returns at once with a key already given (the next
  // of a script): what is drawn before it would be changed unseen.
  virtual bool keyGiven() const { return false; }
};

// Keys from a script: plain characters stand for themselves; {Enter}, {Esc},
// {Tab}, {BS}, {Del}, {Up}, {Down}, {Left}, {Right}, {Home}, {End}, {F1}..{F10}
// name keys; a key after {poll} is seen by a poll (the Escape check), the others
// only by waits. When the script is spent, a wait gets Enter (the preselected
// default of every question); a run that keeps waiting after `defaultLimit` such
// keys is stopped with a RunTimeError instead of looping.
class ScriptedKeyboard : public Keyboard {
 public:
  explicit ScriptedKeyboard(std::string_view script = {}, int defaultLimit = 500);
  std::string waitKey() override;
  std::optional<std::string> pollKey() override;
  // Puts keys in front of the script (the answer to a question the caller owns).
  void pushFront(const std::string& key);
  bool spent() const { return keys_.empty(); }
  bool keyGiven() const override { return !keys_.empty(); }

 private:
  struct ScriptKey {
    std::string key;
    bool forPoll;
  };
  std::deque<ScriptKey> keys_;
  int defaultsGiven_ = 0;
  int defaultLimit_;
};

// Parses a key script; a malformed name is a RunTimeError naming it.
// Each key is returned with whether it was marked {poll}.
std::deque<std::pair<std::string, bool>> parseKeyScript(std::string_view script);

}  // namespace ridu2
