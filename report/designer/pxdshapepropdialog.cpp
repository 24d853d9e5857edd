/*
 * Edits the layout settings of one shape item through a form built in code. The constructor
 * creates the widgets, then load() copies the item's values into them; the item stays untouched
 * until accept() writes the values back and hands over to acceptItem(). The automatic-height box
 * governs the three fit choices through enableForm(), which runs at the end of loading and on each
 * click. The rounding fields take part when rectData() finds rectangle data.
 */
#include "report/designer/pxdshapepropdialog.h"

#include "report/designer/pxdformgeometry.h"
#include "report/designer/pxdprintwhenpanel.h"
#include "widgets/zlxnamedwidget.h"

#include "report/engine/pagrexitem.h"
#include "report/engine/pagrexitemdata.h"
#include "report/items/pagrexshapedata.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The print-when panel's mode that adds the dynamic style page.
const int kShapePanelMode = 1;

// These numbers serve both as button ids in the fit group and as the values stored in the item's
// fitTo, so load() can look a button up by the stored value and accept() can store the id
// unchanged. Renumbering them would change what stored values select.
enum FitTo { FitToSection = 1, FitToZone = 2, FitToPageFooter = 3 };

// The translation context differs from the class name; texts are looked up under exactly this
// string, so changing it loses their translations.
QString text(const char *source)
{
    return QCoreApplication::translate("PxdShapePropDialogUI", source);
}

} // namespace

// Plain pointers to the form's widgets. Their Qt parents delete them, so destroying this struct
// frees no widget.
struct PxdShapePropDialog::Form
{
    QGroupBox *gbAlign = nullptr;
    QCheckBox *cbAutoHeight = nullptr;
    QCheckBox *cbPinToRight = nullptr;
    QRadioButton *optExpandToSection = nullptr;
    QRadioButton *optExpandToZone = nullptr;
    QRadioButton *optExpandToPageFooter = nullptr;
    QButtonGroup *fitGroup = nullptr;
    QGroupBox *gbRound = nullptr;
    QSpinBox *spRoundX = nullptr;
    QSpinBox *spRoundY = nullptr;
};

PxdShapePropDialog::PxdShapePropDialog(PagrexItem *item, QWidget *parent)
    : PxdItemPropDialog(item, parent)
    , m_form(new Form)
{
    // load() dereferences the widgets that buildForm() creates, so this order is required.
    buildForm();
    load();
    PxdFormGeometry::keep(this, nullptr, geometryName());
}

// Defined here, where Form is a complete type, because the unique_ptr has to delete it.
PxdShapePropDialog::~PxdShapePropDialog() = default;

QString PxdShapePropDialog::geometryName() const
{
    return item()->itemData()->itemType == PagrexRectItemType ? QStringLiteral("RectPropDia") : QStringLiteral("ShapePropDia");
}

// The type is tested before the cast, and the cast can still give null, so callers test the result
// instead of the item type.
PagrexRectData *PxdShapePropDialog::rectData() const
{
    if (item()->itemData()->itemType != PagrexRectItemType)
        return nullptr;
    return dynamic_cast<PagrexRectData *>(item()->itemData());
}

void PxdShapePropDialog::buildForm()
{
    Form &f = *m_form;
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("PxdShapePropDialogUI"));
    resize(488, 226);
    setWindowTitle(text("Shape properties"));
    auto *layout = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    f.gbAlign = zlxNamed(new QGroupBox(text("Alignment"), this), "gbAlign");
    auto *align = new QGridLayout(f.gbAlign);
    f.cbAutoHeight = zlxNamed(new QCheckBox(text("Automatic height"), f.gbAlign), "cbAutoHeight");
    f.cbPinToRight = zlxNamed(new QCheckBox(text("Pin to right"), f.gbAlign), "cbPinToRight");
    f.optExpandToSection =
        zlxNamed(new QRadioButton(text("Adjust height to section"), f.gbAlign), "optExpandToSection");
    f.optExpandToZone = zlxNamed(new QRadioButton(text("Adjust height to zone"), f.gbAlign), "optExpandToZone");
    f.optExpandToPageFooter =
        zlxNamed(new QRadioButton(text("Adjust height to page footer"), f.gbAlign), "optExpandToPageFooter");
    f.optExpandToSection->setChecked(true);
    // The group is exclusive by default: checking one fit button unchecks the others.
    f.fitGroup = new QButtonGroup(this);
    f.fitGroup->addButton(f.optExpandToSection, FitToSection);
    f.fitGroup->addButton(f.optExpandToZone, FitToZone);
    f.fitGroup->addButton(f.optExpandToPageFooter, FitToPageFooter);
    align->addWidget(f.cbAutoHeight, 0, 0);
    align->addWidget(f.cbPinToRight, 0, 1);
    align->addWidget(f.optExpandToSection, 1, 0, 1, 2);
    align->addWidget(f.optExpandToZone, 2, 0, 1, 2);
    align->addWidget(f.optExpandToPageFooter, 3, 0, 1, 2);
    top->addWidget(f.gbAlign, 1);

    f.gbRound = zlxNamed(new QGroupBox(text("Rounded corners"), this), "gbRound");
    auto *round = new QGridLayout(f.gbRound);
    f.spRoundX = zlxNamed(new QSpinBox(f.gbRound), "spRoundX");
    f.spRoundY = zlxNamed(new QSpinBox(f.gbRound), "spRoundY");
    // setValue() is held to this range as well: a stored 120 would show as 99.
    for (QSpinBox *box : {f.spRoundX, f.spRoundY})
        box->setRange(0, 99);
    auto *labelX = zlxNamed(new QLabel(text("X Round value"), f.gbRound), "labelRoundX");
    auto *labelY = zlxNamed(new QLabel(text("Y Round value"), f.gbRound), "labelRoundY");
    labelX->setBuddy(f.spRoundX);
    labelY->setBuddy(f.spRoundY);
    round->addWidget(labelX, 0, 0);
    round->addWidget(f.spRoundX, 0, 1);
    round->addWidget(labelY, 1, 0);
    round->addWidget(f.spRoundY, 1, 1);
    round->setRowStretch(2, 1);
    // Hidden until load() finds rectangle data. The spin boxes exist for the other shapes too, so
    // code may touch them without a null check.
    f.gbRound->hide();
    top->addWidget(f.gbRound);
    layout->addLayout(top);
    addFoot(layout);

    QWidget::setTabOrder(f.cbAutoHeight, f.cbPinToRight);
    QWidget::setTabOrder(f.cbPinToRight, f.optExpandToSection);
    QWidget::setTabOrder(f.optExpandToSection, f.optExpandToZone);
    QWidget::setTabOrder(f.optExpandToZone, f.spRoundX);
    QWidget::setTabOrder(f.spRoundX, f.spRoundY);
    QWidget::setTabOrder(f.spRoundY, buttonBox());

    // clicked() fires for the user's clicks but not for setChecked(), which is why load() has to
    // call enableForm() itself.
    connect(f.cbAutoHeight, &QCheckBox::clicked, this, &PxdShapePropDialog::enableForm);
}

void PxdShapePropDialog::load()
{
    Form &f = *m_form;
    if (const PagrexRectData *rect = rectData()) {
        f.spRoundX->setValue(rect->roundX);
        f.spRoundY->setValue(rect->roundY);
        f.gbRound->show();
    }
    printWhenPanel()->setPanelMode(kShapePanelMode);
    loadPrintWhen();
    printWhenPanel()->loadShapeStyle(item(), document());

    const PagrexItemData *data = item()->itemData();
    f.cbAutoHeight->setChecked(data->autoHeight);
    // With nothing to fit to, the form's preset (the section) stays chosen.
    if (QAbstractButton *fit = f.fitGroup->button(data->fitTo))
        fit->setChecked(true);
    f.cbPinToRight->setChecked(item()->pinToRight());
    // Has to come after the fit button is checked. With autoHeight off and fitTo 2, the zone
    // button is checked above and cleared again here, so the dialog opens with no fit chosen while
    // the item keeps its 2.
    enableForm();
}

void PxdShapePropDialog::enableForm()
{
    Form &f = *m_form;
    const bool on = f.cbAutoHeight->isChecked();
    const QList<QAbstractButton *> fits = f.fitGroup->buttons();
    for (QAbstractButton *fit : fits)
        fit->setEnabled(on);
    if (!on) {
        // An exclusive group keeps its checked button; lift that for the clear.
        f.fitGroup->setExclusive(false);
        for (QAbstractButton *fit : fits)
            fit->setChecked(false);
        // Without this, later clicks could leave several fits checked. Ticking automatic height
        // again enables the buttons but does not bring the earlier choice back.
        f.fitGroup->setExclusive(true);
    }
}

void PxdShapePropDialog::accept()
{
    Form &f = *m_form;
    // For lines and ellipses this is null and the hidden spin boxes are ignored.
    if (PagrexRectData *rect = rectData()) {
        rect->roundX = f.spRoundX->value();
        rect->roundY = f.spRoundY->value();
    }
    printWhenPanel()->applyShapeStyle(item());
    PagrexItemData *data = item()->itemData();
    data->autoHeight = f.cbAutoHeight->isChecked();
    // With automatic height off, fitTo keeps its stored value and is there again when the option
    // returns.
    if (data->autoHeight) {
        // Stores the id of the checked button, for example 3 for the page footer. If none is
        // checked, the loop ends without a change to fitTo.
        for (QRadioButton *fit : {f.optExpandToSection, f.optExpandToZone, f.optExpandToPageFooter}) {
            if (fit->isChecked()) {
                data->fitTo = f.fitGroup->id(fit);
                break;
            }
        }
    }
    item()->setPinToRight(f.cbPinToRight->isChecked());
    // Called last, when the item already holds every new value from the form.
    acceptItem();
}
