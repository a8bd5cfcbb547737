#include "platform/Clock.h"

#include <optional>

namespace platform {
namespace {
struct TestClock {
    QDateTime now;
    qint64 step = 0;
};
std::optional<TestClock>& testClock()
{
    static std::optional<TestClock> c;
    return c;
}
QDateTime toSeconds(const QDateTime& d)
{
    QDateTime r = d;
    r.setTime(QTime(d.time().hour(), d.time().minute(), d.time().second()));
    return r;
}
} // namespace

QDateTime Now()
{
    auto& c = testClock();
    if (c) {
        const QDateTime r = toSeconds(c->now);
        c->now = c->now.addSecs(c->step);
        return r;
    }
    return toSeconds(QDateTime::currentDateTime());
}

void SetTestClock(const QDateTime& pNow, qint64 pStepSecs) { testClock() = TestClock{pNow, pStepSecs}; }

void StepTestClock(qint64 pSecs)
{
    if (testClock())
        testClock()->now = testClock()->now.addSecs(pSecs);
}

void StepTestClockMs(qint64 pMs)
{
    if (testClock())
        testClock()->now = testClock()->now.addMSecs(pMs);
}

void StepTestClockDays(qint64 pDays)
{
    if (testClock())
        testClock()->now = testClock()->now.addDays(pDays);
}

void ClearTestClock() { testClock().reset(); }

} // namespace platform
