/*
 * Offers a column's display texts as a check list and turns the checked ones into its filter. The
 * constructor ticks what the current filter lets through; OK runs apply(), which hands the result
 * to the view, while Cancel only closes. Each item keeps its real text in Qt::UserRole, because
 * the visible one may be the label for blanks.
 */
#include "widgets/grid/gridfilterpopup_p.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "widgets/grid/gridrowmodel_p.h"
#include "widgets/grid/gridtableview.h"

GridFilterPopup::GridFilterPopup(GridTableColumn *pColumn, const QStringList &texts, QWidget *pParent)
    : QFrame(pParent, Qt::Popup), m_pColumn(pColumn), m_pList(new QListWidget(this)),
      m_pOk(new QPushButton(tr("OK"), this))
{
    setObjectName(QStringLiteral("gridFilterPopup"));
    // Closing also deletes the popup, so no pointer to it may be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    auto *pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(4, 4, 4, 4);
    pLayout->addWidget(m_pList);
    auto *pButtons = new QHBoxLayout;
    auto *pCancel = new QPushButton(tr("Cancel"), this);
    pButtons->addStretch(1);
    pButtons->addWidget(m_pOk);
    pButtons->addWidget(pCancel);
    pLayout->addLayout(pButtons);

    const QSet<QString> active = pColumn->view()->m_pRows->filters().texts(pColumn->modelColumn());
    for (const QString &sText : texts) {
        auto *pItem = new QListWidgetItem(sText.isEmpty() ? tr("(Blanks)") : sText, m_pList);
        pItem->setData(Qt::UserRole, sText);
        pItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        // An empty set means the column has no filter, so every item starts checked.
        pItem->setCheckState(active.isEmpty() || active.contains(sText) ? Qt::Checked : Qt::Unchecked);
    }
    connect(m_pList, &QListWidget::itemChanged, this, &GridFilterPopup::updateOk);
    connect(m_pOk, &QPushButton::clicked, this, [this] {
        apply();
        close();
    });
    connect(pCancel, &QPushButton::clicked, this, &QWidget::close);
    updateOk();
}

void GridFilterPopup::updateOk()
{
    bool bAny = false;
    for (int i = 0; i < m_pList->count() && !bAny; ++i)
        bAny = m_pList->item(i)->checkState() == Qt::Checked;
    // Nothing checked would show no row at all: not a filter anyone means.
    m_pOk->setEnabled(bAny);
}

void GridFilterPopup::apply()
{
    // The list holds display texts already: they are the filter as they stand.
    QSet<QString> texts;
    for (int i = 0; i < m_pList->count(); ++i)
        if (m_pList->item(i)->checkState() == Qt::Checked)
            texts.insert(m_pList->item(i)->data(Qt::UserRole).toString());
    // An empty set would remove the filter instead of hiding all rows, so it is stopped here too,
    // for calls that do not come from the OK button.
    if (texts.isEmpty())
        return;
    // With 3 of 5 texts checked the three are passed on; with all 5 an empty set is. The size test
    // relies on the list having no duplicates.
    m_pColumn->view()->setColumnFilter(m_pColumn, texts.size() == m_pList->count() ? QSet<QString>() : texts);
}
