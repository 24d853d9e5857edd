/*
 * Saves and restores a dialog's geometry and splitter state through the program settings. The keep
 * function ties the object to the dialog: it restores at once and saves on finished, which comes
 * for OK and Cancel alike. Both directions build their keys from the name fixed at construction,
 * so a dialog relying on its object name must set it before that.
 */
#include "report/designer/pxdformgeometry.h"

#include "platform/zlcsettings.h"

#include <QByteArray>
#include <QDialog>
#include <QSettings>
#include <QSplitter>
#include <QWidget>

namespace {

QString key(const char *kind, const QString &name)
{
    // For the name "PxdGroupDialogUI" this gives "geometry/PxdGroupDialogUI", or
    // "geometry/splitter/PxdGroupDialogUI" with the splitter kind.
    return QStringLiteral("geometry/%1%2").arg(QLatin1String(kind), name);
}

} // namespace

PxdFormGeometry *PxdFormGeometry::keep(QDialog *dialog, QSplitter *splitter, const QString &name)
{
    auto *geometry = new PxdFormGeometry(dialog, splitter, name);
    QObject::connect(dialog, &QDialog::finished, geometry, &PxdFormGeometry::save);
    geometry->restore();
    return geometry;
}

PxdFormGeometry::PxdFormGeometry(QWidget *widget, QSplitter *splitter, const QString &name)
    : QObject(widget)
    , m_pWidget(widget)
    , m_pSplitter(splitter)
    , m_sName(name.isNull() && widget ? widget->objectName() : name)
{
}

QString PxdFormGeometry::geometryKey() const
{
    return key("", m_sName);
}

QString PxdFormGeometry::splitterKey() const
{
    return key("splitter/", m_sName);
}

void PxdFormGeometry::save()
{
    if (!m_pWidget)
        return;
    QSettings settings = ZlcSettings::store();
    settings.setValue(geometryKey(), m_pWidget->saveGeometry());
    if (m_pSplitter)
        settings.setValue(splitterKey(), m_pSplitter->saveState());
    settings.sync();
}

void PxdFormGeometry::restore()
{
    if (!m_pWidget)
        return;
    const QSettings settings = ZlcSettings::store();
    const QByteArray geometry = settings.value(geometryKey()).toByteArray();
    // A missing key gives a null byte array, and the widget then keeps the size it was built with.
    if (!geometry.isNull())
        m_pWidget->restoreGeometry(geometry);
    if (!m_pSplitter)
        return;
    const QVariant state = settings.value(splitterKey());
    if (!state.isValid())
        m_pSplitter->setSizes({150, 400});
    else
        m_pSplitter->restoreState(state.toByteArray());
}
