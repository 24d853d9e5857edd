#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QWidget;
class PagrexItem;
class PxdItemEditorAdapter;

// An extension of the field dialog that the designer's main window may hold:
// it adds editor widgets of its own for a field (role 0 a main editor in
// place of the language pages, roles 1 and 2 further option pages) and the
// adapters that carry the field's parameter table into them and back. It
// must record every widget it hands out in editorWidgets. The program
// registers none.
class PxdItemWidgetFactory : public QObject
{
    Q_OBJECT

public:
    explicit PxdItemWidgetFactory(QObject *parent = nullptr);

    void clearWidgets() { editorWidgets.clear(); }

    // The widgets created for the field being edited, in creation order.
    QList<QWidget *> editorWidgets;

signals:
    void descriptionChanged(const QString &txt);

public slots:
    // A new widget for the role, or null (the default).
    virtual QWidget *createWidget(PagrexItem *item, int role, QWidget *parent);
    // A new adapter for one transfer (owned by the caller), or null (the default).
    virtual PxdItemEditorAdapter *createAdapter(PagrexItem *item, QObject *parent);
    // Told after an accepted edit.
    virtual void itemEdited(PagrexItem *item);
};

// Fill the factory's editor widgets from the item's parameter table, and
// store them back into it; a widget the factory gives no adapter for is
// passed over.
void prepareFieldItemWidgets(PxdItemWidgetFactory *factory, PagrexItem *item);
void applyFieldItemWidgets(PxdItemWidgetFactory *factory, PagrexItem *item);
