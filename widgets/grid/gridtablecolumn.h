#pragma once

#include <QColor>
#include <QVariant>
#include <QModelIndex>
#include <QObject>
#include <QAbstractItemDelegate>
#include <QPointer>
#include <QValidator>

#include "widgets/grid/gridenums.h"

class QAbstractItemDelegate;
class QAbstractItemModel;
class QValidator;
class GridTableView;
class GridLookupMap;
class CellButtonClickEventArgs;

// One column of a table view, made for each model column when a model is
// bound. Widths are logical pixels at zoom 1.0.
//
// The public functions are the grid's column API, the one the program's
// views set their columns up with (caption, widths, visibility, alignment,
// the editor kind and each kind's settings, triggers, cell button, sorting,
// grouping, summaries, filter and pinning), as they would on a data grid's
// column, which is why there are many of them; each keeps a value and has
// the view redo what shows it. The jobs with state of their own live in
// classes of their own: the widths on the header (GridColumnSizer) and the
// map of a lookup list (GridLookupMap).
class GridTableColumn : public QObject
{
    Q_OBJECT

public:
    GridTableView *view() const;
    QString fieldName() const { return m_sFieldName; }
    int modelColumn() const { return m_modelColumn; }

    QString caption() const { return m_sCaption; }
    void setCaption(const QString &sCaption);

    int width() const { return m_width; }
    // The width a form gives: at least that, and never narrower than the
    // caption or the widest of the first values shown need (up to a cap);
    // a width the minimum and maximum fix stays as they fix it.
    void setWidth(int width);
    // The width a user chose (a resize, a saved layout): kept as it is.
    void setUserWidth(int width);
    int minWidth() const { return m_minWidth; }
    void setMinWidth(int width);
    int maxWidth() const { return m_maxWidth; }
    void setMaxWidth(int width);

    bool isVisible() const { return m_bVisible; }
    void setVisible(bool bVisible);

    // The text alignment; until set, it follows the editor kind.
    Qt::Alignment alignment() const;
    void setAlignment(Qt::Alignment alignment);
    QColor decorationColor() const { return m_decorationColor; }
    void setDecorationColor(const QColor &color);

    GridEditorKind editorKind() const { return m_kind; }
    void setEditorKind(GridEditorKind kind);
    // The column's own flag; see GridTableView::isCellEditable() for the rule.
    bool isEditable() const { return m_bEditable; }
    void setEditable(bool bEditable);
    GridEditTriggers editTriggers() const { return m_triggers; }
    void setEditTriggers(GridEditTriggers triggers);

    GridCellButton cellButton() const { return m_button; }
    void setCellButton(GridCellButton button);

    GridSortOrder sortOrder() const { return m_sortOrder; }
    // Sorts the view by this column, also while user sorting is off.
    void setSortOrder(GridSortOrder order);

    GridSummary footerSummary() const { return m_footerSummary; }
    void setFooterSummary(GridSummary summary);
    // Count: every group row shows the number of its data rows.
    GridSummary groupSummary() const { return m_groupSummary; }
    void setGroupSummary(GridSummary summary);

    // The position among the grouped columns, -1 when not grouped.
    int groupIndex() const;
    void setGroupIndex(int index);

    // Shows only rows whose value, as the column displays it, is one of these.
    // An empty list removes the column's filter.
    void setFilterValues(const QVariantList &values);
    void clearFilter();
    bool isFiltered() const;

    GridPinSide pinned() const { return m_pin; }
    void setPinned(GridPinSide side);

    // Memo: lays the cell out as rich text with clickable links.
    bool isHtml() const { return m_bHtml; }
    void setHtml(bool bHtml);

    // Text, Memo and typed ComboBox: the editor takes at most this many
    // characters, the length of the column the cell is stored in; 0: no limit.
    int maxLength() const { return m_maxLength; }
    void setMaxLength(int length) { m_maxLength = qMax(0, length); }

    // Numeric: decimals below 0 keep the current decimals (2 by default).
    void setNumericRange(double minimum, double maximum, int decimals = -1);
    double numericMinimum() const { return m_numericMin; }
    double numericMaximum() const { return m_numericMax; }
    int decimals() const { return m_decimals; }

    // ComboBox: the list model and its column, found by name in its header.
    void setComboList(QAbstractItemModel *pList, const QString &sListColumn, const QModelIndex &root = QModelIndex());
    QAbstractItemModel *comboList() const { return m_pComboList; }
    int comboListColumn() const;
    QModelIndex comboRoot() const { return m_comboRoot; }
    void setComboTyping(bool bTyping, QValidator *pValidator = nullptr);
    bool isComboTyping() const { return m_bComboTyping; }
    QValidator *comboValidator() const { return m_pComboValidator; }
    void setComboPopupOnShow(bool bPopup);
    bool isComboPopupOnShow() const { return m_bComboPopup; }

    // Lookup: the cell stores the list's key column and shows its display
    // column; both are found by name in the list's header. The key-to-text
    // map is rebuilt when the list changes, so painting never reads the list.
    void setLookupList(QAbstractItemModel *pList, const QString &sKeyColumn, const QString &sDisplayColumn);
    QAbstractItemModel *lookupList() const;
    int lookupKeyColumn() const;
    int lookupDisplayColumn() const;
    QString lookupText(const QVariant &key) const;

    // Date and DateTime: empty means the locale's short format.
    QString displayFormat() const { return m_sDisplayFormat; }
    void setDisplayFormat(const QString &sFormat);

    // Delegate: painting goes to the column's delegate, which the column does not own.
    QAbstractItemDelegate *itemDelegate() const { return m_pDelegate; }
    void setItemDelegate(QAbstractItemDelegate *pDelegate);

signals:
    void buttonClicked(CellButtonClickEventArgs *pArgs);

private:
    friend class GridTableView;
    friend class GridColumnSizer;

    enum Change { CaptionChange, WidthChange, VisibilityChange, SortChange, FooterChange, LookChange, PinChange,
                  GroupChange };

    GridTableColumn(GridTableView *pView, int modelColumn, const QString &sFieldName);
    void notify(Change change);
    void applyWidth(int width);
    // Widens a column so its caption shows whole and the values it first
    // showed too; a user's width stays as it is.
    void fitDefaultWidth(int needed);
    void fitContentWidth(int needed, int captionNeeded);
    // A setter's whole work: keep the value, then have the view redo what shows it.
    template <typename Member, typename Value>
    void store(Member &member, const Value &value, Change change)
    {
        member = value;
        notify(change);
    }

    GridTableView *m_pView;
    int m_modelColumn;
    QString m_sFieldName;
    QString m_sCaption;
    static constexpr int kDefaultWidth = 100;
    enum class WidthSource { Default, Form, User };
    int m_width = kDefaultWidth;
    WidthSource m_widthSource = WidthSource::Default;
    int m_formWidth = 0;    // what setWidth asked for
    int m_contentWidth = 0; // the widest value first shown, capped
    int m_minWidth = 0;
    int m_maxWidth = 0; // 0: no maximum
    bool m_bVisible = true;
    bool m_bAlignmentSet = false;
    Qt::Alignment m_alignment;
    QColor m_decorationColor;
    GridEditorKind m_kind = GridEditorKind::Text;
    bool m_bEditable = true;
    GridEditTriggers m_triggers = GridEditTrigger::Standard;
    GridCellButton m_button = GridCellButton::None;
    GridSortOrder m_sortOrder = GridSortOrder::None;
    GridSummary m_footerSummary = GridSummary::None;
    GridSummary m_groupSummary = GridSummary::None;
    GridPinSide m_pin = GridPinSide::None;
    bool m_bHtml = false;
    int m_maxLength = 0;
    double m_numericMin;
    double m_numericMax;
    int m_decimals = 2;
    QPointer<QAbstractItemModel> m_pComboList;
    QString m_sComboListColumn;
    QPersistentModelIndex m_comboRoot;
    bool m_bComboTyping = false;
    QPointer<QValidator> m_pComboValidator;
    bool m_bComboPopup = false;
    GridLookupMap *m_pLookup;
    QString m_sDisplayFormat;
    QPointer<QAbstractItemDelegate> m_pDelegate;
};
