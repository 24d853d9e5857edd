/*
 * Builds a two-column model from a fixed table, with the code in column 0, its caption in column 1
 * and a blank row first.
 */
#include "defects/clientkindsmodel.h"

#include <QStandardItemModel>

namespace {

struct ClientKind {
    const char *pCode;
    const char *pCaption;
};

const ClientKind kClients[] = {
    {"", ""},
    {"PCX", "PC Vettor"},
    {"MBX", "Mobile Vettor"},
    {"HWX-USB", "HW Vettor \u2013 USB devices"},
    {"HWX-MON", "HW Vettor \u2013 Monitors"},
    {"HWX-PRN", "HW Vettor \u2013 Printers"},
    {"HWX-HDD", "HW Vettor \u2013 Hard drives"},
    {"HWX-FSD", "HW Vettor \u2013 Flash devices"},
    {"HWX-DET", "HW Vettor \u2013 Detached devices"},
};

} // namespace

QStandardItemModel *createClientKindsModel(QObject *pParent)
{
    auto *pModel = new QStandardItemModel(0, 2, pParent);
    // Some captions contain a dash outside ASCII and need the UTF-8 conversion; the codes are
    // plain ASCII.
    for (const ClientKind &kind : kClients)
        pModel->appendRow({new QStandardItem(QLatin1String(kind.pCode)), new QStandardItem(QString::fromUtf8(kind.pCaption))});
    return pModel;
}
