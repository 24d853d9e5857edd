#include "widgets/zlxqtitangridcfg.h"

#include <QAbstractItemModel>
#include <QBrush>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QIcon>
#include <QPalette>
#include <QPixmap>
#include <QSaveFile>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>

#include "widgets/grid/grid.h"
#include "widgets/grid/gridtablecolumn.h"
#include "widgets/grid/gridtableview.h"
#include "widgets/zlxgridresetbtn.h"
#include "widgets/zlxthemeicon.h"

namespace {

const char kResetButtonName[] = "btn_reset";
const int kResetButtonSize = 14;
// The button's top-left corner from the grid's right and bottom edges.
const int kResetButtonOffset = 15;

const QColor kDecorationColor(224, 218, 212);
const QColor kAccent(67, 135, 203);
const QColor kSelectedRow(204, 224, 239);
const QColor kAlternateRow(245, 245, 245);
const QColor kHeaderText(0x49, 0x49, 0x49);

const int kRowHeight = 20;
const int kHeaderHeight = 20;
const int kGroupPanelHeight = 27;

} // namespace

ZlxQtitanGridCfg::ZlxQtitanGridCfg(QObject *pParent)
    : QObject(pParent)
{
}

// ---- reset button ---------------------------------------------------------

ZlxGridResetBtn *ZlxQtitanGridCfg::addResetButton(Grid *pGrid)
{
    auto *pButton = new ZlxGridResetBtn(pGrid);
    decorateResetButton(pButton);
    pGrid->installEventFilter(this);
    // A grid that already has its size gets no resize event to place it.
    placeResetButton(pGrid);
    pButton->raise();
    pButton->show();
    return pButton;
}

void ZlxQtitanGridCfg::decorateResetButton(ZlxGridResetBtn *pButton)
{
    pButton->setObjectName(QLatin1String(kResetButtonName));
    pButton->setText(QString());
    pButton->setIcon(ZlxThemeIcon::icon(QStringLiteral(":/btns/grdreset.png")));
    pButton->setToolTip(tr("Restore default column settings"));
    pButton->setStyleSheet(QStringLiteral("background-color:#ffffff; border:no-border"));
}

void ZlxQtitanGridCfg::placeResetButton(QWidget *pGrid)
{
    auto *pButton = pGrid->findChild<QToolButton *>(QLatin1String(kResetButtonName));
    if (!pButton)
        return;
    pButton->setGeometry(pGrid->width() - kResetButtonOffset, pGrid->height() - kResetButtonOffset,
                         kResetButtonSize, kResetButtonSize);
}

bool ZlxQtitanGridCfg::eventFilter(QObject *pWatched, QEvent *pEvent)
{
    if (pEvent->type() == QEvent::Resize && pWatched->isWidgetType())
        placeResetButton(static_cast<QWidget *>(pWatched));
    return QObject::eventFilter(pWatched, pEvent);
}

// ---- layout files ---------------------------------------------------------

QString ZlxQtitanGridCfg::layoutFolder()
{
    // The program's own configuration folder: on Windows the configuration
    // location already names the program, here it is the user's whole
    // ~/.config, which is not ours to fill.
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

QString ZlxQtitanGridCfg::layoutPath(const QString &sName)
{
    return layoutFolder() + QLatin1Char('/') + sName + QLatin1String(".xml");
}

bool ZlxQtitanGridCfg::layoutExists(const QString &sName)
{
    return QFileInfo(layoutPath(sName)).isFile();
}

void ZlxQtitanGridCfg::loadLayout(Grid *pGrid, const QString &sName)
{
    if (!layoutExists(sName))
        return;
    QFile file(layoutPath(sName));
    if (!file.open(QIODevice::ReadOnly))
        return;
    // A damaged file leaves the grid as the view set it up.
    pGrid->loadLayout(&file);
}

void ZlxQtitanGridCfg::saveLayout(Grid *pGrid, const QString &sName)
{
    if (!QDir().mkpath(layoutFolder()))
        return;
    // Written aside and renamed, so that a failed save keeps the last good layout.
    QSaveFile file(layoutPath(sName));
    if (!file.open(QIODevice::WriteOnly))
        return;
    if (pGrid->saveLayout(&file, GridLayoutPart::All))
        file.commit();
    else
        file.cancelWriting();
}

void ZlxQtitanGridCfg::removeLayout(const QString &sName)
{
    if (layoutExists(sName))
        QFile::remove(layoutPath(sName));
}

// ---- view set-up ----------------------------------------------------------

void ZlxQtitanGridCfg::resetGrid(GridTableView *pView)
{
    const QAbstractItemModel *pModel = pView->model();
    if (!pModel || pModel->rowCount() < 1)
        return;
    pView->clearFilters();
    pView->clearGrouping();
    pView->setFocusedRow(0);
}

Qt::Alignment ZlxQtitanGridCfg::editorKindAlignment(GridEditorKind kind)
{
    switch (kind) {
    case GridEditorKind::Numeric:
        return Qt::AlignRight | Qt::AlignVCenter;
    case GridEditorKind::CheckBox:
    case GridEditorKind::Date:
    case GridEditorKind::DateTime:
        return Qt::AlignCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

Grid *ZlxQtitanGridCfg::createGridIn(QFrame *pFrame, const char *pName)
{
    auto *pLayout = new QVBoxLayout(pFrame);
    pLayout->setContentsMargins(0, 0, 0, 0);
    auto *pGrid = new Grid(pFrame);
    pGrid->setObjectName(QLatin1String(pName));
    pGrid->setViewType(Grid::TableView);
    pLayout->addWidget(pGrid);
    return pGrid;
}

void ZlxQtitanGridCfg::setupColumns(GridTableView *pView, int activationFlags)
{
    setupColumns(pView, gridEditTriggersFromKitValue(activationFlags));
}

void ZlxQtitanGridCfg::setupColumns(GridTableView *pView, GridEditTriggers triggers)
{
    const QList<GridTableColumn *> columns = pView->columns();
    for (GridTableColumn *pColumn : columns) {
        // Our editors always post their value when the cell is left, so
        // there is no second editor switch to turn on.
        if (pColumn->isEditable())
            pColumn->setEditTriggers(triggers);
        pColumn->setDecorationColor(kDecorationColor);
        pColumn->setAlignment(editorKindAlignment(pColumn->editorKind()));
    }
}

void ZlxQtitanGridCfg::resetColumnEditors(GridTableView *pView)
{
    const QList<GridTableColumn *> columns = pView->columns();
    for (GridTableColumn *pColumn : columns)
        pColumn->setEditable(false);
}

void ZlxQtitanGridCfg::setupGridOptions(GridTableView *pView, bool bGroupPanel, bool bHorzScrollBar,
                                        bool bVertScrollBar)
{
    // Whole-row selection and the absence of a row indicator and a new-row
    // line are how our grid always is; only the rest needs setting.
    pView->setGroupPanelVisible(bGroupPanel);
    pView->setAlternatingRowColors(true);
    pView->setFilteringEnabled(true);
    pView->setCellFocusFrame(false);
    pView->setRowHeight(kRowHeight);
    pView->setHeaderHeight(kHeaderHeight);
    pView->setColumnsMovable(true);
    pView->setColumnsResizable(true);
    pView->setGroupPanelHeight(kGroupPanelHeight);
    pView->setHeaderBackground(QBrush(QPixmap(QStringLiteral(":/grid/headerbckgrnd.png"))));
    pView->setGridLineColor(Qt::darkGray);

    Grid *pGrid = pView->grid();
    pGrid->setHorizontalScrollBarPolicy(bHorzScrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
    pGrid->setVerticalScrollBarPolicy(bVertScrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
}

void ZlxQtitanGridCfg::applyGridPalette(GridTableView *pView)
{
    // Only the roles set here become the view's own; everything else keeps
    // following the grid widget's palette set below. The accent marks the
    // focused row's frame; as selected text it would sit at under 3:1 on the
    // pale highlight, so selected rows keep the grid widget's black text.
    QPalette viewPalette = pView->palette();
    viewPalette.setColor(QPalette::All, QPalette::BrightText, kAccent);
    viewPalette.setColor(QPalette::All, QPalette::Dark, Qt::white);
    pView->setPalette(viewPalette);
    pView->setTextColor(kHeaderText);

    Grid *pGrid = pView->grid();
    QPalette gridPalette = pGrid->palette();
    gridPalette.setColor(QPalette::All, QPalette::HighlightedText, Qt::black);
    gridPalette.setColor(QPalette::All, QPalette::AlternateBase, kAlternateRow);
    gridPalette.setColor(QPalette::All, QPalette::Window, Qt::white);
    gridPalette.setColor(QPalette::All, QPalette::Highlight, kSelectedRow);
    pGrid->setPalette(gridPalette);
}

// ---- zoom and pinning -----------------------------------------------------

void ZlxQtitanGridCfg::applyZoomAndPinning(GridTableView *pView, double zoomFactor, bool bPinned)
{
    pView->setZoomFactor(zoomFactor);
    setPinned(pView, bPinned);
}

void ZlxQtitanGridCfg::setPinned(GridTableView *pView, bool bPinned)
{
    pView->setColumnPinningEnabled(GridPinSide::Left, bPinned);
    pView->setColumnPinningEnabled(GridPinSide::Right, bPinned);
}

bool ZlxQtitanGridCfg::isPinned(const GridTableView *pView)
{
    return pView->isColumnPinningEnabled(GridPinSide::Right);
}
