#pragma once

#include "report/engine/pagrexitem.h"
#include "report/items/pagrexcrosstabcell.h"

#include <QCoreApplication>
#include <QStringList>

class PagrexCrossTabItemData;
class PagrexDataSource;

// A data source printed on its side: every source row becomes a printed
// column and every source column a printed row, with column and row
// titles, side, bottom and cross totals, and nine separately styled kinds
// of cell. A table wider than the page prints in bands one below the other;
// a long one goes on on the next page. A pivot table first aggregates its
// source and prints the aggregate instead.
class PagrexCrossTabItem : public PagrexItem
{
    Q_DECLARE_TR_FUNCTIONS(PagrexCrossTabItem)

public:
    static const QString kTag; // "crosstab"

    // Fixed sizes by index; unset (not above 0) falls back to colWidth or rowHeight.
    enum SectionSize {
        HeaderColumnWidth = 0, DataColumnWidth, TotalColumnWidth,
        HeaderRowHeight, DataRowHeight, TotalRowHeight, SectionSizeCount
    };

    explicit PagrexCrossTabItem(PagrexDef *definition, QGraphicsItem *parent = nullptr);
    ~PagrexCrossTabItem() override;

    PagrexCrossTabItemData *crossTabData() const;

    PagrexCrossTabCell &cellStyle(int kind);
    const PagrexCrossTabCell &cellStyle(int kind) const;
    // Copies the record into the slot of the kind; the slot keeps its kind.
    void setCellStyle(const PagrexCrossTabCell &cell, int kind);
    double sectionSize(int index) const;
    void setSectionSize(double value, int index);
    PagrexDataSource *dataSource() const;
    // Looks the id up in the item's definition; null when nothing has it.
    void setDataSource(const QString &id);
    QString hiddenColumns() const;
    // Names split at ",", empty parts dropped; compared case-sensitively.
    void setHiddenColumns(const QString &text);

    // Replaces the source by an aggregated one for this print; false (and
    // nothing built) unless the item is a pivot with all three columns named.
    bool buildPivot(PagrexDataSource *source);

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    void paintToOutput(PagrexOutput *output, const QPointF &origin) override;
    void paintContinuation(PagrexOutput *output, const QPointF &origin) override;
    bool read(PagrexXMLReader *reader) override;
    bool write(PagrexXMLWriter *writer) override;
    bool ownDataSourceIds(QStringList &ids) const override;
    void setDefaultForEditor() override;

private:
    void print(PagrexOutput *output, const QPointF &origin);
    void releasePivot();

    PagrexCrossTabCell m_cells[PagrexCrossTabCell::KindCount];
    double m_sizes[SectionSizeCount];
    QStringList m_hiddenColumns;
};
