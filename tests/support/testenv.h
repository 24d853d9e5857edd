#pragma once

#include <QString>

// The environment CTest gives every test binary.
namespace TestEnv {

// The top folder of the source tree; relative names are joined to it.
QString sourcePath(const QString &sRelative = QString());
// This binary's own output folder (screenshots, written files), created on demand.
QString outputPath(const QString &sRelative = QString());
// The test's name as CTest registered it.
QString testName();
// The private CUPS server CTest starts for tests that say CUPS: whether this
// run has one, and the folder its queues write their jobs to (empty when the
// test runs outside ctest).
bool cupsServerGiven();
QString cupsJobsFolder();

} // namespace TestEnv
