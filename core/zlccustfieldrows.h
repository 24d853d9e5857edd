#pragma once

#include <QList>
#include <QString>

class QAbstractButton;
class QObject;
class QVBoxLayout;
class QWidget;

// The rows of custom-field inputs that the audit screen shows, built the same
// way for the entry form of the detached-devices audit and for the preview of
// the custom-fields tab: a label of one width for all rows, then the input
// made from the field's definition and its choices in Clients_CustomData,
// with the choices' defaults already set.
class QLabel;

class ZlcCustFieldRows
{
public:
    // Rows go into pLayout, on pParent; inputs get the style text.
    ZlcCustFieldRows(QVBoxLayout *pLayout, QWidget *pParent, int nLabelWidth, const QString &sStyle,
                     const QString &sConnection);

    // 5 × (the longest Label of the client kind + 4) pixels; 20 when the kind
    // has no field or the query fails.
    static int labelWidth(const QString &sClients, const QString &sConnection);
    // The inputs' style sheet, ":/stls/zlcpcvettor.qss"; empty when unreadable.
    static QString fieldStyle();

    // Appends the row of one field and returns its input: the QLineEdit,
    // QComboBox, QCheckBox, or the QButtonGroup of the radio buttons (the
    // caller connects its buttonToggled). Another type adds nothing: null.
    QObject *addRow(quint32 nFieldId, const QString &sLabel, quint32 nType, quint32 nLength);
    // The stretch under the last row, so that the rows stay at the top. The
    // labels then get one width: the kind's label width, or more where this
    // platform's font needs it, so that no label is cut.
    void finish();

    // Radio groups are not exclusive, so that the button that is on can be
    // switched off again; switching one on switches the others off.
    static void toggleGroup(QAbstractButton *pButton, bool bOn);

private:
    struct Choice {
        QString sLabel;
        QString sValue;
        bool bDefault;
    };
    QList<Choice> choices(quint32 nFieldId) const;
    QWidget *textInput(quint32 nLength);
    QWidget *comboInput(quint32 nFieldId, quint32 nLength);
    QWidget *checkInput(quint32 nFieldId);

    QVBoxLayout *m_pLayout;
    QWidget *m_pParent;
    int m_nLabelWidth;
    QString m_sStyle;
    QString m_sConnection;
    QList<QLabel *> m_labels;
};
