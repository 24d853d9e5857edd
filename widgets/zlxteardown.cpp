/*
 * Deletes a widget's children, rereading the list after each one since a deletion may take others
 * along.
 */
#include "widgets/zlxteardown.h"

#include <QDialog>

void ZlxTeardown::deleteChildren(QWidget *pWidget)
{
    while (!pWidget->children().isEmpty())
        delete pWidget->children().constFirst();
}

void ZlxTeardown::closeDialog(QDialog *pDialog)
{
    pDialog->hide();
    deleteChildren(pDialog);
}
