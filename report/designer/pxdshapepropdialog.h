#pragma once

#include "report/designer/pxditempropdialog.h"

#include <memory>

class PagrexItem;
class PagrexRectData;
class PxdDocument;

// "Shape properties" of a line, rectangle or ellipse: automatic height and
// what it fits to, pinning to the right, a rectangle's rounded corners, and
// the print-when panel with the shape's dynamic style. Pen and brush belong
// to the shape tool bar. Everything is written back in accept(), which
// always marks the document modified.
class PxdShapePropDialog : public PxdItemPropDialog
{
    Q_OBJECT

public:
    // The parent is the document that opens the dialog; neither is owned.
    PxdShapePropDialog(PagrexItem *item, QWidget *parent = nullptr);
    ~PxdShapePropDialog() override;

    // "RectPropDia" for a rectangle, "ShapePropDia" for the other shapes.
    QString geometryName() const;

public slots:
    void accept() override;
    // The fit choices follow "Automatic height"; without it none is checked.
    void enableForm();

private:
    struct Form;
    void buildForm();
    void load();
    // The corners to round; null for lines and ellipses.
    PagrexRectData *rectData() const;

    std::unique_ptr<Form> m_form;
};
