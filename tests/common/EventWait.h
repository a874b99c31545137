#pragma once
// Waiting on this thread's events with a deadline: a test that waits fails, it never hangs.
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <functional>

namespace testcommon {

// How long any one wait of a test may take before the test fails.
constexpr std::chrono::milliseconds kWaitDeadline{30000};

// Handles events until `done` holds or `deadline` passed; returns whether `done` holds.
inline bool ProcessEventsUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline = kWaitDeadline)
{
    bool expired = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&expired] { expired = true; });
    guard.start(deadline);
    while (!done() && !expired)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return done();
}

}  // namespace testcommon
