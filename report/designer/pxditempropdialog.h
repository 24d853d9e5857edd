#pragma once

#include <QDialog>

class PagrexItem;
class PxdDocument;
class PxdPrintWhenPanel;
class QDialogButtonBox;
class QVBoxLayout;

// The frame of an item's properties dialog: opened over the item's document,
// its own controls on top and, at its foot, the print-condition panel and
// OK/Cancel. A subclass builds its part, calls addFoot, loads its controls
// with loadPrintWhen, and on OK writes them back before acceptItem. Neither
// the item nor the document is owned.
class PxdItemPropDialog : public QDialog
{
    Q_OBJECT

public:
    ~PxdItemPropDialog() override;

protected:
    PxdItemPropDialog(PagrexItem *item, PxdDocument *document);

    PagrexItem *item() const { return m_pItem; }
    PxdDocument *document() const { return m_pDocument; }
    QDialogButtonBox *buttonBox() const { return m_pButtonBox; }

    // The print-condition panel and the OK/Cancel box, below what layout
    // already holds; OK and Cancel reach accept() and reject().
    void addFoot(QVBoxLayout *layout);
    void loadPrintWhen();
    // The print condition goes back too, the item repaints, the document is
    // marked modified whether anything changed or not, and the dialog closes.
    void acceptItem();

private:
    PagrexItem *m_pItem;
    PxdDocument *m_pDocument;
    PxdPrintWhenPanel *m_pPrintWhenPanel = nullptr;
    QDialogButtonBox *m_pButtonBox = nullptr;
};
