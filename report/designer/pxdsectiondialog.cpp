/*
 * Shows the settings of one report section in a form and copies them back on request. The
 * constructor builds the widgets, load() fills them from the section behind the design section,
 * and applyTypeRules() then restricts them to what the section's type offers. applyChanges() reads
 * disabled boxes like enabled ones, so a disabled box has to hold the value that is meant to be
 * stored. The height shown at opening is remembered, and the design section is resized only when
 * the box ends up with another one.
 */
#include "report/designer/pxdsectiondialog.h"

#include "report/designer/pxddesignsection.h"
#include "report/designer/pxddocument.h"
#include "report/designer/pxdformgeometry.h"
#include "report/designer/pxdprintwhenpanel.h"
#include "report/designer/pxdsectionscene.h"
#include "report/engine/pagrexsectionpaging.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Looks a caption up in the context PxdSectionDialogUI instead of the class name that tr() would
// use. Without a translation the source text itself comes back.
QString text(const char *source)
{
    return QCoreApplication::translate("PxdSectionDialogUI", source);
}

} // namespace

// The widgets belong to the dialog through their Qt parents; these pointers only give access to
// them.
struct PxdSectionDialog::Form
{
    QLineEdit *leType = nullptr;
    QLineEdit *leID = nullptr;
    QDoubleSpinBox *spHeight = nullptr;
    QDoubleSpinBox *spOrphan = nullptr;
    QCheckBox *cbAutoHeight = nullptr;
    QCheckBox *cbHideIfBlank = nullptr;
    QCheckBox *cbNotAlone = nullptr;
    QCheckBox *cbStartsOnNewPage = nullptr;
    QCheckBox *cbAnchor = nullptr;
    PxdPrintWhenPanel *printWhenPanel = nullptr;
    QDialogButtonBox *buttonBox = nullptr;
};

PxdSectionDialog::PxdSectionDialog(PxdDocument *document, PxdDesignSection *designSection, QWidget *parent)
    : QDialog(parent)
    , m_form(new Form)
    , m_pDocument(document)
    , m_pDesignSection(designSection)
{
    buildForm();
    load();

    PxdFormGeometry::keep(this);

    // The height is selected as well as focused, so that typing replaces it at once.
    m_form->spHeight->setFocus(Qt::OtherFocusReason);
    m_form->spHeight->selectAll();
}

// Defined here, where Form is complete, because the unique_ptr has to delete it.
PxdSectionDialog::~PxdSectionDialog() = default;

void PxdSectionDialog::buildForm()
{
    Form &f = *m_form;
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("PxdSectionDialogUI"));
    // Blocks input to the other windows, so the section cannot be edited there while the form
    // shows its values.
    setWindowModality(Qt::ApplicationModal);
    resize(544, 371);
    setWindowTitle(text("Report section settings"));
    auto *layout = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    auto *section = new QGroupBox(text("Section"), this);
    section->setObjectName(QStringLiteral("groupBox"));
    auto *sectionForm = new QFormLayout(section);
    f.leType = new QLineEdit(section);
    f.leType->setObjectName(QStringLiteral("leType"));
    f.leType->setReadOnly(true);
    f.leID = new QLineEdit(section);
    f.leID->setObjectName(QStringLiteral("leID"));
    sectionForm->addRow(text("Section type:"), f.leType);
    sectionForm->addRow(text("Section ID:"), f.leID);
    top->addWidget(section, 1);

    auto *dimension = new QGroupBox(text("Dimension"), this);
    dimension->setObjectName(QStringLiteral("groupBox_2"));
    auto *dimensionForm = new QFormLayout(dimension);
    f.spHeight = new QDoubleSpinBox(dimension);
    f.spHeight->setObjectName(QStringLiteral("spHeight"));
    f.spHeight->setSuffix(QStringLiteral(" mm"));
    f.spHeight->setDecimals(2);
    // setValue() clamps to this range and rounds to the two decimals, so the box can hold a
    // slightly different number from the one it was given.
    f.spHeight->setRange(0, 999.99);
    f.spOrphan = new QDoubleSpinBox(dimension);
    f.spOrphan->setObjectName(QStringLiteral("spOrphan"));
    f.spOrphan->setSuffix(QStringLiteral(" mm"));
    f.spOrphan->setDecimals(2);
    f.spOrphan->setRange(0, 9999);
    dimensionForm->addRow(text("Height"), f.spHeight);
    dimensionForm->addRow(text("Break tolerance:"), f.spOrphan);
    top->addWidget(dimension, 1);
    layout->addLayout(top);

    auto *options = new QGroupBox(text("Options"), this);
    options->setObjectName(QStringLiteral("groupBox_3"));
    auto *grid = new QGridLayout(options);
    const auto box = [options](const char *name, const char *caption) {
        auto *check = new QCheckBox(text(caption), options);
        check->setObjectName(QLatin1String(name));
        return check;
    };
    f.cbAutoHeight = box("cbAutoHeight", "Automatic height");
    f.cbHideIfBlank = box("cbHideIfBlank", "Hide section if content is blank");
    f.cbNotAlone = box("cbNotAlone", "Break to next page if singular");
    f.cbStartsOnNewPage = box("cbStartsOnNewPage", "Starts on new page");
    f.cbAnchor = box("cbAnchor", "Anchor to page footer");
    grid->addWidget(f.cbAutoHeight, 0, 0);
    grid->addWidget(f.cbHideIfBlank, 0, 1);
    grid->addWidget(f.cbNotAlone, 1, 0);
    grid->addWidget(f.cbStartsOnNewPage, 1, 1);
    grid->addWidget(f.cbAnchor, 2, 0);
    layout->addWidget(options);

    f.printWhenPanel = new PxdPrintWhenPanel(this);
    f.printWhenPanel->setObjectName(QStringLiteral("printWhenPanel"));
    layout->addWidget(f.printWhenPanel);
    layout->addStretch(1);

    f.buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    f.buttonBox->setObjectName(QStringLiteral("buttonBox"));
    layout->addWidget(f.buttonBox);
    connect(f.buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(f.buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);

    setTabOrder(f.leType, f.leID);
    setTabOrder(f.leID, f.buttonBox);
}

void PxdSectionDialog::load()
{
    Form &f = *m_form;
    PagrexSection *section = m_pDesignSection->sectionScene();
    f.leType->setText(section->title());
    f.leID->setText(section->id());
    // A height of 25.396 becomes 25.40 in the box, and 25.40 is then the opening height too.
    f.spHeight->setValue(section->height());
    // What the box shows, so that an untouched box counts as unchanged.
    m_dOpeningHeight = f.spHeight->value();
    f.cbAutoHeight->setChecked(section->autoHeight());
    f.cbHideIfBlank->setChecked(section->hideIfBlank());
    f.cbNotAlone->setChecked(section->paging().notAlone);
    f.cbStartsOnNewPage->setChecked(section->paging().startsOnNewPage);
    f.cbAnchor->setChecked(section->paging().anchorToPageFooter);
    f.spOrphan->setValue(section->paging().orphanedTolerance);

    f.printWhenPanel->loadSection(section, m_pDocument);

    // Comes last, because for a page footer it clears boxes that the lines above may have checked.
    applyTypeRules(section->type());
}

// Starts with the three paging boxes disabled and enables those that fit the type: a group header
// gets one, a report footer two. Disabling alone leaves the check mark as loaded, so
// applyChanges() writes the same value back.
void PxdSectionDialog::applyTypeRules(int type)
{
    Form &f = *m_form;
    f.cbNotAlone->setEnabled(false);
    f.cbStartsOnNewPage->setEnabled(false);
    f.cbAnchor->setEnabled(false);
    switch (type) {
    case PagrexSection::PageFooter:
        // Cleared as well as disabled: applyChanges() reads the boxes, so a page footer is stored
        // with both options off.
        for (QCheckBox *box : {f.cbAutoHeight, f.cbHideIfBlank}) {
            box->setChecked(false);
            box->setEnabled(false);
        }
        break;
    case PagrexSection::GroupHeader:
        f.cbNotAlone->setEnabled(true);
        break;
    case PagrexSection::GroupFooter:
        f.cbAnchor->setEnabled(true);
        break;
    case PagrexSection::Detail:
        // Read-only, not disabled: the id can still be selected and copied, and it is written back
        // as loaded.
        f.leID->setReadOnly(true);
        break;
    case PagrexSection::ReportFooter:
        f.cbStartsOnNewPage->setEnabled(true);
        f.cbAnchor->setEnabled(true);
        break;
    default:
        break;
    }
}

// Uses the section behind the design section again, so the design section has to outlive the
// dialog's use.
void PxdSectionDialog::applyChanges()
{
    Form &f = *m_form;
    PagrexSection *section = m_pDesignSection->sectionScene();
    section->setId(f.leID->text());
    section->setHeight(f.spHeight->value());
    section->setAutoHeight(f.cbAutoHeight->isChecked());
    section->setHideIfBlank(f.cbHideIfBlank->isChecked());
    f.printWhenPanel->applyToSection(section);
    // Boxes that the type disables still carry their loaded state. A detail section loaded with
    // notAlone set keeps it, although the user could not touch the box.
    section->paging().startsOnNewPage = f.cbStartsOnNewPage->isChecked();
    section->paging().anchorToPageFooter = f.cbAnchor->isChecked();
    section->paging().notAlone = f.cbNotAlone->isChecked();
    section->paging().orphanedTolerance = f.spOrphan->value();
    // Only a tolerance above zero sets the break role; with 0 the section keeps the role it had.
    if (f.spOrphan->value() > 0)
        section->paging().breakRole = PagrexSection::BreakWithTolerance;
    // Comparing doubles directly works because both values come from the same box: untouched, it
    // gives the same 25.40 twice.
    if (f.spHeight->value() != m_dOpeningHeight) {
        m_pDesignSection->setSectionHeight(f.spHeight->value());
        // Follows the resize, so that the container is adjusted with the section's new height in
        // place.
        m_pDocument->adjustContainerSize();
    }
    m_pDocument->setDocumentModified();
}
