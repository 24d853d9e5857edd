#pragma once

#include <QString>

class PagrexSection;

// A group of a detail: its attributes, its header and footer sections and
// the detection of a changed group value. Owned by the detail section.
class PagrexGroup
{
public:
    // Stands for "not evaluated yet": the first row always differs from it.
    static const QString kNotEvaluated;
    // Stored in place of the group expression "0": a value that never changes.
    static const QString kConstantExpression;

    explicit PagrexGroup(PagrexSection *detail);

    PagrexSection *header() const { return m_header; }
    void setHeader(PagrexSection *header) { m_header = header; }
    PagrexSection *footer() const { return m_footer; }
    void setFooter(PagrexSection *footer) { m_footer = footer; }
    PagrexSection *detail() const { return m_detail; }

    bool changed() const { return m_changed; }
    void setChanged(bool changed) { m_changed = changed; }
    bool startsOnNewPage() const { return m_startsOnNewPage; }
    void setStartsOnNewPage(bool on) { m_startsOnNewPage = on; }
    bool reprintHeader() const { return m_reprintHeader; }
    void setReprintHeader(bool on) { m_reprintHeader = on; }
    bool opened() const { return m_opened; }
    void setOpened(bool opened) { m_opened = opened; }
    qint16 level() const { return m_level; }
    void setLevel(qint16 level) { m_level = level; }
    int rowCount() const { return m_rowCount; }

    QString id() const { return m_id; }
    void setId(const QString &id) { m_id = id; }
    QString groupExp() const { return m_groupExp; }
    void setGroupExp(const QString &expression);
    // What a "$YEAR{", "$MONTH{", "$WEEK{" or "$DAY{" opener asks of a date.
    enum DatePart { NoDatePart = -1, YearPart, MonthPart, WeekPart, DayPart };
    // The expression as setGroupExp() took it apart, so that a row does not
    // parse it again: a script, or else the data reference the group reads
    // and the date part its opener asks for.
    bool isScriptExpression() const { return m_scriptExpression; }
    const QString &valueReference() const { return m_valueReference; }
    DatePart datePart() const { return m_datePart; }
    QString currentValue() const { return m_currentValue; }
    QString resetVariables() const { return m_resetVariables; }
    void setResetVariables(const QString &ids) { m_resetVariables = ids; }
    QString pageBreakExp() const { return m_pageBreakExp; }
    void setPageBreakExp(const QString &expression) { m_pageBreakExp = expression; }

    int firstRow() const { return m_firstRow; }
    int lastRow() const { return m_lastRow; }
    QString firstValue() const { return m_firstValue; }
    QString lastValue() const { return m_lastValue; }
    int previousFirstRow() const { return m_previousFirstRow; }
    int previousLastRow() const { return m_previousLastRow; }
    QString previousFirstValue() const { return m_previousFirstValue; }
    QString previousLastValue() const { return m_previousLastValue; }

    // Back to "not evaluated"; rows, the previous instance and opened stay.
    void reset();
    // The group value of the row just evaluated.
    void setValue(const QString &value);

private:
    int currentDetailRow() const;

    PagrexSection *m_header = nullptr;
    PagrexSection *m_footer = nullptr;
    PagrexSection *m_detail;
    bool m_changed = true;
    bool m_startsOnNewPage = false;
    bool m_reprintHeader = false;
    bool m_opened = false;
    qint16 m_level = 0;
    int m_rowCount = 0;
    QString m_id;
    QString m_groupExp;
    bool m_scriptExpression = false;
    DatePart m_datePart = NoDatePart;
    QString m_valueReference;
    QString m_currentValue;
    QString m_resetVariables;
    QString m_pageBreakExp;
    int m_firstRow = -1;
    int m_lastRow = -1;
    QString m_firstValue;
    QString m_lastValue;
    int m_previousFirstRow = -1;
    int m_previousLastRow = -1;
    QString m_previousFirstValue;
    QString m_previousLastValue;
};
