/*
 * Plays keys from a script: parseKeyScript turns the text into a queue of keys, each marked for
 * polling or not, and ScriptedKeyboard hands them out from the front. Waits and polls draw on the
 * same queue, so the script's order decides which call gets a key.
 */
#include "suite/keyboard.h"

#include <map>

#include "suite/errors.h"

namespace ridu2 {

std::deque<std::pair<std::string, bool>> parseKeyScript(std::string_view script) {
  static const std::map<std::string, std::string> named = {
      {"Enter", key::kEnter}, {"Esc", key::kEscape}, {"Tab", key::kTab},     {"BS", key::kBackspace},
      {"Del", key::kDelete},  {"Up", key::kUp},      {"Down", key::kDown},   {"Left", key::kLeft},
      {"Right", key::kRight}, {"Home", key::kHome},  {"End", key::kEnd},     {"F1", key::function(1)},
      {"F2", key::function(2)}, {"F3", key::function(3)}, {"F4", key::function(4)},
      {"F5", key::function(5)}, {"F6", key::function(6)}, {"F7", key::function(7)},
      {"F8", key::function(8)}, {"F9", key::function(9)}, {"F10", key::function(10)}};
  std::deque<std::pair<std::string, bool>> keys;
  // Holds for one key only: "{poll}{Esc}x" marks Esc and leaves x unmarked.
  bool forPoll = false;
  for (size_t i = 0; i < script.size(); ++i) {
    if (script[i] != '{') {
      keys.emplace_back(std::string(1, script[i]), forPoll);
      forPoll = false;
      continue;
    }
    size_t close = script.find('}', i);
    if (close == std::string_view::npos)
      throw RunTimeError(kIllegalFunctionCall, "key script: '{' without '}'");
    std::string name(script.substr(i + 1, close - i - 1));
    i = close;
    if (name == "poll") {
      forPoll = true;
      continue;
    }
    auto found = named.find(name);
    if (found == named.end()) throw RunTimeError(kIllegalFunctionCall, "key script: unknown key {" + name + "}");
    keys.emplace_back(found->second, forPoll);
    forPoll = false;
  }
  return keys;
}

ScriptedKeyboard::ScriptedKeyboard(std::string_view script, int defaultLimit) : defaultLimit_(defaultLimit) {
  for (auto& [k, poll] : parseKeyScript(script)) keys_.push_back({k, poll});
}

// Takes the front key even when it is marked for a poll.
std::string ScriptedKeyboard::waitKey() {
  if (!keys_.empty()) {
    std::string k = keys_.front().key;
    keys_.pop_front();
    return k;
  }
  // With a limit of 2, two waits on an empty queue get Enter and the third throws, which ends an
  // endless prompt loop.
  if (++defaultsGiven_ > defaultLimit_)
    throw RunTimeError(kIllegalFunctionCall,
                       "the program keeps asking after the key script and its defaults are spent");
  return key::kEnter;
}

std::optional<std::string> ScriptedKeyboard::pollKey() {
  // An unmarked key in front holds back marked ones behind it until waitKey takes it.
  if (keys_.empty() || !keys_.front().forPoll) return std::nullopt;
  std::string k = keys_.front().key;
  keys_.pop_front();
  return k;
}

// The key goes in unmarked, so the next waitKey gets it and polls find nothing before then.
void ScriptedKeyboard::pushFront(const std::string& k) { keys_.push_front({k, false}); }

}  // namespace ridu2
