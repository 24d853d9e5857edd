/*
 * Moves a lot's parameters between the form's check and combo boxes and two stores, the lot's
 * record and the user's settings. Both directions meet in the object names: collect writes them,
 * and applyDocument, applyLegacy and loadRemembered match their boxes by them, all writing through
 * setWidget. applyStored picks the reader by the record's format. For an existing lot
 * loadRemembered resets the boxes in its table, so it has to run before applyStored, or the lot's
 * own values are lost.
 */
#include "lots/zlclotparamwidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QJsonArray>
#include <QJsonObject>

#include "core/zlcglobal.h"
#include "lots/lotparams.h"
#include "platform/zlcsettings.h"

namespace {

const char kRememberKey[] = "Lots/Remember";

// Settings keys of the remembered selections and their widgets. The keys
// are older than some of the widget names and stay as they are; the mobile
// Bluetooth box has none.
const char *const kRemembered[][2] = {
    {"Lots/EErase", "chk_EErase"},
    {"Lots/ERestore", "chk_ERestore"},
    {"Lots/EObservs", "chk_EObservs"},
    {"Lots/EPicture", "chk_EPicture"},
    {"Lots/EPackgel", "chk_EPackgel"},
    {"Lots/EAssettag", "chk_EAssettag"},
    {"Lots/TCmos", "chk_TCmos"},
    {"Lots/TSpeakers", "chk_TSpeakers"},
    {"Lots/TUsbports", "chk_TUsbports"},
    {"Lots/TLanport", "chk_TLanport"},
    {"Lots/TOptical", "chk_TOptical"},
    {"Lots/TLcd", "chk_TLcd"},
    {"Lots/TKeyb", "chk_TKeyboard"},
    {"Lots/TTouchpad", "chk_TTouchpad"},
    {"Lots/TWifi", "chk_TWifi"},
    {"Lots/TBattery", "chk_TBattery"},
    {"Lots/TWebcam", "chk_TWebcam"},
    {"Lots/TTouchscrs", "chk_TTouchscreen"},
    {"Lots/TMicrophone", "chk_TMicrophone"},
    {"Lots/TBluetooth", "chk_TBluetooth"},
    {"Lots/MTBattery", "chk_MTBattery"},
    {"Lots/MTTouchscreen", "chk_MTTouchscreen"},
    {"Lots/MTScreencolors", "chk_MTScreencolors"},
    {"Lots/MTTelephony", "chk_MTTelephony"},
    {"Lots/MTMicrophone", "chk_MTMicrophone"},
    {"Lots/MTSpeaker", "chk_MTSpeakers"},
    {"Lots/MTHeadphones", "chk_MTHeadphones"},
    {"Lots/MTButtons", "chk_MTButtons"},
    {"Lots/MTVibration", "chk_MTVibration"},
    {"Lots/MTFrontcamera", "chk_MTFrontcam"},
    {"Lots/MTBackcamera", "chk_MTBackcam"},
    {"Lots/MTFlashlight", "chk_MTFlashlight"},
    {"Lots/MTProximity", "chk_MTProximity"},
    {"Lots/MTAccelerometer", "chk_MTAccelerometer"},
    {"Lots/MTWifi", "chk_MTWifi"},
    {"Lots/DefUser", "cmb_DUser"},
    {"Lots/DefKeyb", "cmb_DKeyboard"},
    {"Lots/DefOS", "cmb_DOscoa"},
    {"Lots/DefSwipeHDDs", "cmb_DWipemtd"},
    {"Lots/DefImgSession", "cmb_DImgsession"},
};

} // namespace

ZlcLotParamWidgets::ZlcLotParamWidgets(QWidget *pForm, QCheckBox *pRemember)
    : m_pForm(pForm), m_pRemember(pRemember)
{
}

// Every check and combo box of the form, depth first in creation order:
// the order of the record's entries.
QList<QWidget *> ZlcLotParamWidgets::widgets() const
{
    QList<QWidget *> widgets;
    const QList<QWidget *> all = m_pForm->findChildren<QWidget *>();
    for (QWidget *pWidget : all) {
        if (qobject_cast<QCheckBox *>(pWidget) || qobject_cast<QComboBox *>(pWidget))
            widgets << pWidget;
    }
    return widgets;
}

QByteArray ZlcLotParamWidgets::collect() const
{
    QJsonArray entries;
    const QList<QWidget *> lWidgets = widgets();
    for (QWidget *pWidget : lWidgets) {
        // A check box is stored as a bool and a combo as its visible text, not its index, so
        // reordering a combo's items leaves older records readable.
        if (auto *pBox = qobject_cast<QCheckBox *>(pWidget))
            appendLotParam(entries, pBox->objectName(), pBox->isChecked());
        else if (auto *pCombo = qobject_cast<QComboBox *>(pWidget))
            appendLotParam(entries, pCombo->objectName(), pCombo->currentText());
    }
    return lotParamsToJson(entries);
}

void ZlcLotParamWidgets::setWidget(QWidget *pWidget, const QJsonValue &value)
{
    if (auto *pBox = qobject_cast<QCheckBox *>(pWidget)) {
        // Only a real JSON true checks the box: a number 1, the string "true" or an undefined
        // value unchecks it, so no state of a previous lot stays behind.
        pBox->setChecked(value.isBool() && value.toBool());
    } else if (auto *pCombo = qobject_cast<QComboBox *>(pWidget)) {
        // A value that is not a string counts as empty text. That clears an editable combo, while
        // a fixed one keeps its current item when no item has the text.
        const QString text = value.isString() ? value.toString() : QString();
        // The status box only takes one of its items (and tells the status).
        if (pCombo->isEditable())
            pCombo->setEditText(text);
        else
            pCombo->setCurrentText(text);
    }
}

bool ZlcLotParamWidgets::applyDocument(const QByteArray &baDocument) const
{
    // Parsing comes before the first write, so a refused document returns false with the boxes as
    // they were.
    QJsonArray entries;
    if (!lotParamsFromJson(baDocument, entries))
        return false;
    const QList<QWidget *> lWidgets = widgets();
    for (QWidget *pWidget : lWidgets) {
        // The remember box holds this user's setting, not the lot's last save.
        if (pWidget != m_pRemember)
            setWidget(pWidget, lotParamValue(entries, pWidget->objectName()));
    }
    return true;
}

void ZlcLotParamWidgets::applyLegacy(quint32 nFirst, const QByteArray &baRest) const
{
    // The entries lead here, not the boxes: a box without an entry keeps its state, and an entry
    // whose name has no widget in the form is skipped.
    const QJsonArray entries = LotParams::legacyEntries(nFirst, baRest);
    for (const QJsonValue &element : entries) {
        const QJsonObject entry = element.toObject();
        if (QWidget *pWidget = m_pForm->findChild<QWidget *>(entry.value(QLatin1String("name")).toString()))
            setWidget(pWidget, entry.value(QLatin1String("data")));
    }
}

void ZlcLotParamWidgets::applyStored(const QString &sColumn) const
{
    QByteArray rest;
    // In the flat form the first number is already data and not a tag, which is why applyLegacy
    // gets it back together with the rest.
    const quint32 format = LotParams::takeFormat(sColumn, rest);
    if (LotParams::isLegacy(format))
        applyLegacy(format, rest);
    else
        applyDocument(LotParams::takeDocument(rest));
}

// ---- remembered selections ------------------------------------------------

void ZlcLotParamWidgets::loadRemembered(bool bNewLot) const
{
    const bool remember = ZlcSettings::value(QLatin1String(kRememberKey), false).toBool();
    m_pRemember->setChecked(remember);
    const bool apply = remember && bNewLot;
    for (const auto &item : kRemembered) {
        QWidget *pWidget = m_pForm->findChild<QWidget *>(QLatin1String(item[1]));
        const QString key = QLatin1String(item[0]);
        // setWidget takes only a bool for a check box and a string for a combo, so the cast
        // decides how the setting is read. A name not found gives null, which setWidget ignores.
        if (qobject_cast<QCheckBox *>(pWidget))
            setWidget(pWidget, apply && ZlcSettings::value(key, false).toBool());
        else
            setWidget(pWidget, apply ? ZlcSettings::value(key, QString()).toString() : QString());
    }
}

void ZlcLotParamWidgets::saveRemembered(bool bNewLot) const
{
    // The remember box is stored even when it is cleared or the lot exists. Clearing it leaves the
    // older selections in the settings, but loadRemembered ignores them until it is checked again.
    ZlcSettings::setValue(QLatin1String(kRememberKey), m_pRemember->isChecked());
    if (!m_pRemember->isChecked() || !bNewLot)
        return;
    for (const auto &item : kRemembered) {
        QWidget *pWidget = m_pForm->findChild<QWidget *>(QLatin1String(item[1]));
        if (auto *pBox = qobject_cast<QCheckBox *>(pWidget))
            ZlcSettings::setValue(QLatin1String(item[0]), pBox->isChecked());
        else if (auto *pCombo = qobject_cast<QComboBox *>(pWidget))
            ZlcSettings::setValue(QLatin1String(item[0]), pCombo->currentText());
    }
}
