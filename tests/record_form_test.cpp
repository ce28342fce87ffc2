// The record form's pacing: the first stored contact is drawn, later ones at
// most every 30 ms and at the end, and whenever it is drawn the form shows
// the contact last stored with its count.
#include <gtest/gtest.h>

#include "record/record_form.h"
#include "tests/record_fixture.h"

namespace ridu2 {
namespace {

RecordForm::Clock::time_point gNow{};
RecordForm::Clock::time_point frozenClock() { return gNow; }

class RecordFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gNow = RecordForm::Clock::time_point{} + std::chrono::hours(1);
    test::setFormWidths(suite);
    form.setClock(&frozenClock);
  }
  std::string shownCall() { return suite.screen.rowText(7).substr(34, 12); }
  void store(const std::string& call, int32_t count) {
    TransferRecord record = test::sampleContact(call);
    form.fit(record);
    form.stored(record, count);
    record.clearContact();
  }

  Suite suite;
  test::FakeControl control;
  RecordForm form{suite, control};
};

TEST_F(RecordFormTest, DrawnFirstThenAtMostEveryThirtyMillisecondsAndAtTheEnd) {
  store("DL1ABC", 1);
  EXPECT_EQ(shownCall(), "DL1ABC      ");
  store("W1AW", 2);
  store("G4XYZ", 3);
  EXPECT_EQ(shownCall(), "DL1ABC      ") << "drawn again within 30 ms";
  EXPECT_EQ(control.counts, (std::vector<int32_t>{1}));

  gNow += std::chrono::milliseconds(29);
  store("F5XYZ", 4);
  EXPECT_EQ(control.counts, (std::vector<int32_t>{1}));
  gNow += std::chrono::milliseconds(1);
  store("K9QQX", 5);  // 30 ms after the last drawing: this one shows
  EXPECT_EQ(shownCall(), "K9QQX       ");
  EXPECT_EQ(control.counts, (std::vector<int32_t>{1, 5}));

  store("VK2ABC", 6);
  form.drawPending();
  EXPECT_EQ(shownCall(), "VK2ABC      ");
  EXPECT_EQ(suite.screen.rowText(8).substr(34, 8), "07/04/95");
  EXPECT_EQ(control.counts, (std::vector<int32_t>{1, 5, 6}));
  form.drawPending();  // nothing new to show
  EXPECT_EQ(control.counts, (std::vector<int32_t>{1, 5, 6}));
}

// What is stored is what the form shows, whether or not it is drawn; and the
// printed date of text setting 162 follows every contact.
TEST_F(RecordFormTest, FittingCutsEveryContactAndNotesItsDate) {
  store("DL1ABC", 1);
  TransferRecord record = test::sampleContact();
  record.name() = "Hans Peter  Mueller";
  record.date() = "12/31/99 and more";
  form.fit(record);
  EXPECT_EQ(record.name(), "Hans Peter");
  EXPECT_EQ(suite.text(162), "12/31/99");
  form.stored(record, 2);
  form.drawPending();
  EXPECT_EQ(suite.screen.rowText(8).substr(34, 8), "12/31/99");
  EXPECT_EQ(suite.screen.rowText(13).substr(34, 13), "Hans Peter   ");
}

// The form shows each text as it was stored when it is drawn later, short or
// long, after longer and shorter texts before it; a field drawn wider than
// usual keeps its whole text.
TEST_F(RecordFormTest, ALaterDrawingShowsTheTextsOfTheLastContactWhole) {
  suite.fieldWidths[kQth] = 44;
  const std::string wide = "A town with a name of more than forty characters, really";
  for (const std::string& qth : {wide, std::string("Berlin"), std::string(), std::string(32, 'Q'), wide}) {
    TransferRecord record = test::sampleContact("W1AW");
    record.qth() = qth;
    record.name() = qth.empty() ? "Hans" : "";
    form.fit(record);
    form.stored(record, 2);
    record.clearContact();
    form.drawPending();
    EXPECT_EQ(suite.screen.rowText(14).substr(34, 44), fitWidth(qth, 44)) << qth;
    EXPECT_EQ(suite.screen.rowText(13).substr(34, 12), fitWidth(qth.empty() ? "Hans" : "", 12)) << qth;
    EXPECT_EQ(shownCall(), "W1AW        ");
  }
}

}  // namespace
}  // namespace ridu2
