// The callsign check: the table of shapes, the status-line message, and any
// bytes without a crash.
#include <gtest/gtest.h>

#include "record/callsign_check.h"
#include "tests/record_fixture.h"

namespace ridu2 {
namespace {

// Checks which texts pass as callsigns and what the check does to the text it is given.
// isInvalidCallsign() returns true for a bad call and cuts its argument down to the part it
// examined, so a test needs a string of its own for each call. checkCallsign() returns 1 and puts
// that part on the status line, or returns 0 and writes nothing.
TEST(CallsignCheck, TableOfShapes) {
  struct Case {
    const char* text;
    bool valid;
    const char* examined;  // what the check leaves in its text
  } cases[] = {
      {"Q1ABC", true, "Q1ABC"},     {"4X4QQX", true, "4X4QQX"}, {"4XA", true, "4XA"},
      {"44ABC", false, "44ABC"},    {"QA1", true, "QA1"},       {"QAB1", true, "QAB1"},
      {"Q12", false, "Q12"},        {"QAB12", false, "QAB12"},  {"Q1-A", true, "Q1-A"},
      {"QABCD1", false, "QABCD1"},  {"Q1", false, "Q1"},        {"q1abc", false, "q1abc"},
      {"Q5ABC/P", true, "Q5ABC"},   {"QA/Q1ABC", true, "Q1ABC"}, {"QAB/QCD", false, "QAB"},
      // A letter anywhere after the digit makes the call valid.
      {"A42K", true, "A42K"},       {"A44A", true, "A44A"},     {"AA10N", true, "AA10N"},
      {"K1234", false, "K1234"},    {"W1AW", true, "W1AW"},     {"", false, ""},
      {"/", false, ""},             {"K1A/", true, "K1A"},      {"/K1A", true, "K1A"},
      {"AB/CD/EF1G", false, "CD/EF1G"}, {"4", false, "4"},       {"4x4", false, "4x4"},
      {"-1ABC", false, "-1ABC"},    {"\xc4" "1ABC", false, "\xc4" "1ABC"}, {"QAB1-", false, "QAB1-"},
      {"QA1-", false, "QA1-"},
  };
  for (const auto& c : cases) {
    // The text is split at its first slash and the longer side is kept, the left one if both are
    // equal: QA/Q1ABC leaves Q1ABC, and QAB/QCD leaves QAB. AB/CD/EF1G leaves CD/EF1G, whose
    // remaining slash makes it invalid.
    std::string text = c.text;
    EXPECT_EQ(!isInvalidCallsign(text), c.valid) << c.text;
    EXPECT_EQ(text, c.examined) << c.text;
  }
}

TEST(CallsignCheck, InvalidCallIsNamedOnTheStatusLine) {
  test::FakeControl control;
  std::string text = "QAB/QCD";
  EXPECT_EQ(checkCallsign(text, control), 1);
  ASSERT_EQ(control.statuses.size(), 1u);
  EXPECT_EQ(control.statuses[0], "Invalid Callsign <QAB>");

  // The first call cut the text to "QAB", so it is set anew.
  text = "Q5ABC/P";
  EXPECT_EQ(checkCallsign(text, control), 0);
  // Still the one message of the first call.
  EXPECT_EQ(control.statuses.size(), 1u);
}

TEST(CallsignCheck, AnyBytesWithoutACrash) {
  std::string all;
  for (int c = 0; c < 256; ++c) all.push_back(static_cast<char>(c));
  // Stepping by 7 with slices of 9 makes neighbours overlap by two bytes. The last start is 252,
  // inside the 256 bytes, so substr() cannot throw.
  for (size_t n = 0; n <= all.size(); n += 7) {
    std::string text = all.substr(n, 9);
    isInvalidCallsign(text);
    std::string slashed = all.substr(0, n) + "/" + all.substr(n);
    isInvalidCallsign(slashed);
  }
  std::string huge(100000, 'A');
  huge[1] = '1';
  EXPECT_FALSE(isInvalidCallsign(huge));
}

}  // namespace
}  // namespace ridu2
