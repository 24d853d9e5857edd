#pragma once

#include <QObject>
#include <QPointer>

class PxdMainWindow;
class ZlcGlobal;

// "Report designer" of the utilities menu: the designer's parameters get
// their defaults in the settings where they have none, and the designer
// opens as a window of its own, connected like the program. The part keeps
// a reference to the window while it is open and releases it when it closes.
class ZlcReportDesignerPart : public QObject
{
    Q_OBJECT
public:
    ZlcReportDesignerPart(ZlcGlobal *pGlobal, QObject *parent);

public slots:
    void OnViewReport();
    void OnDeleteReport();

private:
    ZlcGlobal *m_pGlobal = nullptr;
    QPointer<PxdMainWindow> m_pReportDesigner;
};
