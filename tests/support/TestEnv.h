#pragma once

namespace testsupport {

// What a desktop session gives a program and a test run lacks: a private runtime folder for Qt.
void PrepareTestEnvironment();

} // namespace testsupport
