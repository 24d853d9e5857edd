#pragma once

#include <QFrame>
#include <QString>
#include <QStringList>

#include <memory>

#include "lots/zlcdetachedmodelpicture.h"

class QLabel;
struct ZlcDetachedAudit;

// The input frame of the detached devices tab ("frm_Input"): the product
// data of the device being audited, the model's photo, the observation
// codes and comments, the asset tag and grade, and the custom fields and
// save buttons. Every input holds no more than the column it is saved in.
class ZlcDetachedAuditInput : public QFrame
{
    Q_OBJECT

public:
    // The inputs a save may require.
    enum class Input { AssetTag, ProductType, Manufacturer, Model, Grade };
    enum class ObservationStatus { NotRequired, Required, Completed };

    explicit ZlcDetachedAuditInput(QWidget *pParent);
    ~ZlcDetachedAuditInput() override;

    QLabel *photo() const;
    // The input frame's widgets are first in the tab's tab order; this is the last of them.
    QWidget *lastInTabOrder() const;

    // The choices of the inputs; the tab reads the manufacturers and the
    // product types, which its list filters by too, and the frame the rest.
    void loadChoiceLists(const QStringList &lManufacturers, const QStringList &lProductTypes);
    // The product data and the observations as typed.
    void fillAudit(ZlcDetachedAudit &audit) const;
    ZlcDetachedModelPicture::Model model() const;
    // A product value typed or chosen, or the webcam checked.
    bool hasEnteredData() const;
    // Every input back to its first entry or empty.
    void clear();
    // The product data of the saved unit nUnitID.
    void copyProductData(quint32 nUnitID);
    // The blue frames that mark the inputs the product type has.
    void updateStylesForProductType();

    QString codes() const;
    QString notes() const;
    void setCodes(const QString &sCodes, const QString &sNotes);
    void showObservationStatus(ObservationStatus status);

    // A required input holds nothing (blanks count as nothing where the value is trimmed).
    bool isEmpty(Input input) const;
    QWidget *widget(Input input) const;

signals:
    void productTypeChanged();
    // The manufacturer, the chassis or the finished model changed.
    void modelChanged();
    void codesRequested();
    void customFieldsRequested();
    void saveRequested();

private:
    struct Form;

    std::unique_ptr<Form> m_form;
};
