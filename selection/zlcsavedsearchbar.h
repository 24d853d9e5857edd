#pragma once

#include <QFrame>
#include <QStringList>

class QComboBox;
class QSqlTableModel;
class ZlcUsers;

// The "Advanced search:" box of a "Selected units" tab (frm_AdvSearch): the
// saved searches the user may see (the shared ones, and a plain user's own
// too; every one for an administrator) and the buttons that run, edit, add
// and delete them. What a search finds goes out through unitsFound; the
// list is read again after a search was edited, added or deleted.
class ZlcSavedSearchBar : public QFrame
{
    Q_OBJECT

public:
    explicit ZlcSavedSearchBar(QWidget *pParent);

    // Reads the list, after adding the columns of the SQL searches to a
    // database that lacks them.
    void loadSavedSearches();

signals:
    void unitsFound(const QStringList &lUnitIds);

private slots:
    void OnTestColumnExistance();
    void OnRunAdvSearch();
    void OnEditAdvSearch();
    void OnNewAdvSearch();
    void OnDelAdvSearch();

private:
    void buildForm();
    // The ID of the search the combo names; 0 when none is chosen.
    quint32 chosenSearchId() const;
    void runSearchDialog(quint32 nSearchId);

    ZlcUsers *m_pSearchUsers = nullptr;
    QSqlTableModel *m_pSearches = nullptr;
    QComboBox *cmb_AdvSearches = nullptr;
};
