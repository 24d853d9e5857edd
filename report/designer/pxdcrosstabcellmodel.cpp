/*
 * Converts between stored cell styles and the plain values that editor widgets show. data and
 * setData follow one column scheme: the border range is split by arithmetic and passed to
 * borderData or setBorderData, and the other columns go through a switch. The helper pairs at the
 * top translate alignments and data types in both directions, so a change to one half needs the
 * same change in the other. A caller fills the rows with setCellStyle, lets widgets edit them
 * through setData and takes the records back with cellStyle. Filling sends no signal, so a mapper
 * has to be pointed at a row afterwards.
 */
#include "report/designer/pxdcrosstabcellmodel.h"

#include "report/engine/pagrexdata.h"
#include "report/engine/pagrexutils.h"

namespace {

// Indexed by cell kind, so the order must be that of the kinds. The texts are just marked for
// translation here; kindName looks them up when asked.
const char *const kKindNames[PxdCrossTabCellModel::RowCount] = {
    QT_TRANSLATE_NOOP("PxdCrossTabCellModel", "Corner header"),
    QT_TRANSLATE_NOOP("PxdCrossTabCellModel", "Column header"),
    QT_TRANSLATE_NOOP("PxdCrossTabCellModel", "Side summary header"),
    QT_TRANSLATE_NOOP("PxdCrossTabCellModel", "Row header"),
    QT_TRANSLATE_NOOP("PxdCrossTabCellModel", "Data"),
    QT_TRANSLATE_NOOP("PxdCrossTabCellModel", "Side summary data"),
    QT_TRANSLATE_NOOP("PxdCrossTabCellModel", "Bottom summary header"),
    QT_TRANSLATE_NOOP("PxdCrossTabCellModel", "Bottom summary data"),
    QT_TRANSLATE_NOOP("PxdCrossTabCellModel", "Cross summary data"),
};

// Above DemiBold reads as bold; writing picks the two plain weights.
const int kBoldThreshold = 57;

// Gives the position in the editor's list, which is not the order of Qt's flags. The first match
// wins, and an alignment with none of the three flags counts as left.
int horizontalIndex(int alignment)
{
    if (alignment & Qt::AlignRight)
        return 1;
    if (alignment & Qt::AlignHCenter)
        return 2;
    if (alignment & Qt::AlignJustify)
        return 3;
    return 0;
}

// The inverse of horizontalIndex. A position outside 1 to 3, such as the -1 of a combo without a
// choice, gives left.
int horizontalFlag(int index)
{
    switch (index) {
    case 1: return Qt::AlignRight;
    case 2: return Qt::AlignHCenter;
    case 3: return Qt::AlignJustify;
    default: return Qt::AlignLeft;
    }
}

int verticalIndex(int alignment)
{
    if (alignment & Qt::AlignBottom)
        return 1;
    if (alignment & Qt::AlignVCenter)
        return 2;
    return 0;
}

// The inverse of verticalIndex: 2 gives AlignVCenter, and an unknown position gives top.
int verticalFlag(int index)
{
    switch (index) {
    case 1: return Qt::AlignBottom;
    case 2: return Qt::AlignVCenter;
    default: return Qt::AlignTop;
    }
}

// The editor lists text, numeric, date, date-time and boolean; the engine
// numbers boolean 5 (4 is a time, which the list does not offer).
const int kBooleanPosition = 4;

// Text to date-time have the same number in both places; boolean is stored as 5 and shown at 4.
// Other types, such as a time, give -1, which leaves a combo without a selection.
int dataTypePosition(int dataType)
{
    if (dataType >= PagrexData::Txt && dataType <= PagrexData::DateTime)
        return dataType;
    if (dataType == PagrexData::Bool)
        return kBooleanPosition;
    return -1;
}

// A position the list does not have keeps the stored type.
void setDataTypeFromPosition(qint32 &dataType, int position)
{
    // The -1 that dataTypePosition gives for a time matches neither branch, so a time cell keeps
    // its type.
    if (position >= PagrexData::Txt && position <= PagrexData::DateTime)
        dataType = position;
    else if (position == kBooleanPosition)
        dataType = PagrexData::Bool;
}

QChar firstCharacter(const QVariant &value)
{
    // at(0) needs a non-empty string, hence the null character for an empty one.
    const QString text = value.toString();
    return text.isEmpty() ? QChar(0) : text.at(0);
}

} // namespace

PxdCrossTabCellModel::PxdCrossTabCellModel(QObject *parent)
    : QAbstractItemModel(parent)
{
    // Each record's kind equals its row from the start; setCellStyle keeps it so.
    for (int row = 0; row < RowCount; ++row)
        m_cells[row].kind = row;
}

const PagrexCrossTabCell &PxdCrossTabCellModel::cellStyle(int row) const
{
    // Clamps instead of failing, because a reference must be returned: -1 gives row 0, and a row
    // past the end gives the last one.
    return m_cells[qBound(0, row, RowCount - 1)];
}

void PxdCrossTabCellModel::setCellStyle(int row, const PagrexCrossTabCell &cell)
{
    if (row < 0 || row >= RowCount)
        return;
    m_cells[row] = cell;
    // The copy brought the source's kind along; it is put back to the row here.
    m_cells[row].kind = row;
}

QString PxdCrossTabCellModel::kindName(int kind)
{
    if (kind < 0 || kind >= RowCount)
        return QString();
    return tr(kKindNames[kind]);
}

QModelIndex PxdCrossTabCellModel::index(int row, int column, const QModelIndex &parent) const
{
    // A flat table: no cell has children.
    if (parent.isValid() || row < 0 || row >= RowCount || column < 0 || column >= ColumnCount)
        return QModelIndex();
    return createIndex(row, column);
}

// Matches index(), which hands out indexes for the invalid parent alone, so each cell is at the
// top level.
QModelIndex PxdCrossTabCellModel::parent(const QModelIndex &child) const
{
    Q_UNUSED(child)
    return QModelIndex();
}

int PxdCrossTabCellModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : RowCount;
}

int PxdCrossTabCellModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PxdCrossTabCellModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    Q_UNUSED(section)
    Q_UNUSED(orientation)
    Q_UNUSED(role)
    return QVariant();
}

QVariant PxdCrossTabCellModel::data(const QModelIndex &index, int role) const
{
    // The row is used unchecked below: an index of this model comes from index(), which has tested
    // its bounds, and foreign indexes are turned away here.
    if (!index.isValid() || index.model() != this || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    const PagrexCrossTabCell &cell = m_cells[index.row()];
    const int column = index.column();
    // Columns 23 to 38 hold four fields for each of four borders. Column 30 gives (30 - 23) / 4 =
    // 1, the right border, and the remainder 3, its enabled field.
    if (column >= FirstBorder && column < Rotation) {
        const int border = (column - FirstBorder) / BorderColumns;
        return borderData(cell.borders[border], (column - FirstBorder) % BorderColumns);
    }
    switch (column) {
    case Name: return kindName(index.row());
    case AlignH: return horizontalIndex(cell.alignment & Qt::AlignHorizontal_Mask);
    case AlignV: return verticalIndex(cell.alignment & Qt::AlignVertical_Mask);
    case FontFamily: return cell.font.family();
    case FontSize: return cell.font.pointSize();
    case Bold: return cell.font.weight() > kBoldThreshold;
    // An oblique font also reads as italic; writing true stores StyleItalic.
    case Italic: return cell.font.style() != QFont::StyleNormal;
    case Underline: return cell.font.underline();
    // name() gives "#rrggbb", so the alpha part of a colour is not shown.
    case ForeColor: return cell.foreColor.name();
    case BackColor: return cell.background.color().name();
    case FillPattern: return int(cell.background.style());
    case BgMode: return cell.bgMode;
    case FormatString: return cell.formatString;
    case FieldWidth: return cell.fieldWidth;
    case FormatCode: return QString(QChar::fromLatin1(cell.format));
    case Precision: return cell.precision;
    case BlankIfZero: return cell.blankIfZero;
    case Localized: return cell.localized;
    case NumIsFormatted: return cell.formatting;
    case FillChar: return QString(cell.fillChar);
    case DataType: return dataTypePosition(cell.dataType);
    case CellText: return cell.text;
    case Rotation: return cell.rotation;
    default: return QVariant();
    }
}

bool PxdCrossTabCellModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.model() != this || (role != Qt::DisplayRole && role != Qt::EditRole))
        return false;
    PagrexCrossTabCell &cell = m_cells[index.row()];
    const int column = index.column();
    if (column >= FirstBorder && column < Rotation) {
        const int border = (column - FirstBorder) / BorderColumns;
        setBorderData(cell.borders[border], (column - FirstBorder) % BorderColumns, value);
        return true;
    }
    switch (column) {
    case AlignH:
        // Clears the horizontal bits alone, so the vertical alignment and other flags survive.
        // Right and bottom (0x42) with position 2 becomes centre and bottom (0x44).
        cell.alignment = (cell.alignment & ~int(Qt::AlignHorizontal_Mask)) | horizontalFlag(value.toInt());
        break;
    case AlignV:
        cell.alignment = (cell.alignment & ~int(Qt::AlignVertical_Mask)) | verticalFlag(value.toInt());
        break;
    case FontFamily: cell.font.setFamily(value.toString()); break;
    case FontSize:
        // The font refuses sizes that are not above 0.
        if (value.toInt() > 0)
            cell.font.setPointSize(value.toInt());
        break;
    case Bold: cell.font.setWeight(value.toBool() ? QFont::Bold : QFont::Normal); break;
    case Italic: cell.font.setStyle(value.toBool() ? QFont::StyleItalic : QFont::StyleNormal); break;
    case Underline: cell.font.setUnderline(value.toBool()); break;
    case ForeColor: cell.foreColor = QColor(value.toString()); break;
    // Changes the colour and leaves the pattern, as FillPattern changes the pattern and leaves the
    // colour, so the two columns can be written in either order.
    case BackColor: cell.background.setColor(QColor(value.toString())); break;
    case FillPattern: {
        // Gradients and textures cannot be set as a plain style: those
        // positions, and anything outside the list, mean no brush.
        const int style = value.toInt();
        cell.background.setStyle(style >= Qt::NoBrush && style <= Qt::DiagCrossPattern ? Qt::BrushStyle(style)
                                                                                       : Qt::NoBrush);
        break;
    }
    case BgMode: cell.bgMode = value.toInt(); break;
    case FormatString: cell.formatString = value.toString(); break;
    case FieldWidth: cell.fieldWidth = value.toInt(); break;
    case FormatCode: cell.format = PagrexUtils::firstLatin1Char(value.toString()).toLatin1(); break;
    case Precision: cell.precision = value.toInt(); break;
    case BlankIfZero: cell.blankIfZero = value.toBool(); break;
    case Localized: cell.localized = value.toBool(); break;
    case NumIsFormatted: cell.formatting = value.toBool(); break;
    case FillChar: cell.fillChar = firstCharacter(value); break;
    case DataType: setDataTypeFromPosition(cell.dataType, value.toInt()); break;
    case CellText: cell.text = value.toString(); break;
    case Rotation: cell.rotation = value.toDouble(); break;
    default: break; // the name and the unused column
    }
    // True means that index and role were accepted, not that the value changed: a refused font
    // size or a write to the name column ends here too.
    return true;
}

QVariant PxdCrossTabCellModel::borderData(const PagrexCrossTabBorder &border, int field) const
{
    switch (field) {
    case BorderStyle: return int(border.pen.style());
    case BorderWidth: return border.width;
    case BorderColor: return border.pen.color().name();
    case BorderEnabled: return border.enabled;
    default: return QVariant();
    }
}

void PxdCrossTabCellModel::setBorderData(PagrexCrossTabBorder &border, int field, const QVariant &value)
{
    switch (field) {
    case BorderStyle: {
        // An editor that shows no style (-1) must not turn into a pen style.
        const int style = value.toInt();
        if (style >= Qt::NoPen && style <= Qt::CustomDashLine)
            border.pen.setStyle(Qt::PenStyle(style));
        break;
    }
    // The width is a field of its own beside the pen; the pen's width is left alone.
    case BorderWidth: border.width = value.toDouble(); break;
    case BorderColor: border.pen.setColor(QColor(value.toString())); break;
    case BorderEnabled: border.enabled = value.toBool(); break;
    default: break;
    }
}
