#pragma once
#include <QDateTime>

namespace platform {

// The program's clock: local time to the second.
QDateTime Now();

// Test seam: a fixed clock, optionally advancing by pStepSecs on every call of Now().
void SetTestClock(const QDateTime& pNow, qint64 pStepSecs = 0);
void StepTestClock(qint64 pSecs);
void StepTestClockDays(qint64 pDays);
void ClearTestClock();

} // namespace platform
