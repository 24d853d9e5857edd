#pragma once

class QObject;
class QStandardItemModel;

// The client kinds a defect code is chosen for, as the code editors list
// them: a blank first row, then one row per kind; column 0 the code ("PCX",
// "HWX-MON" ...), column 1 the caption shown.
QStandardItemModel *createClientKindsModel(QObject *pParent);
