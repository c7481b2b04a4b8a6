// The display probe against a fake X server: what a bare server does while it resets (drops a
// connection during its set-up) is made to happen on the connection chosen, every time.
#include <gtest/gtest.h>

#include <optional>

#include "doubles/fake_x_server.h"
#include "platform/x_display.h"

namespace {

TEST(XDisplayHold, AConnectionDroppedDuringItsSetUpIsMadeAgainAndHeldUntilLetGo) {
  doubles::FakeXServer server(/*drops=*/1);
  std::optional<platform::X_Display_Hold> hold;
  hold.emplace(server.Display().c_str());
  EXPECT_TRUE(hold->Answers());
  ASSERT_EQ(server.Connections(), 2) << "one dropped, one answered";
  EXPECT_TRUE(server.Still_Held(1)) << "the probe let go of the server at once";
  hold.reset();
  EXPECT_FALSE(server.Still_Held(1));
}

TEST(XDisplayHold, AServerThatDropsEveryConnectionDoesNotAnswerAfterAFewTries) {
  doubles::FakeXServer server(/*drops=*/1000);
  const platform::X_Display_Hold hold(server.Display().c_str());
  EXPECT_FALSE(hold.Answers());
  EXPECT_GT(server.Connections(), 2);
  EXPECT_LT(server.Connections(), 10);
}

}  // namespace
