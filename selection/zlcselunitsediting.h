#pragma once

#include <functional>

#include <QObject>
#include <QString>

class QWidget;
class EditorLinkEventArgs;
class GridTableView;
class UserEntry;
class ZlcUnitsGridColumns;

// Who may change what in a "Selected units" tab, and the changes the tab
// makes to its units. Administrators edit every unit, users with the right
// to edit units their own (by the auditor of the latest audit); the cells
// of a unit in a closed lot stay read-only until the user permits editing
// closed lots, which holds for this tab until it closes. The focused unit
// is the tab's, asked through focusedUnit (0: none); dialogs and messages
// open over pPane.
class ZlcSelUnitsEditing : public QObject
{
    Q_OBJECT

public:
    ZlcSelUnitsEditing(QWidget *pPane, GridTableView *pView, ZlcUnitsGridColumns *pColumns,
                       const UserEntry *pCurrentUser, bool bDoubleAuditing, std::function<quint32()> focusedUnit);

    bool isAdministrator() const;
    bool canEditUnits() const;
    bool editsClosedLots() const { return bEditClosedLots; }

    // The rules of who may change the focused unit.
    bool isFocusedLotOpen() const;
    bool isFocusedPackageOpen() const;
    bool isFocusedUnitOwn() const;
    bool mayChangeFocusedUnit() const;

    // Makes the grid's columns editable as far as the focused unit allows.
    void applyRowEditability();
    // Asks whether closed lots may be edited in this tab; yes applies at once.
    void askEditClosedLots();

    // The codes' dialog of the focused unit's first or second audit; true
    // when the user saved, so that the tab reads its units again.
    bool editObservCodes(bool bSecondAudit);
    void openCodeLink(EditorLinkEventArgs *pArgs);
    void showDevices();
    // Moves the units of the list (nCount of them, as the question names
    // them) to a lot the user picks; true when they moved.
    bool moveToLot(const QString &sUnitIdList, int nCount);
    // The sites' exported mark (Exported = 3) on every unit of the list.
    void markExported(const QString &sUnitIdList);

private:
    void applyColumnEditability();
    bool mayEditFocusedUnit() const;

    QWidget *m_pPane;
    GridTableView *m_pView;
    ZlcUnitsGridColumns *m_pColumns;
    const UserEntry *pCurrentUser;
    bool bDoubleAuditing;
    std::function<quint32()> m_focusedUnit;
    bool bEditClosedLots = false;
};
