/*
 * Checks desktop reminders from scheduling to display, with a clock the tests move by hand and a
 * launcher that records commands without running them. Reminders are stored in services.db, and
 * update() shows those whose time has come by asking the launcher for notify-send. pending()
 * reflects what is still stored, while scheduled() covers only the current object's own calls.
 */
#include "platform/desktop/desktop_notifications.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace quibo {
namespace {

using namespace std::chrono_literals;
using TimePoint = std::chrono::system_clock::time_point;
using Argv = std::vector<std::string>;

const TimePoint kStart = TimePoint(std::chrono::seconds(1'800'000'000));
const NotificationChannel kChannel{"Android_quibo_1", "Default Channel", "Generic notifications",
                                   NotificationImportance::High, false, true, true};

class DesktopNotificationsTest : public ::testing::Test {
 protected:
  DesktopNotifications make() {
    // The clock reads the fixture's `now` at each call, so changing `now` moves time for objects
    // already made.
    return DesktopNotifications(ServicesDatabase::open(dir.path()), launcher, [this] { return now; });
  }
  void scheduleThree(DesktopNotifications& n) {
    // Cancelling first is what keeps a second call at three reminders instead of six.
    n.cancelAll();
    n.registerChannel(kChannel);
    for (auto days : {24h, 24h * 7, 24h * 30}) n.schedule({"Bonjour", "💖", now + days}, kChannel.id);
  }

  testing::TempDir dir;
  ProgramLauncher launcher{false};
  TimePoint now = kStart;
};

TEST_F(DesktopNotificationsTest, EachEnableLeavesExactlyItsThreeReminders) {
  auto n = make();
  scheduleThree(n);
  now += 2h;
  scheduleThree(n);
  const auto pending = n.pending();
  ASSERT_EQ(pending.size(), 3u);
  EXPECT_EQ(pending[0].notification.fireTime, kStart + 2h + 24h);
  EXPECT_EQ(pending[2].notification.fireTime, kStart + 2h + 24h * 30);
  EXPECT_EQ(pending[1].channel, "Android_quibo_1");
  const auto& scheduled = n.scheduled();
  ASSERT_EQ(scheduled.size(), 3u);
  EXPECT_EQ(scheduled[0].notification.title, "Bonjour");
  EXPECT_EQ(scheduled[0].notification.text, "💖");
  // 1800000000 + 7200 (2 h) + 86400 (24 h) = 1800093600.
  EXPECT_EQ(unixSeconds(scheduled[0].notification.fireTime), 1800093600);
  EXPECT_EQ(scheduled[0].channel, "Android_quibo_1");
}

TEST_F(DesktopNotificationsTest, DueRemindersAreShownOnceThroughNotifySend) {
  auto n = make();
  scheduleThree(n);
  n.schedule({"-starts like an option", "x", now + 1h}, kChannel.id);
  n.update(0.016);
  EXPECT_TRUE(launcher.requests().empty());
  // At 25 h the 1 h and 24 h reminders are due; those at 7 and 30 days stay pending.
  now += 25h;
  n.update(0.5);
  EXPECT_TRUE(launcher.requests().empty()) << "checked at most once a second";
  // The two half-second frames add up to the full second that allows another check.
  n.update(0.5);
  ASSERT_EQ(launcher.requests().size(), 2u);
  // The "--" ends option parsing, so a title with a leading dash is taken as text.
  EXPECT_EQ(launcher.requests()[0], (Argv{"notify-send", "--app-name=Quibo", "--", "-starts like an option", "x"}));
  EXPECT_EQ(launcher.requests()[1], (Argv{"notify-send", "--app-name=Quibo", "--", "Bonjour", "💖"}));
  n.update(5.0);
  EXPECT_EQ(launcher.requests().size(), 2u);
  EXPECT_EQ(n.pending().size(), 2u);
}

TEST_F(DesktopNotificationsTest, RemindersOutliveTheProcessAndShowAtTheNextStart) {
  {
    auto n = make();
    scheduleThree(n);
  }
  now += 24h * 8;
  auto next = make();
  // A new object checks on its first frame, however short. After 8 days the 24 h and 7 day
  // reminders are due, and the 30 day one remains.
  next.update(0.016);
  EXPECT_EQ(launcher.requests().size(), 2u);
  EXPECT_EQ(next.pending().size(), 1u);
  EXPECT_TRUE(next.scheduled().empty()) << "this run scheduled nothing";
}

}  // namespace
}  // namespace quibo
