#pragma once

#include "report/designer/pxdfieldexpwidgetui.h"

#include <QWidget>

class QComboBox;
class PagrexItem;
class PxdDocument;

// An expression field with a "Build expression..." button that opens the
// expression builder on its text. The owner reaches the editor directly
// (its text and completer), sets the item, the document and its own
// source-type combo, and reads everything back when its dialog accepts; a
// cancelled builder changes nothing.
class PxdFieldExpWidget : public QWidget, public Ui::PxdFieldExpWidgetUI
{
    Q_OBJECT

public:
    explicit PxdFieldExpWidget(QWidget *parent = nullptr);

    // None of the three is owned.
    void setItem(PagrexItem *item) { m_pItem = item; }
    void setDocument(PxdDocument *document) { m_pDocument = document; }
    void setSourceTypeCombo(QComboBox *combo) { m_pSourceTypeCombo = combo; }
    void hideBuildButton();

public slots:
    // Without an item nothing happens. Without a source-type combo the
    // builder starts at the item's stored source type and only the text is
    // taken back.
    void openExpressionBuilder();

private:
    PagrexItem *m_pItem = nullptr;
    PxdDocument *m_pDocument = nullptr;
    QComboBox *m_pSourceTypeCombo = nullptr;
};
