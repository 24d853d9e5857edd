#pragma once

#include <QDialog>

class PagrexItem;
class PxdCondFormatButton;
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
    // What addFoot adds beside OK and Cancel.
    enum FootPart {
        NoFootPart = 0,
        // Apply after OK and Cancel; the subclass connects the box's clicked().
        ApplyButton = 0x1,
        // "Conditional format..." on the left of the button row.
        CondFormatButton = 0x2,
    };

    // The parent is the document that opens the dialog; under any other
    // parent the dialog has no document and marks nothing modified.
    PxdItemPropDialog(PagrexItem *item, QWidget *parent);

    PagrexItem *item() const { return m_pItem; }
    PxdDocument *document() const { return m_pDocument; }
    QDialogButtonBox *buttonBox() const { return m_pButtonBox; }
    PxdPrintWhenPanel *printWhenPanel() const { return m_pPrintWhenPanel; }
    // Null unless addFoot was asked for it.
    PxdCondFormatButton *condFormatButton() const { return m_pCondFormat; }

    // The print-condition panel and the button row, below what layout
    // already holds, each at that stretch; OK and Cancel reach accept()
    // and reject().
    void addFoot(QVBoxLayout *layout, int parts = NoFootPart, int stretch = 0);
    void loadPrintWhen();
    // The print condition goes back too, the item repaints and the document
    // is marked modified whether anything changed or not.
    void writeItem();
    // writeItem, and the dialog closes.
    void acceptItem();

private:
    PagrexItem *m_pItem;
    PxdDocument *m_pDocument;
    PxdPrintWhenPanel *m_pPrintWhenPanel = nullptr;
    PxdCondFormatButton *m_pCondFormat = nullptr;
    QDialogButtonBox *m_pButtonBox = nullptr;
};
