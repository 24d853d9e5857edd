/*
 * Gets the first free unit ID from a replacement function when one is set, otherwise from the
 * range dialog.
 */
#include "lots/zlcrangechooser.h"

#include "lots/zlcrangeselectdlg.h"

namespace {

ZlcRangeChooser::Chooser &replacement()
{
    static ZlcRangeChooser::Chooser chooser;
    return chooser;
}

} // namespace

bool ZlcRangeChooser::choose(QWidget *pParent, int nUnitCount, quint32 &nFirstFreeUnitId)
{
    if (replacement())
        return replacement()(pParent, nUnitCount, nFirstFreeUnitId);
    ZlcRangeSelectDlg dialog(pParent, nUnitCount);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The caller's value changes only on acceptance.
    nFirstFreeUnitId = dialog.nextUnitId();
    return true;
}

void ZlcRangeChooser::setChooser(const Chooser &chooser)
{
    // An empty chooser brings the dialog back.
    replacement() = chooser;
}
