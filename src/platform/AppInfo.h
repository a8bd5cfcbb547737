#pragma once
#include <QString>

namespace platform {

constexpr int kVersionMajor = SOKUTOKU_VERSION_MAJOR;
constexpr int kVersionMinor = SOKUTOKU_VERSION_MINOR;
constexpr int kVersionRevision = SOKUTOKU_VERSION_PATCH;

// "2.0.1"
QString VersionText();

// The product name: caption of the message dialog.
QString ProductName();

// The application title (set once by start-up; every platform message box carries it).
QString AppTitle();
void SetAppTitle(const QString& pTitle);

// The executable's folder (full path, no trailing separator), its file name and base name.
QString ExeFolder();
QString ExeFileName();
QString ExeBaseName();

// Tests that run inside a test binary point the program folder at a temporary installation.
void SetExeFolderForTest(const QString& pFolder, const QString& pBaseName = QStringLiteral("sokutoku"));

} // namespace platform
