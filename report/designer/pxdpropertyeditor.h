#pragma once

// Placeholder of the geometry editor dock until "Style, measure and set up
// reports" builds it: an empty dock of that name.

#include <QDockWidget>

class PagrexItem;
class PxdDesignSection;
class PxdDocument;

class PxdPropertyEditor : public QDockWidget
{
    Q_OBJECT
public:
    explicit PxdPropertyEditor(QWidget *parent = nullptr) : QDockWidget(parent)
    {
        setObjectName(QStringLiteral("PxdPropertyEditor"));
    }
    void setDocument(PxdDocument *document) { Q_UNUSED(document) }
    void setSection(PxdDesignSection *section) { Q_UNUSED(section) }
    void setItem(PagrexItem *item) { Q_UNUSED(item) }
};
