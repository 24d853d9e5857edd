#pragma once

#include <QDialog>

class QFrame;
class QPushButton;
class QSqlQueryModel;
class Grid;
class GridTableView;

// "Units Lists": the unit lists the handheld app stored, newest first, with
// their scan type and unit count. The user deletes a list (after a
// question) or picks one to load; listId() is the chosen list once the
// dialog was accepted. The dialog keeps its size and its grid layout.
class ZlcUnitsListDlg : public QDialog
{
    Q_OBJECT

public:
    explicit ZlcUnitsListDlg(QWidget *parent);
    // Stores the size and the grid layout.
    ~ZlcUnitsListDlg() override;

    quint32 listId() const { return m_nListId; }
    GridTableView *listsTableView() const { return m_pView; }

public slots:
    // Takes the selected list; without one, asks for it and stays open.
    void accept() override;
    void OnDelList();

private:
    void buildForm();
    void setupGrid();
    void setupListColumns();
    void loadLists();
    // Rolled back, when it fails, before it returns.
    bool deleteList(quint32 nListId);
    // The ListID of the selected row; 0 when none is selected.
    quint32 selectedListId() const;

    quint32 m_nListId = 0;
    QSqlQueryModel *m_pModel = nullptr;
    Grid *m_pGrid = nullptr;
    GridTableView *m_pView = nullptr;

    QFrame *frm_Main = nullptr;
    QFrame *frm_TblLists = nullptr;
    QPushButton *btn_DelList = nullptr;
    QPushButton *btn_Load = nullptr;
    QPushButton *btn_Cancel = nullptr;
};
