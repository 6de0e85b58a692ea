// The notice panel over the hub: notices that arrive together are read one after
// another, each OK showing the next, and none is lost to a later one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "platform/Ui.h"
#include "support/GameFixture.h"

namespace kagura {
namespace {

class MessagePanelTest : public GameFixture {
 protected:
  void SetUp() override {
    BootAfterOpening();
    PlaySeconds(1.f);
    ASSERT_FALSE(Shown()) << "a clean start tells nothing";
  }
  GameObject* Panel() { return Overlay("MessagePanel"); }
  bool Shown() { return Panel()->activeSelf(); }
  std::string Said() { return Overlay("MessagePanel/MessageBox/MessageTx")->GetComponent<Text>()->text; }
  void Ok() { Tap(Overlay("MessagePanel/MessageBox/OkButton")); }
  // Reads the panel and presses OK until it closes, at most `limit` times.
  std::vector<std::string> ReadAll(int limit = 20) {
    std::vector<std::string> read;
    for (int i = 0; i < limit && Shown(); ++i) {
      read.push_back(Said());
      Ok();
    }
    return read;
  }
};

// A script of arrivals ("A"), OK presses ("OK", the panel's text noted first) and the
// panel closed by something else ("HIDE"); at the end the rest is read through.
TEST_F(MessagePanelTest, NoticesAreReadInTurnAndRepeatsInARowOnce) {
  struct Case {
    const char* name;
    std::vector<std::string> script;
    std::vector<std::string> read;
  };
  const Case cases[] = {
      {"two in a row", {"A", "B"}, {"A", "B"}},
      {"three in a row", {"A", "B", "C"}, {"A", "B", "C"}},
      {"one arriving after an OK", {"A", "B", "OK", "C"}, {"A", "B", "C"}},
      {"the shown one again", {"A", "A"}, {"A"}},
      {"repeats in a row", {"A", "A", "B", "B", "B", "A"}, {"A", "B", "A"}},
      {"a repeat with another between", {"A", "B", "A"}, {"A", "B", "A"}},
      {"the same one after it was closed", {"A", "OK", "A"}, {"A", "A"}},
      {"the waiting ones go with a panel closed elsewhere", {"A", "B", "HIDE", "C"}, {"C"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> read;
    for (const std::string& step : c.script) {
      if (step == "OK") {
        ASSERT_TRUE(Shown()) << c.name;
        read.push_back(Said());
        Ok();
      } else if (step == "HIDE") {
        Panel()->SetActive(false);
      } else {
        gc().MessagePanelAppear(step);
        EXPECT_TRUE(Shown()) << c.name;
      }
    }
    for (const std::string& s : ReadAll()) read.push_back(s);
    EXPECT_EQ(read, c.read) << c.name;
    EXPECT_FALSE(Shown()) << c.name << ": closed after the last";
  }
}

TEST_F(MessagePanelTest, AFullQueueKeepsTheFirstNotices) {
  const size_t limit = GameController::kMessageQueueLimit;
  std::vector<std::string> sent;
  for (size_t i = 0; i < limit + 4; ++i) {
    sent.push_back("notice " + std::to_string(i));
    gc().MessagePanelAppear(sent.back());
  }
  EXPECT_LE(gc().MessageQueue.size(), limit);
  const std::vector<std::string> first(sent.begin(), sent.begin() + std::ptrdiff_t(limit));
  EXPECT_EQ(ReadAll(), first);
  // Room again once read.
  gc().MessagePanelAppear(sent.back());
  EXPECT_EQ(ReadAll(), std::vector<std::string>{sent.back()});
}

TEST_F(MessagePanelTest, ADamagedSaveAtStartAndAFailedWriteAreBothTold) {
  WriteFile(SavePath(), "garbage");
  Boot();
  ASSERT_TRUE(Shown());
  const std::string atStart = Said();
  world->services.storage->failAt = [](Storage::Step s) { return s == Storage::Step::Rename; };
  record().Money = 12;
  EXPECT_FALSE(save().Save(record()));
  EXPECT_EQ(Said(), atStart) << "the first notice stays until OK";
  const std::vector<std::string> read = ReadAll();
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0], atStart);
  EXPECT_NE(read[1].find("書き込めませんでした"), std::string::npos) << read[1];
}

TEST_F(MessagePanelTest, ThePlayerBotReadsThroughQueuedNotices) {
  for (const char* m : {"A", "B", "C"}) gc().MessagePanelAppear(m);
  Autoplay bot(*world);
  const int frames = 4 * Autoplay::kTapInterval + 4;
  for (int i = 0; i < frames && Shown(); ++i) {
    world->StepFrames(1);
    bot.AfterFrame();
  }
  EXPECT_FALSE(Shown()) << "three OKs within " << frames << " frames";
  EXPECT_TRUE(gc().MessageQueue.empty());
}

}  // namespace
}  // namespace kagura
