#pragma once
#include <QDateTime>

namespace platform {

// The program's clock: local time to the second.
QDateTime Now();

// Test seam: a fixed clock, optionally advancing by pStepSecs on every call of Now(). It keeps the
// milliseconds it is given and stepped by; Now() gives its time cut to the second, as the real one.
void SetTestClock(const QDateTime& pNow, qint64 pStepSecs = 0);
void StepTestClock(qint64 pSecs);
void StepTestClockMs(qint64 pMs);
void StepTestClockDays(qint64 pDays);
void ClearTestClock();

} // namespace platform
