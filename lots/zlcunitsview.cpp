#include "lots/zlcunitsview.h"

#include "lots/zlcclientview.h"

ZlcUnitsView::ZlcUnitsView(ZlcClientView *pTab)
    : QWidget(pTab)
{
    setObjectName(QStringLiteral("ZlcUnitsView"));
}
