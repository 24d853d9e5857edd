/*
 * Builds the ready-styled widgets that two pages place in their own grids. Each builder makes one
 * widget, gives it its object name and style, and returns it with the parent as owner. Apart from
 * the frame, which is laid out at once, placing the widgets and connecting their signals is left
 * to the caller.
 */
#include "app/zlcloginform.h"
#include "core/loginprofiles.h"


#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
const char kFieldLabelStyle[] = "color: #0063B1;\nfont-weight: bold;\nfont-size: 12px;";
const char kMinHeightStyle[] = "min-height:25px;";
} // namespace

namespace ZlcLoginForm {

QFrame *backgroundFrame(QWidget *page, const QString &sName, const QString &sImage)
{
    auto *frame = new QFrame(page);
    frame->setObjectName(sName);
    // The #name selector keeps the background to this one frame. QLabel derives from QFrame, so a
    // plain QFrame rule would paint the image behind the labels inside it as well.
    frame->setStyleSheet(QStringLiteral("QFrame#%1 { \n\tbackground-color: white;\n\tborder-image: url(%2) 0 0 0 0 "
                                        "stretch stretch;\n\t}")
                             .arg(sName, sImage));
    // Passing page to the constructor installs the layout on it, and a widget holds only one, so
    // call this once per page and give the page no other layout.
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    return frame;
}

QLabel *fieldLabel(const QString &sName, const QString &sText, QWidget *parent)
{
    auto *label = new QLabel(sText, parent);
    label->setObjectName(sName);
    label->setStyleSheet(QLatin1String(kFieldLabelStyle));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QLineEdit *fieldEdit(const QString &sName, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(sName);
    edit->setStyleSheet(QLatin1String(kMinHeightStyle));
    return edit;
}

QComboBox *profileCombo(QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QStringLiteral("cmb_ProfileName"));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setStyleSheet(QLatin1String(kMinHeightStyle));
    return combo;
}

void fillProfiles(QComboBox *pCombo)
{
    pCombo->addItems(LoginProfiles::names());
    // The empty entry goes in last, at index 0, so names A and B end up at 1 and 2. Nothing is
    // cleared here: a refill must call clear() first or the names pile up.
    pCombo->insertItem(0, QString());
}

QLabel *statusLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QStringLiteral("lbl_Status"));
    label->setFont(QFont(QStringLiteral("Sans Serif")));
    label->setStyleSheet(QStringLiteral("color: #DF0101;"));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QLabel *linkLabel(const QString &sName, const QString &sHref, const QString &sText, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(sName);
    label->setText(QStringLiteral("<a href=\"%1\" style=\"font-size:10px; font-family:Arial; color:#0063B1; "
                                  "text-decoration:underline;\">%2</a>")
                       .arg(sHref, sText));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace ZlcLoginForm
