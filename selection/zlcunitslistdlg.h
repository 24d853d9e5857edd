#pragma once

#include <QDialog>

#include <memory>

class QSqlQueryModel;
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
    GridTableView *listsTableView() const;

public slots:
    // Takes the selected list; without one, asks for it and stays open.
    void accept() override;
    void OnDelList();

private:
    struct Form;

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
    std::unique_ptr<Form> m_form;
};
