/*
 * Resolves the test's folders, its name and the CUPS job folder from a compile-time path and
 * environment variables, read anew on each call, so nothing is cached. Without an output variable,
 * the folder falls back to one under temp named after the test.
 */
#include "support/testenv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace TestEnv {

QString sourcePath(const QString &sRelative)
{
    const QString top = QStringLiteral(STALWEN_SOURCE_DIR);
    return sRelative.isEmpty() ? top : QDir(top).filePath(sRelative);
}

QString testName()
{
    const QString name = qEnvironmentVariable("STALWEN_TEST_NAME");
    if (!name.isEmpty())
        return name;
    return QFileInfo(QCoreApplication::applicationFilePath()).baseName();
}

QString outputPath(const QString &sRelative)
{
    QString dir = qEnvironmentVariable("STALWEN_TEST_OUTPUT");
    if (dir.isEmpty())
        dir = QDir::temp().filePath(QStringLiteral("stalwen-test-output/") + testName());
    // Runs for a folder given by the environment too; subfolders named in sRelative are not
    // created here.
    QDir().mkpath(dir);
    return sRelative.isEmpty() ? dir : QDir(dir).filePath(sRelative);
}

bool cupsServerGiven()
{
    return qEnvironmentVariableIsSet("STALWEN_TEST_CUPS_STATE");
}

QString cupsJobsFolder()
{
    const QSettings state(qEnvironmentVariable("STALWEN_TEST_CUPS_STATE"), QSettings::IniFormat);
    const QString folder = state.value(QStringLiteral("dir")).toString();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/out");
}

} // namespace TestEnv
