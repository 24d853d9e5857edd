#pragma once

#include <QWidget>

class ZlcClientView;

// Placeholder of the devices pane of the "Lots && Units" tab: the class and
// the calls and slot the tab wires, nothing more. It lists no devices; it
// only keeps the UnitID and the duplicate-mode notice the tab last gave it,
// so that the tab's relays can be seen. The real pane replaces this pair.
class ZlcDevicesView : public QWidget
{
    Q_OBJECT

public:
    explicit ZlcDevicesView(ZlcClientView *pTab);

    void setUnit(quint32 nUnitID) { m_nUnitId = nUnitID; }
    quint32 unitId() const { return m_nUnitId; }
    void permitEditClosedLot() {}
    bool duplicateModeNoticed() const { return m_bDuplicateMode; }

public slots:
    void OnDuplicateMode() { m_bDuplicateMode = true; }

private:
    quint32 m_nUnitId = 0;
    bool m_bDuplicateMode = false;
};
