#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QWidget;
class EditorEventArgs;
class EditorLinkEventArgs;
class GridTableView;
class UserEntry;
class ZlcUnitsGridColumns;
class ZlcUnitsLookupLists;

// What may be edited in the units pane's grid and how: who may edit which
// column, the combo lists of the editors, the question before a unit of a
// closed lot is edited, and the dialogs of the observation codes.
class ZlcUnitsEditing : public QObject
{
    Q_OBJECT

public:
    // pPane parents the questions and the dialogs; lotId and focusedUnitId
    // give the pane's lot and focused unit whenever they are asked.
    ZlcUnitsEditing(QWidget *pPane, GridTableView *pView, ZlcUnitsGridColumns *pColumns, const UserEntry *pUser,
                    bool bDoubleAuditing, std::function<quint32()> lotId, std::function<quint32()> focusedUnitId);

    bool isAdministrator() const;
    bool isFocusedUnitAuditedByUser() const;
    bool isFocusedUnitPackageOpen() const;
    // The user said yes to editing the focused unit of a closed lot.
    bool closedLotEditPermitted() const { return m_bClosedLotEditPermitted; }
    void forbidClosedLotEdit() { m_bClosedLotEditPermitted = false; }

    // The columns, their combo lists and the rights, at every (re)initialisation of the grid.
    void setupColumns();
    void applyEditRights();
    // The lots a unit may move to: the open lots, or its own closed lot alone.
    void loadLotList();
    void refreshPictureList();
    void refreshPackageList();
    // A double click on a unit of a closed lot asks once whether to edit it anyway.
    void confirmClosedLotEdit();
    void editObservCodes(bool bSecondAudit);

signals:
    void closedLotEditConfirmed();
    // The codes of the focused unit were changed in their dialog.
    void codesEdited();

private:
    void setupLookupEditors();
    bool mayEditObservCodes(bool bSecondAudit) const;
    void OnEditorStarting(EditorEventArgs *pArgs);
    void OnEditorStopped(EditorEventArgs *pArgs);
    void OnActivateEditorLink(EditorLinkEventArgs *args);

    QWidget *m_pPane;
    GridTableView *m_pView;
    ZlcUnitsGridColumns *m_pColumns;
    const UserEntry *m_pUser;
    bool m_bDoubleAuditing;
    std::function<quint32()> m_lotId;
    std::function<quint32()> m_focusedUnitId;
    bool m_bClosedLotEditPermitted = false;
    // The lists outlive a grid initialisation; only the first one makes them.
    ZlcUnitsLookupLists *m_pLists = nullptr;
};
