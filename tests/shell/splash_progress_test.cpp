/*
 * Checks the splash bar's arithmetic without a window. Update moves a target, Tick lets the shown
 * value follow it, and BeginClose starts the fade, after which updates are ignored.
 */
#include "framework/splash/progress.h"

#include <gtest/gtest.h>

namespace cv::splash {
namespace {

TEST(SplashProgressTest, StatusUpdatesMoveTheTargetTowards92) {
  SplashProgress p;
  EXPECT_EQ(p.status(), "正在启动，请稍候…");
  // Each value lies 40% of the way from the one before to 107: 8 + 0.4 * 99 = 47.6, then 47.6 +
  // 0.4 * 59.4 = 71.36. A fourth such step would give 94.17, so from there on the cap of 92 holds.
  const double expected[] = {47.6, 71.36, 85.616};
  for (double target : expected) {
    p.Update("step");
    EXPECT_NEAR(p.target(), target, 1e-9);
  }
  for (int i = 0; i < 20; ++i) p.Update("more");
  EXPECT_DOUBLE_EQ(p.target(), 92);
}

TEST(SplashProgressTest, EmptyTextAndUpdatesDuringTheFadeChangeNothing) {
  SplashProgress p;
  p.Update("");
  EXPECT_EQ(p.status(), "正在启动，请稍候…");
  EXPECT_DOUBLE_EQ(p.target(), 8);

  ASSERT_TRUE(p.BeginClose());
  EXPECT_FALSE(p.BeginClose());
  p.Update("too late");
  EXPECT_EQ(p.status(), "正在启动，请稍候…");
  EXPECT_DOUBLE_EQ(p.target(), 100);
}

TEST(SplashProgressTest, TheBarEasesToTheTargetNeverPastItAndCreepsWhileWaiting) {
  SplashProgress p;
  p.Update("正在连接数据库…");
  for (int tick = 0; tick < 200; ++tick) {
    const double before = p.shown();
    p.Tick();
    EXPECT_LE(p.shown(), p.target());
    EXPECT_GE(p.shown(), before);
  }
  EXPECT_DOUBLE_EQ(p.shown(), p.target());  // reached it, then crept on together
  // The single update left the target at 47.6, so anything above that was added by the ticks.
  EXPECT_GT(p.target(), 47.6);
  EXPECT_LT(p.shown(), 100);

  // Creeping stops once the target passes 92.
  for (int i = 0; i < 20; ++i) p.Update("x");
  for (int tick = 0; tick < 2000; ++tick) p.Tick();
  // The bound is a little above 92 because the last creeping step may start below 92 and end just
  // past it.
  EXPECT_LT(p.target(), 92.03);
  EXPECT_LT(p.shown(), 100);
}

TEST(SplashProgressTest, TheFadeFillsTheBarAndTakesTenTicks) {
  SplashProgress p;
  p.BeginClose();
  EXPECT_DOUBLE_EQ(p.shown(), 100);
  int ticks = 0;
  while (!p.faded()) {
    p.Tick();
    ++ticks;
    EXPECT_DOUBLE_EQ(p.shown(), 100);
  }
  EXPECT_EQ(ticks, 10);
  EXPECT_EQ(p.alpha(), 0);
}

TEST(SplashProgressTest, ScaleFollowsTheScreensDpiWithinOneToThree) {
  // The scale is DPI / 96 held between 1 and 3: 144 / 96 = 1.5, while 72 gives 0.75 and is raised
  // to 1, and 400 gives about 4.17 and is cut to 3.
  const struct { double dpi, scale; } cases[] = {{-1, 1}, {0, 1}, {72, 1}, {96, 1}, {144, 1.5}, {288, 3}, {400, 3}};
  for (auto c : cases) EXPECT_DOUBLE_EQ(ScaleFromDpi(c.dpi), c.scale) << c.dpi;
  // At 144 DPI: 780 x 450 with a 24 corner.
  EXPECT_EQ(static_cast<int>(520 * ScaleFromDpi(144)), 780);
  EXPECT_EQ(static_cast<int>(300 * ScaleFromDpi(144)), 450);
  EXPECT_EQ(static_cast<int>(16 * ScaleFromDpi(144)), 24);
}

}  // namespace
}  // namespace cv::splash
