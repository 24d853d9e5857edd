#pragma once

class PagrexDataSource;
class PagrexSection;

// What the evaluator reads of, and asks from, the director of a running
// report: its counters, its current source and detail, its finished flag
// and its next-row step. The director implements it; an evaluator without
// one reads every counter as 0 and knows no row keywords.
class PagrexDirectorInterface
{
public:
    virtual ~PagrexDirectorInterface() = default;

    virtual int pageNumber() const = 0;
    virtual int globalPageNumber() const = 0;
    virtual int pageCount() const = 0;
    virtual int reportNumber() const = 0;
    virtual int reportCount() const = 0;
    virtual int forcedCopies() const = 0;
    virtual int currentCopy() const = 0;
    // Rows of the current detail counted from 0.
    virtual int rowCounter() const = 0;

    virtual PagrexDataSource *currentDataSource() const = 0;
    virtual PagrexSection *currentDetail() const = 0;
    virtual bool isFinished() const = 0;
    virtual void setFinished(bool finished) = 0;

    // Steps the current source to its next row; false when there is none.
    virtual bool nextRow() = 0;
    virtual void updateDetailItems() = 0;
    virtual void updateVariables() = 0;
};
