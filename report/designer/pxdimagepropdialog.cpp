/*
 * Edits an image item's picture source, format, scaling and alignment, with a small preview. The
 * constructor builds the widgets and load fills them from the item's data; m_pixmap and m_sSvg
 * then hold the working picture until accept writes it back. The preview button and the file
 * chooser both lead to imageChanged, where fetchImage reads the named file and updatePreview shows
 * it. The format chosen in the combo decides the path: a raster file goes straight into m_pixmap,
 * while SVG text goes into m_sSvg and is painted into m_pixmap by updatePreview.
 */
#include "report/designer/pxdimagepropdialog.h"

#include "report/designer/pxddocument.h"
#include "report/designer/pxdformgeometry.h"
#include "report/designer/pxditemsourcepanel.h"
#include "report/engine/pagrexutils.h"
#include "report/items/pagreximagedata.h"
#include "report/items/pagreximageitem.h"

#include "bounded/boundedimage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSvgRenderer>
#include <QVBoxLayout>

namespace {

// Side of the square preview in pixels. It is the label's minimum size, the box that pictures are
// scaled into and the size of the SVG canvas.
const int kPreviewSide = 160;

QString text(const char *source)
{
    // The context differs from the one tr() uses in this class, so a string moved between text()
    // and tr() needs its translation moved too.
    return QCoreApplication::translate("PxdImagePropDialogUI", source);
}

PagrexImageData *imageDataOf(PagrexItem *item)
{
    // The cast is unchecked: the item must be one whose data really is a PagrexImageData.
    return static_cast<PagrexImageData *>(item->itemData());
}

bool isSvgFormat(int format)
{
    // Callers pass the combo index as well as the stored format, so the order of the entries in
    // comboFormat has to match the enum values.
    return format == PagrexImageData::SvgDocument;
}

bool isRasterFormat(int format)
{
    return format == PagrexImageData::ImageBytes || format == PagrexImageData::Base64Text;
}

} // namespace

// The widgets belong to their Qt parents, which delete them; these pointers only give access.
struct PxdImagePropDialog::Form
{
    PxdItemSourcePanel *isPanel = nullptr;
    QComboBox *comboFormat = nullptr;
    QComboBox *comboHAlign = nullptr;
    QComboBox *comboVAlign = nullptr;
    QLineEdit *wHtmlWidth = nullptr;
    QLineEdit *wHtmlHeight = nullptr;
    QCheckBox *cbPinToRight = nullptr;
    QGroupBox *gbAspect = nullptr;
    QRadioButton *rbKeepAspect = nullptr;
    QRadioButton *rbExpandAspect = nullptr;
    QRadioButton *rbIgnoreAspect = nullptr;
    QGroupBox *gbTrans = nullptr;
    QRadioButton *rbFastTran = nullptr;
    QRadioButton *rbSmoothTran = nullptr;
    QLabel *lblPreview = nullptr;
};

PxdImagePropDialog::PxdImagePropDialog(PagrexItem *item, PxdDocument *document)
    : PxdItemPropDialog(item, document)
    , m_form(new Form)
{
    // load writes into the widgets, so they must exist first.
    buildForm();
    load();
    PxdFormGeometry::keep(this);
}

PxdImagePropDialog::~PxdImagePropDialog() = default;

void PxdImagePropDialog::buildForm()
{
    Form &f = *m_form;
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("PxdImagePropDialogUI"));
    resize(628, 516);
    setWindowTitle(text("Image properties"));
    auto *layout = new QVBoxLayout(this);

    f.isPanel = new PxdItemSourcePanel(this);
    f.isPanel->setObjectName(QStringLiteral("isPanel"));
    f.isPanel->setTitle(text("Source"));
    layout->addWidget(f.isPanel);

    auto *middle = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(buildFormatGroup(this));
    left->addWidget(buildScalingGroup(this));
    middle->addLayout(left, 1);

    auto *preview = new QGroupBox(text("Preview"), this);
    preview->setObjectName(QStringLiteral("groupBox"));
    auto *previewLayout = new QVBoxLayout(preview);
    f.lblPreview = new QLabel(text("IMAGE"), preview);
    f.lblPreview->setObjectName(QStringLiteral("lblPreview"));
    f.lblPreview->setAlignment(Qt::AlignCenter);
    f.lblPreview->setMinimumSize(kPreviewSide, kPreviewSide);
    previewLayout->addWidget(f.lblPreview);
    middle->addWidget(preview);
    layout->addLayout(middle, 1);
    addFoot(layout);
    connect(f.isPanel->previewButton(), &QPushButton::clicked, this, &PxdImagePropDialog::imageChanged);
    connect(f.isPanel->selectFileButton(), &QPushButton::clicked, this, &PxdImagePropDialog::selectFile);

    QWidget *order[] = {f.isPanel,        f.comboFormat,    f.comboHAlign,    f.comboVAlign,
                        f.rbKeepAspect,   f.rbExpandAspect, f.rbIgnoreAspect, f.rbFastTran,
                        f.rbSmoothTran,   buttonBox()};
    // Each step links a widget to the one before it, so the array order is the focus order and the
    // loop starts at 1.
    for (size_t i = 1; i < sizeof(order) / sizeof(order[0]); ++i)
        setTabOrder(order[i - 1], order[i]);
}

QGroupBox *PxdImagePropDialog::buildFormatGroup(QWidget *parent)
{
    Form &f = *m_form;
    auto *box = new QGroupBox(text("Format"), parent);
    box->setObjectName(QStringLiteral("gbAlignment"));
    auto *form = new QFormLayout(box);
    const auto combo = [box](const char *name, const QStringList &entries) {
        auto *c = new QComboBox(box);
        c->setObjectName(QLatin1String(name));
        c->addItems(entries);
        return c;
    };
    // The index is stored as data->format without any mapping, so reordering or inserting entries
    // would change the meaning of stored formats. The two alignment combos below go through the
    // PagrexUtils index functions instead.
    f.comboFormat = combo("comboFormat", {text("Native/Binary"), text("Base64 encoded"), text("SVG format")});
    f.comboHAlign = combo("comboHAlign", {text("Left"), text("Center"), text("Right")});
    f.comboVAlign = combo("comboVAlign", {text("Top"), text("Center"), text("Bottom")});
    f.wHtmlWidth = new QLineEdit(box);
    f.wHtmlWidth->setObjectName(QStringLiteral("wHtmlWidth"));
    f.wHtmlHeight = new QLineEdit(box);
    f.wHtmlHeight->setObjectName(QStringLiteral("wHtmlHeight"));
    f.cbPinToRight = new QCheckBox(text("Pin to right"), box);
    f.cbPinToRight->setObjectName(QStringLiteral("cbPinToRight"));
    form->addRow(text("Image format:"), f.comboFormat);
    form->addRow(text("Horizontal alignment:"), f.comboHAlign);
    form->addRow(text("Vertical alignment:"), f.comboVAlign);
    form->addRow(text("HTML width:"), f.wHtmlWidth);
    form->addRow(text("HTML height:"), f.wHtmlHeight);
    form->addRow(f.cbPinToRight);
    return box;
}

QGroupBox *PxdImagePropDialog::buildScalingGroup(QWidget *parent)
{
    Form &f = *m_form;
    auto *scaling = new QGroupBox(text("Scale"), parent);
    scaling->setObjectName(QStringLiteral("gbScaling"));
    auto *row = new QHBoxLayout(scaling);
    const auto radio = [](QGroupBox *box, const char *name, const char *caption) {
        auto *r = new QRadioButton(text(caption), box);
        r->setObjectName(QLatin1String(name));
        // The box must already have its layout, which is why each QVBoxLayout is created before
        // the first radio call for that box.
        box->layout()->addWidget(r);
        return r;
    };
    f.gbAspect = new QGroupBox(text("Aspect ratio"), scaling);
    f.gbAspect->setObjectName(QStringLiteral("gbAspect"));
    new QVBoxLayout(f.gbAspect);
    f.rbKeepAspect = radio(f.gbAspect, "rbKeepAspect", "Keep aspect ratio");
    f.rbExpandAspect = radio(f.gbAspect, "rbExpandAspect", "Keep aspect ratio by expanding");
    f.rbIgnoreAspect = radio(f.gbAspect, "rbIgnoreAspect", "Ignore aspect ratio");
    // Radio buttons exclude each other among siblings of one parent. Separate boxes therefore keep
    // the aspect choice and the transformation choice independent.
    f.gbTrans = new QGroupBox(text("Transformation"), scaling);
    f.gbTrans->setObjectName(QStringLiteral("gbTrans"));
    new QVBoxLayout(f.gbTrans);
    f.rbFastTran = radio(f.gbTrans, "rbFastTran", "Off (fast)");
    f.rbSmoothTran = radio(f.gbTrans, "rbSmoothTran", "Smooth transformation (slow)");
    row->addWidget(f.gbAspect);
    row->addWidget(f.gbTrans);
    return scaling;
}

void PxdImagePropDialog::load()
{
    Form &f = *m_form;
    PagrexImageData *data = imageDataOf(item());
    f.isPanel->setItem(item());
    f.isPanel->setDocument(document());
    f.isPanel->setSourceType(data->resource);
    f.isPanel->setTypeEnabled(PagrexInternalResource, false);
    f.isPanel->setResource(item()->text());

    // Working copies: reading another file changes these and leaves the item's data alone until
    // accept.
    m_pixmap = data->pixmap;
    f.comboFormat->setCurrentIndex(data->format);
    m_sSvg = QString::fromUtf8(data->svgData);

    // The position in the array is the Qt::AspectRatioMode value: 0 ignore, 1 keep, 2 keep by
    // expanding. storeScaling relies on the same order.
    QRadioButton *aspect[] = {f.rbIgnoreAspect, f.rbKeepAspect, f.rbExpandAspect};
    // A stored mode outside 0 to 2 checks no button; if the user picks none either, storeScaling
    // leaves that mode as it was.
    if (data->aspectRatioMode >= 0 && data->aspectRatioMode <= 2)
        aspect[data->aspectRatioMode]->setChecked(true);
    if (data->transformMode == Qt::FastTransformation)
        f.rbFastTran->setChecked(true);
    else if (data->transformMode == Qt::SmoothTransformation)
        f.rbSmoothTran->setChecked(true);

    loadPrintWhen();

    const Qt::Alignment alignment(data->alignment);
    f.comboHAlign->setCurrentIndex(PagrexUtils::horizontalAlignmentToIndex(alignment));
    f.comboVAlign->setCurrentIndex(PagrexUtils::verticalAlignmentToIndex(alignment));
    f.wHtmlWidth->setText(QString::fromLatin1(data->htmlWidth));
    f.wHtmlHeight->setText(QString::fromLatin1(data->htmlHeight));
    f.cbPinToRight->setChecked(item()->pinToRight());

    // A null picture would clear the "IMAGE" text the label starts with.
    if (!data->pixmap.isNull())
        f.lblPreview->setPixmap(data->pixmap);
    // Must follow the filling of comboFormat, m_pixmap and m_sSvg, since the preview is made from
    // these three.
    updatePreview();
    updateEnabled(true);
}

void PxdImagePropDialog::updateEnabled(bool enabled)
{
    m_form->gbAspect->setEnabled(enabled);
    m_form->gbTrans->setEnabled(enabled);
}

void PxdImagePropDialog::updatePreview()
{
    Form &f = *m_form;
    const int format = f.comboFormat->currentIndex();
    if (isRasterFormat(format)) {
        // Only the label gets the scaled copy, so a 320x200 picture is shown as 160x100 while
        // m_pixmap keeps its full size for accept. A null picture leaves the label's present
        // content in place.
        if (!m_pixmap.isNull())
            f.lblPreview->setPixmap(m_pixmap.scaled(kPreviewSide, kPreviewSide, Qt::KeepAspectRatio,
                                                    Qt::SmoothTransformation));
        return;
    }
    if (!isSvgFormat(format))
        return;
    // For SVG the working picture itself becomes a 160x160 canvas, and this rendering is what
    // accept may store as the item's pixmap.
    m_pixmap = QPixmap(kPreviewSide, kPreviewSide);
    m_pixmap.fill(Qt::white);
    const QByteArray svg = m_sSvg.toUtf8();
    QSvgRenderer renderer;
    // The bound is 160 * 160 = 25600, multiplied as qint64. The check comes before load, so
    // refused text is not parsed here; if either call fails, the preview stays a white square.
    if (boundedSvgPaintable(svg, qint64(kPreviewSide) * kPreviewSide) && renderer.load(svg)) {
        QSizeF size = renderer.defaultSize();
        // Fits the drawing into the square without distortion: a default size of 400x200 becomes
        // 160x80, painted from the top left corner.
        size.scale(kPreviewSide, kPreviewSide, Qt::KeepAspectRatio);
        // The painter lives only in this block, so painting has ended before the label is given
        // the pixmap.
        QPainter painter(&m_pixmap);
        renderer.render(&painter, QRectF(QPointF(0, 0), size));
    }
    f.lblPreview->setPixmap(m_pixmap);
}

void PxdImagePropDialog::fetchImage()
{
    const int format = m_form->comboFormat->currentIndex();
    const QString name = m_form->isPanel->resource();
    if (isRasterFormat(format)) {
        m_pixmap = boundedPixmapFile(PagrexUtils::expandedFilePath(name));
    } else if (isSvgFormat(format)) {
        // Only the text is replaced here; m_pixmap still holds the former picture until
        // updatePreview paints the new one.
        PagrexUtils::readTextFile(name, m_sSvg);
    }
}

void PxdImagePropDialog::imageChanged()
{
    // The order matters: updatePreview reads no file and shows only what fetchImage has left in
    // the members.
    fetchImage();
    updatePreview();
}

void PxdImagePropDialog::selectFile()
{
    const int format = m_form->comboFormat->currentIndex();
    // The chooser opens at the present resource; a relative name is resolved against the current
    // directory.
    const QString start = QFileInfo(m_form->isPanel->resource()).absoluteFilePath();
    QString chosen;
    if (isRasterFormat(format)) {
        chosen = QFileDialog::getOpenFileName(
            this, tr("Select image file"), start,
            text("Images (*.png *.jpg *.jpeg *.gif *.xpm *.bmp *.pbm *.ppm *.tiff *.svg)"));
    } else if (isSvgFormat(format)) {
        chosen = QFileDialog::getOpenFileName(this, tr("Select SVG file"), start, text("SVG files (*.svg *.SVG)"));
    } else {
        return;
    }
    // Cancel returns an empty string, and the resource and picture then stay as they are.
    if (chosen.isEmpty())
        return;
    // Must come before imageChanged, because fetchImage takes the file name from the panel.
    m_form->isPanel->setResource(chosen);
    imageChanged();
}

void PxdImagePropDialog::accept()
{
    Form &f = *m_form;
    PagrexImageData *data = imageDataOf(item());
    const int kind = f.isPanel->sourceType();
    data->resource = kind;
    // These two take their picture from a data source when the report runs.
    const bool fromData = kind == PagrexDataSourceResource || kind == PagrexFileFromDataSourceResource;
    // A null pixmap is stored for these two, so a picture loaded for the preview does not end up
    // in the item. For other kinds the picture last loaded or fetched is stored.
    data->pixmap = fromData ? QPixmap() : m_pixmap;
    item()->setText(f.isPanel->resource());
    data->format = f.comboFormat->currentIndex();
    storeScaling();
    // Each function supplies the flags for one direction, and the OR joins them into the single
    // value that load splits again.
    data->alignment = PagrexUtils::verticalAlignmentFromIndex(f.comboVAlign->currentIndex())
        | PagrexUtils::horizontalAlignmentFromIndex(f.comboHAlign->currentIndex());
    data->htmlWidth = f.wHtmlWidth->text().toLatin1();
    data->htmlHeight = f.wHtmlHeight->text().toLatin1();
    item()->setPinToRight(f.cbPinToRight->isChecked());
    // Tests the format just stored above. With a raster format the item's earlier SVG text is left
    // untouched.
    if (isSvgFormat(data->format))
        data->svgData = m_sSvg.toUtf8();
    // Comes last, when all the fields of this dialog are already in the item.
    acceptItem();
}

void PxdImagePropDialog::storeScaling()
{
    Form &f = *m_form;
    auto *imageItem = static_cast<PagrexImageItem *>(item());
    const QRadioButton *aspect[] = {f.rbIgnoreAspect, f.rbKeepAspect, f.rbExpandAspect};
    for (int mode = 0; mode < 3; ++mode) {
        if (aspect[mode]->isChecked()) {
            // The array index is the mode itself, in the same order as in load. The aspect ratio
            // goes through the item's setter, while the transformation below is written directly
            // into the data.
            imageItem->setAspectRatioMode(mode);
            break;
        }
    }
    // With neither button checked, the stored transformation mode is kept.
    if (f.rbFastTran->isChecked())
        imageDataOf(item())->transformMode = Qt::FastTransformation;
    else if (f.rbSmoothTran->isChecked())
        imageDataOf(item())->transformMode = Qt::SmoothTransformation;
}
