/*
 * Steps around the creation of the application object that set process-wide state: what becomes of
 * Qt's messages, the scaling attribute, the time zone, the application's names and its style.
 */
#include "app/zlcstartup.h"

#include "widgets/zlxfusionproxystyle.h"
#include "platform/zlcsettings.h"

#include <QApplication>
#include <QSettings>

#include <ctime>

namespace {
void discardMessage(QtMsgType, const QMessageLogContext &, const QString &)
{
}
} // namespace

namespace ZlcStartup {

void installSilentMessageHandler()
{
    qInstallMessageHandler(discardMessage);
}

bool applyHighDpiSetting()
{
    const QSettings settings = ZlcSettings::store();
    const bool enabled = settings.value(QStringLiteral("Display/HighDpiScaling"), true).toBool();
    if (enabled)
        QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    return enabled;
}

void applyTimeZoneSetting()
{
    // A TZ already in the environment is kept, even an empty one.
    if (!qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", ":/etc/localtime");
        tzset();
    }
}

void configureApplication(QApplication &app)
{
    QApplication::setOrganizationName(QStringLiteral("Kelvaro"));
    QApplication::setOrganizationDomain(QLatin1String(kOrganisationDomain));
    QApplication::setApplicationName(QStringLiteral("KelvaroZQM"));
    // The application takes ownership of the style, so nothing here deletes it.
    app.setStyle(new ZlxFusionProxyStyle(QStringLiteral("fusion")));
}

} // namespace ZlcStartup
