#pragma once

#include "report/engine/pagrexitem.h"

#include <QCoreApplication>
#include <QModelIndex>
#include <QModelIndexList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

class QAbstractItemModel;
class QTableView;
class QTreeView;
class PagrexTableItemData;

// Prints a Qt item model the way a registered QTableView or QTreeView
// shows it: the model gives texts, fonts, colours, icons and alignments,
// the view column widths, row heights, hidden rows and columns, header
// sizes, indentation and which branches are open. The view's geometry is
// scaled to the item's width; rows that no longer fit go to the next page
// below a repeated header row.
class PagrexTableItem : public PagrexItem
{
    Q_DECLARE_TR_FUNCTIONS(PagrexTableItem)

public:
    static const QString kTag; // "table"

    // The kinds of cell the painter draws.
    enum CellKind { CornerCell = 0, HorizontalHeaderCell, VerticalHeaderCell, DataCell };

    explicit PagrexTableItem(PagrexDef *definition, QGraphicsItem *parent = nullptr);
    ~PagrexTableItem() override;

    PagrexTableItemData *tableData() const;

    QString modelID() const;
    // Ids only: model and view are looked up when the element is read.
    void setModelID(const QString &id);
    QString tableViewID() const;
    void setTableViewID(const QString &id);
    QAbstractItemModel *model() const;
    double cellSpacing() const;
    void setCellSpacing(double spacing);
    bool showHeaderH() const;
    void setShowHeaderH(bool on);
    bool showHeaderV() const;
    void setShowHeaderV(bool on);
    bool elidedMode() const;
    void setElidedMode(bool on);
    bool showBorder() const;
    void setShowBorder(bool on);
    bool forcedAspectRatio() const;
    void setForcedAspectRatio(bool on);
    // "1,2,3"
    QString hiddenRows() const;
    void setHiddenRows(const QString &text);
    QString hiddenColumns() const;
    void setHiddenColumns(const QString &text);

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    void paintToOutput(PagrexOutput *output, const QPointF &origin) override;
    void paintContinuation(PagrexOutput *output, const QPointF &origin) override;
    bool read(PagrexXMLReader *reader) override;
    bool write(PagrexXMLWriter *writer) override;
    bool ownDataSourceIds(QStringList &ids) const override;
    void setDefaultForEditor() override;
    // The model and which of its rows and columns to write.
    bool markupContent(PagrexMarkupContent &content) const override;

private:
    QTableView *tableView() const;
    QTreeView *treeView() const;
    // View pixels.
    double columnWidth(int column) const;
    double headerHeight() const;
    bool isColumnHidden(int column) const;
    double rowHeight(const QModelIndex &index) const;
    // Output pixels; -1 is the vertical header.
    double outputColumnWidth(int column) const;

    void paintTableRows(PagrexOutput *output, QPointF &position);
    // False when the director finished, which ends every level.
    bool paintTreeRows(PagrexOutput *output, QPointF &position, const QModelIndex &parent, int depth);
    void paintHeaderRow(PagrexOutput *output, QPointF &position, bool allowBreak);
    void paintRow(PagrexOutput *output, QPointF &position, bool header, const QModelIndexList &indexes,
                  int depth, bool allowBreak = true);
    void paintCell(PagrexOutput *output, const QRectF &rect, int kind, const QModelIndex &index, int section,
                   int depth);
    int paintDecoration(QPainter *painter, const QRectF &rect, const QVariant &value);
    void drawElidedText(QPainter *painter, const QString &text, const QRectF &rect, int alignment);
    bool directorFinished() const;

    // Per paint.
    double m_scale = 1.0;
    double m_dpiRatio = 1.0;
    double m_tableWidth = 0;
    double m_cellSpacingPx = 0;
    double m_indentation = 0;
    QSizeF m_iconSize;
    QRectF m_outputRect;
};
