#include "lots/zlcdevicesview.h"

#include "lots/zlcclientview.h"

ZlcDevicesView::ZlcDevicesView(ZlcClientView *pTab)
    : QWidget(pTab)
{
    setObjectName(QStringLiteral("ZlcDevicesView"));
}
