/*
 * Answers the combo box popup hint with 0, whatever the base style says, and passes every other
 * hint on to it.
 */
#include "widgets/zlxfusionproxystyle.h"

ZlxFusionProxyStyle::ZlxFusionProxyStyle(const QString &sBaseStyle)
    : QProxyStyle(sBaseStyle)
{
}

int ZlxFusionProxyStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                                   QStyleHintReturn *returnData) const
{
    if (hint == QStyle::SH_ComboBox_Popup)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}
