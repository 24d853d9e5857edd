#pragma once

#include <QDockWidget>
#include <QPointer>

class QStandardItem;
class QStandardItemModel;
class QTableView;
class QGraphicsScene;
class PagrexItem;
class PxdDesignSection;
class PxdDocument;

// The "Geometry editor" dock: the focused design section (title, height)
// and the selected report item (tag, position, line end, size, z-value) in
// a two-column table of millimetres, four decimals. A typed value goes
// straight back: a move or a resize is one undo step, a section height, a
// line's end point and a z-value are not recorded.
//
// The document, the section scene and the main window feed it through
// setDocument, setSection and setItem. It forgets its item when the item
// leaves its scene or the scene is destroyed (a deleted section takes its
// items along), and its section when the design section goes, so a later
// edit never reaches a dead object; the document calls releaseSection
// before it takes a section away, so the table empties as well.
class PxdPropertyEditor : public QDockWidget
{
    Q_OBJECT

public:
    enum Row {
        SectionTypeRow = 0,
        SectionHeightRow,
        ObjectNameRow,
        XRow,
        YRow,
        X2Row,
        Y2Row,
        WidthRow,
        HeightRow,
        ZRow,
        RowCount
    };

    explicit PxdPropertyEditor(QWidget *parent = nullptr);

    // None clears it; the table stays as it is.
    void setDocument(PxdDocument *document);
    // None shows "-" and 0 with the section rows disabled.
    void setSection(PxdDesignSection *section);
    // None shows "-" and zeros with the item rows disabled.
    void setItem(PagrexItem *item);
    // Empties the rows that show this section or one of its items.
    void releaseSection(QGraphicsScene *section);

    PxdDocument *document() const;
    PxdDesignSection *section() const;
    // Null once the item left its scene or went with it.
    PagrexItem *item() const;
    QStandardItemModel *model() const { return m_pModel; }
    QTableView *tableView() const { return m_pTableView; }

public slots:
    void itemChanged(QStandardItem *cell);

private:
    void buildRows();
    void enableRows(int first, int last, bool enabled);
    void setValue(int row, const QVariant &value);
    void showSection();
    void showItem(PagrexItem *item);
    void sectionDestroyed();
    void applyEdit(int row, const QVariant &value);
    void applyItemEdit(PagrexItem *item, int row, double value);

    QStandardItemModel *m_pModel = nullptr;
    QTableView *m_pTableView = nullptr;
    QPointer<PxdDesignSection> m_pSection;
    QPointer<PxdDocument> m_pDocument;
    PagrexItem *m_pItem = nullptr;
    // The scene the item stood in when it was set: the item lives while it
    // does, and counts only while it still stands in it.
    QPointer<QGraphicsScene> m_pItemScene;
    bool m_bUpdating = false;
};
