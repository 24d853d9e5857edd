/*
 * Gathers the pointers through which the tab's code reaches its inputs, grids, buttons and
 * preview, and declares a helper that binds a query model to a grid again. The widget classes are
 * only forward-declared here, so a source file that calls their methods must include their headers
 * itself. Each pointer starts as null, so the code that builds the widgets has to fill it before
 * other code reads it.
 */
#pragma once

// The custom-fields view's widgets, which its form and its field editor share.

#include "admin/zlccustfieldsview.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QSplitter;
class QSqlQueryModel;
class Grid;
class GridTableView;
class ZlcCustFieldsPreview;

// Plain pointers and no destructor: destroying a Form deletes no widget, so the widgets need
// another owner.
struct ZlcCustFieldsView::Form
{
    QSplitter *spl_Main = nullptr;
    QComboBox *cmb_Clients = nullptr;
    QFrame *frm_TblFields = nullptr;
    Grid *grd_Fields = nullptr;
    GridTableView *pFieldsView = nullptr;
    QPushButton *btn_NewField = nullptr;
    QPushButton *btn_EditField = nullptr;
    QPushButton *btn_DelField = nullptr;
    QPushButton *btn_FieldUp = nullptr;
    QPushButton *btn_FieldDown = nullptr;
    QLabel *lbl_PositionVal = nullptr;
    QComboBox *cmb_FieldTypes = nullptr;
    QSpinBox *sbx_FieldLength = nullptr;
    QLineEdit *lne_FieldLabel = nullptr;
    QLineEdit *lne_DeviceCategory = nullptr;
    QComboBox *cmb_StoreIn = nullptr;
    QCheckBox *cbx_Mandatory = nullptr;
    QFrame *frm_TblChoices = nullptr;
    Grid *grd_Choices = nullptr;
    GridTableView *pChoicesView = nullptr;
    QPushButton *btn_NewChoice = nullptr;
    QPushButton *btn_EditChoice = nullptr;
    QPushButton *btn_DelChoice = nullptr;
    QLabel *lblProdTypes = nullptr;
    QFrame *frm_EnableProdTypes = nullptr;
    // OnSelUnselProdTypes copies a check state to the six boxes below.
    QCheckBox *cbx_SelUnselAll = nullptr;
    QCheckBox *cbx_EnblDesktop = nullptr;
    QCheckBox *cbx_EnblWorkst = nullptr;
    QCheckBox *cbx_EnblAllInOne = nullptr;
    QCheckBox *cbx_EnblTabletPC = nullptr;
    QCheckBox *cbx_EnblLaptop = nullptr;
    QCheckBox *cbx_EnblServer = nullptr;
    QPushButton *btn_Save = nullptr;
    QPushButton *btn_Cancel = nullptr;
    ZlcCustFieldsPreview *pPreview = nullptr;
};

// Binds the model anew, for a query that may bring other columns.
void rebindCustFieldsGrid(GridTableView *pView, QSqlQueryModel *pModel);
