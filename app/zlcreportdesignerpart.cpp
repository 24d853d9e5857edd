/*
 * Opens report designer windows on the current server and connection, and disposes of each when it
 * closes. Before a window opens, sample report parameters are stored in the settings.
 */
#include "app/zlcreportdesignerpart.h"

#include "core/zlcglobal.h"
#include "platform/zlcsettings.h"
#include "report/designer/pxdmainwindow.h"

#include <QCoreApplication>
#include <QPair>

ZlcReportDesignerPart::ZlcReportDesignerPart(ZlcGlobal *pGlobal, QObject *parent)
    : QObject(parent), m_pGlobal(pGlobal)
{
}

void ZlcReportDesignerPart::OnViewReport()
{
    const QString logo = QStringLiteral("%1/CompanyLogo.png").arg(QCoreApplication::applicationDirPath());
    const QPair<const char *, QString> defaults[] = {
        {"parameters/ServerID", m_pGlobal->mainServerId()},
        {"parameters/LotID", QStringLiteral("1000")},
        {"parameters/UnitID", QStringLiteral("100000")},
        {"parameters/UnitIDList", QStringLiteral("100000, 100001, 100002")},
        {"parameters/TransformID", QStringLiteral("1")},
        {"parameters/PackageID", QStringLiteral("1")},
        {"parameters/CompanyName", QStringLiteral("Your Company Name")},
        {"parameters/CompanyLogo", logo},
    };
    for (const auto &entry : defaults) {
        const QString key = QLatin1String(entry.first);
        // Only absent keys are written, so values changed by the user survive the next opening.
        if (!ZlcSettings::contains(key))
            ZlcSettings::setValue(key, entry.second);
    }
    // Created without a parent, so nothing else deletes it: the aboutToClose connection below is
    // what frees it.
    auto *designer = new PxdMainWindow();
    designer->setConnectionInfo(m_pGlobal->mainServerId(), m_pGlobal->cipherKey(), m_pGlobal->connectionName());
    connect(designer, &PxdMainWindow::aboutToClose, this, &ZlcReportDesignerPart::OnDeleteReport);
    m_pReportDesigner = designer;
    designer->show();
}

void ZlcReportDesignerPart::OnDeleteReport()
{
    auto *designer = qobject_cast<PxdMainWindow *>(sender());
    if (!designer)
        return;
    // Deferred because the designer is still emitting aboutToClose when this slot runs.
    designer->deleteLater();
    // After opening A and then B the pointer holds B, so closing A must leave it alone.
    if (m_pReportDesigner == designer)
        m_pReportDesigner = nullptr;
}
