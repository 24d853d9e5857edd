#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>

class QCheckBox;
class QWidget;

// The lot dialog's parameters record as its check and combo boxes hold it:
// every such box below the form, depth first in creation order (the order
// of the record's entries), written into the record by object name and read
// back from it, in the tagged form or in the flat one of older lots; and the
// selections remembered for new lots under the "Lots/" settings.
class ZlcLotParamWidgets
{
public:
    // pForm holds the boxes; pRemember is the "remember" box, which holds
    // this user's setting and never the lot's.
    ZlcLotParamWidgets(QWidget *pForm, QCheckBox *pRemember);

    // The record of what the boxes hold.
    QByteArray collect() const;
    // The Params column of a lot into the boxes.
    void applyStored(const QString &sColumn) const;
    // The remember box from the settings and, for a new lot it asks for, the
    // remembered selections; otherwise the boxes it names are emptied.
    void loadRemembered(bool bNewLot) const;
    // The remember box and, when checked for a new lot, the selections.
    void saveRemembered(bool bNewLot) const;
    // The tagged record into the boxes; false when it is not accepted.
    bool applyDocument(const QByteArray &baDocument) const;
    // A flat record of an older lot, given its first u32 and the rest.
    void applyLegacy(quint32 nFirst, const QByteArray &baRest) const;

private:
    QList<QWidget *> widgets() const;
    static void setWidget(QWidget *pWidget, const QJsonValue &value);

    QWidget *m_pForm;
    QCheckBox *m_pRemember;
};
