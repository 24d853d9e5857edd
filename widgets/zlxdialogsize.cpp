#include "widgets/zlxdialogsize.h"

#include <QLayout>
#include <QSize>
#include <QWidget>

namespace ZlxDialogSize {

void fitAtLeast(QWidget *pDialog, const QSize &formSize)
{
    if (QLayout *pLayout = pDialog->layout())
        pLayout->activate();
    pDialog->setMinimumSize(formSize.expandedTo(pDialog->minimumSizeHint()));
    pDialog->resize(formSize.expandedTo(pDialog->sizeHint()));
}

} // namespace ZlxDialogSize
