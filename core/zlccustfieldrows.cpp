/*
 * Builds one row of label and input for each custom field and reads the choices behind it from the
 * database. A caller gives the constructor the width from labelWidth() and a style text, calls
 * addRow() for each field, and then finish() once, which evens out the labels gathered in
 * m_labels. Values travel on the widgets themselves: as item data in a combo box, and as the
 * properties checked_value and unchecked_value on buttons and check boxes, where
 * customFieldValue() reads them back.
 */
#include "core/zlccustfieldrows.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QRadioButton>
#include <QSpacerItem>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVBoxLayout>
#include <QVariant>

namespace {

const int kRowHeight = 23;
const int kPixelsPerLength = 8;
const char kCheckedLabel[] = "(Checked)";

} // namespace

ZlcCustFieldRows::ZlcCustFieldRows(QVBoxLayout *pLayout, QWidget *pParent, int nLabelWidth, const QString &sStyle,
                                   const QString &sConnection)
    : m_pLayout(pLayout), m_pParent(pParent), m_nLabelWidth(nLabelWidth), m_sStyle(sStyle),
      m_sConnection(sConnection)
{
}

int ZlcCustFieldRows::labelWidth(const QString &sClients, const QString &sConnection)
{
    // The false keeps the look-up from opening a closed connection; the query then fails and
    // nLongest stays 0.
    QSqlQuery query(QSqlDatabase::database(sConnection, false));
    query.prepare(QStringLiteral("SELECT MAX(Length(Label)) FROM Clients_Custom where Clients = :clients"));
    query.bindValue(QStringLiteral(":clients"), sClients);
    int nLongest = 0;
    if (query.exec() && query.next())
        nLongest = query.value(0).toInt(); // NULL without fields: 0
    // A longest label of 12 gives 5 × 16 = 80 pixels. MySQL's LENGTH counts bytes, so an accented
    // letter in UTF-8 counts for more than one.
    return 5 * (nLongest + 4);
}

QString ZlcCustFieldRows::fieldStyle()
{
    QFile file(QStringLiteral(":/stls/zlcpcvettor.qss"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

QObject *ZlcCustFieldRows::addRow(quint32 nFieldId, const QString &sLabel, quint32 nType, quint32 nLength)
{
    QWidget *pInput = nullptr;
    QButtonGroup *pGroup = nullptr;
    switch (nType) {
    case 1:
        pInput = textInput(nLength);
        break;
    case 2:
        pInput = comboInput(nFieldId, nLength);
        break;
    case 3:
        pInput = checkInput(nFieldId);
        break;
    case 4:
        // A button group is no widget and has no place in the layout; its buttons go into the row
        // after the label.
        pGroup = new QButtonGroup(m_pParent);
        pGroup->setExclusive(false);
        break;
    default:
        // Leaves before the layout and label are made, so an unknown type leaves nothing
        // half-built on the parent.
        return nullptr;
    }
    auto *pRow = new QHBoxLayout();
    pRow->setContentsMargins(20, 5, 20, 5);
    auto *pLabel = new QLabel(sLabel, m_pParent);
    pLabel->setFixedSize(m_nLabelWidth, kRowHeight);
    m_labels << pLabel;
    pRow->addWidget(pLabel);
    if (pInput)
        pRow->addWidget(pInput);
    if (pGroup) {
        const QList<Choice> list = choices(nFieldId);
        for (const Choice &choice : list) {
            auto *pButton = new QRadioButton(choice.sLabel, m_pParent);
            // Set before the group hears of it: several defaults stay on.
            pButton->setChecked(choice.bDefault);
            pButton->setProperty("checked_value", choice.sValue);
            pGroup->addButton(pButton);
            pRow->addWidget(pButton);
        }
    }
    // Takes up the spare width, so that label and input stay at the left.
    pRow->addItem(new QSpacerItem(1, 1, QSizePolicy::Expanding, QSizePolicy::Preferred));
    m_pLayout->addLayout(pRow);
    if (pGroup)
        return pGroup;
    return pInput;
}

void ZlcCustFieldRows::finish()
{
    // expandedTo() takes the larger width and height separately: a start of 80 × 23 with hints of
    // 90 × 15 and 70 × 25 ends at 90 × 25.
    QSize size(m_nLabelWidth, kRowHeight);
    for (const QLabel *pLabel : qAsConst(m_labels))
        size = size.expandedTo(pLabel->sizeHint());
    for (QLabel *pLabel : qAsConst(m_labels))
        pLabel->setFixedSize(size);
    m_pLayout->addItem(new QSpacerItem(1, 1, QSizePolicy::Preferred, QSizePolicy::Expanding));
}

void ZlcCustFieldRows::toggleGroup(QAbstractButton *pButton, bool bOn)
{
    QButtonGroup *pGroup = pButton ? pButton->group() : nullptr;
    // Switching the others off below can signal back into this method with bOn false; returning
    // here ends that chain.
    if (!bOn || !pGroup)
        return;
    const QList<QAbstractButton *> buttons = pGroup->buttons();
    for (QAbstractButton *pOther : buttons)
        if (pOther != pButton)
            pOther->setChecked(false);
}

QList<ZlcCustFieldRows::Choice> ZlcCustFieldRows::choices(quint32 nFieldId) const
{
    QList<Choice> list;
    QSqlQuery query(QSqlDatabase::database(m_sConnection, false));
    query.prepare(QStringLiteral(
        "SELECT d.VLabel, d.Value, d.Def FROM Clients_CustomData d  WHERE d.FieldID = :id ORDER BY d.ID "));
    query.bindValue(QStringLiteral(":id"), nFieldId);
    // The field's input still appears after a failed query, only without choices or defaults.
    if (!query.exec())
        return list;
    while (query.next())
        list.append({query.value(0).toString(), query.value(1).toString(), query.value(2).toInt() != 0});
    return list;
}

QWidget *ZlcCustFieldRows::textInput(quint32 nLength)
{
    auto *pEdit = new QLineEdit(m_pParent);
    // A length of 20 gives a box 160 pixels wide that accepts 20 characters.
    pEdit->setFixedSize(int(nLength) * kPixelsPerLength, kRowHeight);
    pEdit->setMaxLength(int(nLength));
    pEdit->setStyleSheet(m_sStyle);
    return pEdit;
}

QWidget *ZlcCustFieldRows::comboInput(quint32 nFieldId, quint32 nLength)
{
    auto *pCombo = new QComboBox(m_pParent);
    pCombo->setFixedSize(int(nLength) * kPixelsPerLength, kRowHeight);
    pCombo->setStyleSheet(m_sStyle);
    // The blank item comes first, so a field without a default starts with no choice made, and the
    // user can return to that.
    pCombo->addItem(QString(), QString());
    QString sDefault;
    bool bHasDefault = false;
    const QList<Choice> list = choices(nFieldId);
    for (const Choice &choice : list) {
        pCombo->addItem(choice.sLabel, choice.sValue);
        if (choice.bDefault) {
            // With several defaults, the last one in ID order wins.
            sDefault = choice.sLabel;
            bHasDefault = true;
        }
    }
    if (bHasDefault)
        pCombo->setCurrentIndex(qMax(0, pCombo->findText(sDefault)));
    return pCombo;
}

QWidget *ZlcCustFieldRows::checkInput(quint32 nFieldId)
{
    auto *pBox = new QCheckBox(m_pParent);
    const QList<Choice> list = choices(nFieldId);
    for (const Choice &choice : list) {
        // The row with this label gives the value for a ticked box and decides whether it starts
        // ticked. A row with another label gives only the value for the unticked box; its default
        // flag is not used.
        if (choice.sLabel == QLatin1String(kCheckedLabel)) {
            pBox->setChecked(choice.bDefault);
            pBox->setProperty("checked_value", choice.sValue);
        } else {
            pBox->setProperty("unchecked_value", choice.sValue);
        }
    }
    return pBox;
}
