#pragma once

#include <QObject>

// The data controller of a table view: sorting events and change notices.
class GridModelController : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    // Before any sort key is read; a receiver may set cancel to veto the sort.
    void aboutToBeSorted(bool &cancel);
    // The new order is in place; the repaint follows.
    void sortCompleted();
    // Rows or data changed (reset, inserts, removals, edits, fetches), once
    // per action. Column-layout changes do not count.
    void changed();
};
