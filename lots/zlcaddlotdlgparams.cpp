// The lot dialog's parameters: the record written from its check and combo
// boxes, read back into them, and the selections remembered for new lots.
#include "lots/zlcaddlotdlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QJsonObject>

#include "core/zlcglobal.h"
#include "lots/lotparams.h"
#include "platform/zlcsettings.h"

namespace {

// Gates the keys below: unless this setting is true, the remembered selections are neither read
// nor written.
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

// Every check and combo box of the form, depth first in creation order:
// the order of the record's entries.
QList<QWidget *> ZlcAddLotDlg::paramWidgets() const
{
    // The search covers nested children as well, so a box inside a sub-frame of m_pFrmMain is
    // recorded too.
    QList<QWidget *> widgets;
    const QList<QWidget *> all = m_pFrmMain->findChildren<QWidget *>();
    for (QWidget *pWidget : all) {
        if (qobject_cast<QCheckBox *>(pWidget) || qobject_cast<QComboBox *>(pWidget))
            widgets << pWidget;
    }
    return widgets;
}

// A check box gives a bool, a combo box its shown text, each under the widget's object name.
// applyParams looks values up by that name, so renaming a widget cuts it off from the values of
// lots already saved.
QByteArray ZlcAddLotDlg::collectParams() const
{
    QJsonArray entries;
    const QList<QWidget *> widgets = paramWidgets();
    for (QWidget *pWidget : widgets) {
        if (auto *pBox = qobject_cast<QCheckBox *>(pWidget))
            appendLotParam(entries, pBox->objectName(), pBox->isChecked());
        else if (auto *pCombo = qobject_cast<QComboBox *>(pWidget))
            appendLotParam(entries, pCombo->objectName(), pCombo->currentText());
    }
    return lotParamsToJson(entries);
}

// Shared by stored records, legacy entries and remembered selections. A value of the wrong type
// resets the widget instead of leaving its old state: the box is unticked, the combo box is given
// an empty text. A null pointer or another kind of widget is passed over, because both casts then
// give null.
void ZlcAddLotDlg::setParamWidget(QWidget *pWidget, const QJsonValue &value)
{
    if (auto *pBox = qobject_cast<QCheckBox *>(pWidget)) {
        pBox->setChecked(value.isBool() && value.toBool());
    } else if (auto *pCombo = qobject_cast<QComboBox *>(pWidget)) {
        const QString text = value.isString() ? value.toString() : QString();
        // The status box only takes one of its items (and tells the status).
        if (pCombo->isEditable())
            pCombo->setEditText(text);
        else
            pCombo->setCurrentText(text);
    }
}

// Parses before it touches a widget, so an unreadable document returns false and leaves the form
// as it was. Otherwise it goes through the widgets, not the entries: an entry whose widget is gone
// is ignored.
bool ZlcAddLotDlg::applyParams(const QByteArray &baDocument)
{
    QJsonArray entries;
    if (!lotParamsFromJson(baDocument, entries))
        return false;
    const QList<QWidget *> widgets = paramWidgets();
    for (QWidget *pWidget : widgets) {
        // The remember box holds this user's setting, not the lot's last save.
        if (pWidget != m_pChkRemeber)
            setParamWidget(pWidget, lotParamValue(entries, pWidget->objectName()));
    }
    return true;
}

// Goes through the entries, not the widgets as applyParams does, so a widget without a legacy
// entry keeps its present state.
void ZlcAddLotDlg::applyLegacyParams(quint32 nFirst, const QByteArray &baRest)
{
    const QJsonArray entries = LotParams::legacyEntries(nFirst, baRest);
    for (const QJsonValue &element : entries) {
        const QJsonObject entry = element.toObject();
        if (QWidget *pWidget = m_pFrmMain->findChild<QWidget *>(entry.value(QLatin1String("name")).toString()))
            setParamWidget(pWidget, entry.value(QLatin1String("data")));
    }
}

// The format number picks the branch. In the legacy branch it is also handed on as nFirst, since
// legacyEntries takes it together with the rest.
void ZlcAddLotDlg::applyStoredParams(const QString &sColumn)
{
    QByteArray rest;
    const quint32 format = LotParams::takeFormat(sColumn, rest);
    if (LotParams::isLegacy(format))
        applyLegacyParams(format, rest);
    else
        applyParams(LotParams::takeDocument(rest));
}

// ---- remembered selections ------------------------------------------------

void ZlcAddLotDlg::loadRememberedSelections()
{
    // For an edit apply is false, and the loop below then clears the listed widgets. A lot's
    // stored values therefore have to be applied after this call, or they would be wiped.
    const bool remember = ZlcSettings::value(QLatin1String(kRememberKey), false).toBool();
    m_pChkRemeber->setChecked(remember);
    const bool apply = remember && m_bNewLot;
    for (const auto &item : kRemembered) {
        QWidget *pWidget = m_pFrmMain->findChild<QWidget *>(QLatin1String(item[1]));
        const QString key = QLatin1String(item[0]);
        // The widget's type decides how the setting is read, bool or text, matching what
        // saveRememberedSelections writes.
        if (qobject_cast<QCheckBox *>(pWidget))
            setParamWidget(pWidget, apply && ZlcSettings::value(key, false).toBool());
        else
            setParamWidget(pWidget, apply ? ZlcSettings::value(key, QString()).toString() : QString());
    }
}

// OnAccept calls this once the row is written, so a refused or failed save remembers nothing.
void ZlcAddLotDlg::saveRememberedSelections()
{
    // The tick is kept after an edit too; the selections are not, so changing an old lot does not
    // alter what new lots start with.
    ZlcSettings::setValue(QLatin1String(kRememberKey), m_pChkRemeber->isChecked());
    // Unticking leaves the earlier selections in the settings. They stay unused while the flag is
    // false, and the next new lot saved with the tick overwrites them.
    if (!m_pChkRemeber->isChecked() || !m_bNewLot)
        return;
    for (const auto &item : kRemembered) {
        QWidget *pWidget = m_pFrmMain->findChild<QWidget *>(QLatin1String(item[1]));
        if (auto *pBox = qobject_cast<QCheckBox *>(pWidget))
            ZlcSettings::setValue(QLatin1String(item[0]), pBox->isChecked());
        else if (auto *pCombo = qobject_cast<QComboBox *>(pWidget))
            ZlcSettings::setValue(QLatin1String(item[0]), pCombo->currentText());
    }
}
