#pragma once

#include "report/items/pagrexcrosstabcell.h"

#include <QAbstractItemModel>

// The nine cell styles of a cross table as a flat table for a widget mapper:
// row r is cell kind r, and each of the 40 columns is one field of the style
// in the form its editor shows (see Column). Reading answers the display and
// the edit role alike; writing converts back into the record, changes nothing
// for the name column and the unused one, and emits no change signal (the
// mapper is the only writer and already shows the value).
class PxdCrossTabCellModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum Column {
        Name = 0,
        AlignH = 1,     // 0 left, 1 right, 2 centre, 3 justify
        AlignV = 2,     // 0 top, 1 bottom, 2 centre
        FontFamily = 3,
        FontSize = 4,   // points
        Bold = 5,
        Italic = 6,
        Underline = 7,
        ForeColor = 8,  // "#rrggbb"
        BackColor = 9,  // "#rrggbb"
        FillPattern = 10, // brush style 0 to 14; anything else stores no brush
        BgMode = 11,
        FormatString = 12,
        Unused = 13,
        FieldWidth = 14,
        FormatCode = 15, // one character
        Precision = 16,
        BlankIfZero = 17,
        Localized = 18,
        NumIsFormatted = 19,
        FillChar = 20,   // one character
        DataType = 21,   // position in the editor's list: text, numeric, date, date-time, boolean
        CellText = 22,
        // Four columns per border, top, right, bottom, left in turn, from here.
        FirstBorder = 23,
        BorderStyle = 0, // pen style
        BorderWidth = 1, // mm
        BorderColor = 2, // "#rrggbb"
        BorderEnabled = 3,
        BorderColumns = 4,
        Rotation = 39, // degrees
        ColumnCount = 40
    };

    static constexpr int RowCount = PagrexCrossTabCell::KindCount;

    explicit PxdCrossTabCellModel(QObject *parent = nullptr);

    // The record behind a row, with the fields no column shows.
    const PagrexCrossTabCell &cellStyle(int row) const;
    // Copies the whole record into the row, which keeps its kind.
    void setCellStyle(int row, const PagrexCrossTabCell &cell);

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The name shown for a cell kind, translated.
    static QString kindName(int kind);

private:
    QVariant borderData(const PagrexCrossTabBorder &border, int field) const;
    void setBorderData(PagrexCrossTabBorder &border, int field, const QVariant &value);

    PagrexCrossTabCell m_cells[RowCount];
};
