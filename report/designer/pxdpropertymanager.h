#pragma once

// Placeholder of the property-manager base until "Style, measure and set up
// reports" builds it: the operations the main window calls; it builds no
// controls yet.

#include <QObject>
#include <QPointer>

class QMenu;
class QToolBar;
class PagrexItem;
class PxdDocument;
class PxdSectionScene;

class PxdPropertyManager : public QObject
{
    Q_OBJECT
public:
    explicit PxdPropertyManager(QObject *parent = nullptr) : QObject(parent) {}

    void setDocument(PxdDocument *document) { m_pDocument = document; }
    PxdDocument *document() const { return m_pDocument; }
    void resetToDefaults() {}
    void setEnabled(bool enabled) { Q_UNUSED(enabled) }
    void addToMenu(QMenu *menu) { Q_UNUSED(menu) }
    void buildToolBar(QToolBar *toolBar) { Q_UNUSED(toolBar) }
    void setScene(PxdSectionScene *scene) { Q_UNUSED(scene) }
    void applyToItem(PagrexItem *item, int property) { Q_UNUSED(item) Q_UNUSED(property) }
    void loadFromItem(PagrexItem *item) { Q_UNUSED(item) }

private:
    QPointer<PxdDocument> m_pDocument;
};
