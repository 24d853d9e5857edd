#pragma once

#include <QCache>
#include <QPointer>
#include <QString>
#include <QStyledItemDelegate>

class GridTableView;
class GridTableColumn;
class GridRowModel;
class QComboBox;
class QTextDocument;

// Internal: the one delegate of a view. It paints and edits each cell by its
// column's editor kind and always works on source-model indices, so Parts'
// delegates can read other columns of the same model row.
class GridItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    GridItemDelegate(GridTableView *pView, GridRowModel *pRows, QObject *pParent);

    void paint(QPainter *pPainter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *pParent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *pEditor, const QModelIndex &index) const override;
    void setModelData(QWidget *pEditor, QAbstractItemModel *pModel, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *pEditor, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QString displayText(const QVariant &value, const QLocale &locale) const override;

    QWidget *openEditor() const { return m_pEditor; }
    void clearOpenEditor() { m_pEditor = nullptr; }
    static bool isCheckedValue(const QVariant &value);
    static bool isNumericValue(const QVariant &value);
    // The anchor under a viewport point of a rich-text memo cell.
    bool anchorAt(const QStyleOptionViewItem &option, const QModelIndex &source, const QPoint &pos,
                  QString *pHref, QString *pText) const;
    static QRect buttonRect(const QRect &cell);
    // The cell's text as the column formats it (numbers, dates).
    QString cellText(GridTableColumn *pColumn, const QVariant &value) const;

private:
    void prepareOption(QStyleOptionViewItem *pOption, int displayRow, GridTableColumn *pColumn) const;
    void paintBackground(QPainter *pPainter, const QStyleOptionViewItem &option) const;
    void paintPlainText(QPainter *pPainter, const QStyleOptionViewItem &option) const;
    void paintCheck(QPainter *pPainter, const QStyleOptionViewItem &option, const QModelIndex &source) const;
    void paintRichText(QPainter *pPainter, const QStyleOptionViewItem &option, const QModelIndex &source) const;
    void paintButton(QPainter *pPainter, const QStyleOptionViewItem &option) const;
    // The cell's text laid out for its width and font. The document stays
    // valid until the next call.
    const QTextDocument *richText(const QStyleOptionViewItem &option, const QModelIndex &source) const;
    QWidget *createComboEditor(QWidget *pParent, GridTableColumn *pColumn) const;
    QWidget *createLookupEditor(QWidget *pParent, GridTableColumn *pColumn) const;
    static QString validEditText(QComboBox *pCombo, const QString &sText);
    static int lookupRow(GridTableColumn *pColumn, const QVariant &key);
    static void holdValue(QComboBox *pCombo, const QString &sShown);
    static int chosenListRow(QComboBox *pCombo);
    QWidget *createNumericEditor(QWidget *pParent, GridTableColumn *pColumn) const;

    GridTableView *m_pView;
    GridRowModel *m_pRows;
    mutable QPointer<QWidget> m_pEditor;
    mutable GridTableColumn *m_pPaintColumn = nullptr;
    // Laid-out rich-text cells by text, width, font and link colour: parsing
    // and laying out the HTML is most of a rich cell's paint, and a repaint
    // (scrolling, selection, hover) shows the same cells again.
    mutable QCache<QString, QTextDocument> m_richTexts;
};
