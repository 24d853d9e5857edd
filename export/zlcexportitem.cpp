/*
 * Constructs an export column's settings and copies them for another owner.
 */
#include "export/zlcexportitem.h"

ZlcExportItem::ZlcExportItem(QObject *parent)
    : QObject(parent)
{
}

ZlcExportItem *ZlcExportItem::clone(QObject *parent) const
{
    // A QObject cannot be copied, so each field is carried over by hand, and a new field needs its
    // own line here. With a null parent the caller owns the copy.
    auto *pCopy = new ZlcExportItem(parent);
    pCopy->m_sName = m_sName;
    pCopy->m_sDesc = m_sDesc;
    pCopy->m_sType = m_sType;
    pCopy->m_sWidth = m_sWidth;
    pCopy->m_sAlignment = m_sAlignment;
    pCopy->m_sHasDecimals = m_sHasDecimals;
    pCopy->m_sTransform = m_sTransform;
    pCopy->m_sLinkedList = m_sLinkedList;
    pCopy->m_sLinkedListSeparator = m_sLinkedListSeparator;
    pCopy->m_bIsTest = m_bIsTest;
    pCopy->m_bIsErasure = m_bIsErasure;
    return pCopy;
}
