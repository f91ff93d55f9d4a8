// GoogleTest's Notification for MinGW-w64's win32 thread model, which has
// no std::mutex or std::condition_variable: a flag waited on by spinning.
// GoogleTest uses it only in tests of its own threading; force-included
// ahead of GoogleTest's headers, so that they take this one.
#ifndef MKLAUNCH_TESTS_WINDOWS_GTEST_NOTIFICATION_H
#define MKLAUNCH_TESTS_WINDOWS_GTEST_NOTIFICATION_H

#ifdef __cplusplus
#include <atomic>

// GoogleTest tests this macro to leave its own out.
#define GTEST_HAS_NOTIFICATION_ 1  // NOLINT(cppcoreguidelines-macro-usage)

namespace testing::internal {

class Notification {
public:
    Notification() = default;
    Notification(const Notification&) = delete;
    Notification& operator=(const Notification&) = delete;
    Notification(Notification&&) = delete;
    Notification& operator=(Notification&&) = delete;
    ~Notification() = default;

    void Notify() { notified_.store(true); }
    void WaitForNotification() const {
        while (!notified_.load()) {
        }
    }

private:
    std::atomic<bool> notified_{false};
};

}  // namespace testing::internal
#endif

#endif
