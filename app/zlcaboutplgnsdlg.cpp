/*
 * Shows the plug-ins it is given in a read-only table, one row for each. The constructor copies
 * the list of pointers, builds the form and fills the table once, so later changes to the caller's
 * list do not appear. The plug-ins are asked for their texts only during construction, and the
 * dialog does not delete them.
 */
#include "app/zlcaboutplgnsdlg.h"

#include "plugin/zqmplugininterface.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QIcon>
#include <QPalette>
#include <QPushButton>
#include <QSpacerItem>
#include <QTableWidget>

ZlcAboutPlgnsDlg::ZlcAboutPlgnsDlg(const QList<ZqmPluginInterface *> &lPlugins, QWidget *parent)
    : QDialog(parent), m_lPlugins(lPlugins)
{
    // Has to run before fillTable, which writes into the table created here.
    buildForm();
    if (!m_lPlugins.isEmpty())
        fillTable();
}

QString ZlcAboutPlgnsDlg::kindText(int nKind)
{
    // A kind outside 1 to 4 still gets its row, with "Unknown" as the type.
    switch (nKind) {
    case 1:
        return QStringLiteral("Export");
    case 2:
        return QStringLiteral("Import");
    case 3:
        return QStringLiteral("Upload");
    case 4:
        return QStringLiteral("Tool");
    default:
        return QStringLiteral("Unknown");
    }
}

void ZlcAboutPlgnsDlg::buildForm()
{
    setObjectName(QStringLiteral("ZlcAboutPlgnsDlg"));
    setWindowTitle(QStringLiteral("About Plugins"));
    setWindowIcon(QIcon(QStringLiteral(":/Images/aboutplgns.png")));
    resize(502, 311);

    auto *layout = new QGridLayout(this);
    layout->setObjectName(QStringLiteral("gridLayout"));
    layout->setSpacing(6);
    layout->setContentsMargins(6, 6, 6, 6);

    m_pTblPlugins = new QTableWidget(0, 4, this);
    m_pTblPlugins->setObjectName(QStringLiteral("tbl_Plugins"));
    m_pTblPlugins->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Type"),
                                              QStringLiteral("Version"), QStringLiteral("Description")});
    m_pTblPlugins->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pTblPlugins->setSelectionMode(QAbstractItemView::NoSelection);
    m_pTblPlugins->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pTblPlugins->setCornerButtonEnabled(false);
    m_pTblPlugins->horizontalHeader()->setHighlightSections(false);
    // The description, as the last column, takes the width the other three leave.
    m_pTblPlugins->horizontalHeader()->setStretchLastSection(true);
    m_pTblPlugins->verticalHeader()->setVisible(false);
    m_pTblPlugins->verticalHeader()->setDefaultSectionSize(21);
    layout->addWidget(m_pTblPlugins, 0, 0, 1, 2);

    // The expanding spacer in column 0 pushes the button to the right edge, below the table that
    // spans both columns.
    layout->addItem(new QSpacerItem(195, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 0);
    m_pBtnOk = new QPushButton(QStringLiteral("Close"), this);
    m_pBtnOk->setObjectName(QStringLiteral("btn_OK"));
    m_pBtnOk->setMinimumWidth(90);
    layout->addWidget(m_pBtnOk, 1, 1);
    connect(m_pBtnOk, &QPushButton::clicked, this, &ZlcAboutPlgnsDlg::OnAccept);

    // palette() returns a const reference, so a copy is changed and set back.
    QPalette pal = palette();
    pal.setBrush(QPalette::Window, QBrush(Qt::white, Qt::SolidPattern));
    setPalette(pal);
    setAutoFillBackground(true);
}

void ZlcAboutPlgnsDlg::fillTable()
{
    // The rows must exist first, because setItem places nothing in a row the table lacks. Items
    // that are placed belong to the table, which deletes them.
    m_pTblPlugins->setRowCount(m_lPlugins.size());
    for (int row = 0; row < m_lPlugins.size(); ++row) {
        ZqmPluginInterface *plugin = m_lPlugins.at(row);
        m_pTblPlugins->setItem(row, 0, new QTableWidgetItem(plugin->name()));
        m_pTblPlugins->setItem(row, 1, new QTableWidgetItem(kindText(plugin->type())));
        m_pTblPlugins->setItem(row, 2, new QTableWidgetItem(plugin->version()));
        auto *description = new QTableWidgetItem(plugin->description());
        // Clears only the editable bit and keeps the item's other flags.
        description->setFlags(description->flags() & ~Qt::ItemIsEditable);
        m_pTblPlugins->setItem(row, 3, description);
    }
}

void ZlcAboutPlgnsDlg::OnAccept()
{
    accept();
}
