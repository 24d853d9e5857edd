/*
 * Holds the state shared by the property managers, namely the current scene, document, tool bar
 * and menu, and forwards property codes to the document. Building controls and resetting are empty
 * here and left to subclasses.
 */
#include "report/designer/pxdpropertymanager.h"

#include "report/designer/pxddocument.h"
#include "report/designer/pxdsectionscene.h"

#include <QColorDialog>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QToolBar>

namespace {
constexpr int kIconSide = 14;
}

PxdPropertyManager::PxdPropertyManager(QObject *parent)
    : QObject(parent)
    , m_pMainWindow(parent)
{
}

void PxdPropertyManager::setScene(PxdSectionScene *scene)
{
    // Held through a QPointer, so scene() gives null once the scene is destroyed.
    m_pScene = scene;
}

void PxdPropertyManager::setDocument(PxdDocument *document)
{
    m_pDocument = document;
}

PxdSectionScene *PxdPropertyManager::scene() const
{
    return m_pScene;
}

PxdDocument *PxdPropertyManager::document() const
{
    return m_pDocument;
}

void PxdPropertyManager::setEnabled(bool enabled)
{
    if (m_pToolBar)
        m_pToolBar->setEnabled(enabled);
    if (m_pMenu)
        m_pMenu->setEnabled(enabled);
}

void PxdPropertyManager::addToMenu(QMenu *menu)
{
    Q_UNUSED(menu)
}

void PxdPropertyManager::buildToolBar(QToolBar *toolBar)
{
    Q_UNUSED(toolBar)
}

void PxdPropertyManager::resetToDefaults()
{
}

void PxdPropertyManager::notifyChange(int code)
{
    if (m_pDocument)
        m_pDocument->actionManagerChanged(code);
}

QWidget *PxdPropertyManager::mainWindowWidget() const
{
    // The parent is stored as a plain QObject; one that is no widget gives null, and the colour
    // dialog then opens without a parent.
    return qobject_cast<QWidget *>(m_pMainWindow);
}

QIcon PxdPropertyManager::colorIcon(const QColor &color)
{
    QPixmap square(kIconSide, kIconSide);
    square.fill(color);
    return QIcon(square);
}

QColor PxdPropertyManager::chooseColor(const QColor &initial) const
{
    return QColorDialog::getColor(initial, mainWindowWidget(), QString(), QColorDialog::ColorDialogOptions());
}
