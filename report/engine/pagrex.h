#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QPointF>

class PagrexDef;
class PagrexOutput;

// The report object: owns the definition and holds the current output that
// a run renders onto. An output is deleted here only while its auto-delete
// flag is on; an output its owner destroys reads as no output.
class Pagrex : public QObject
{
    Q_OBJECT

public:
    explicit Pagrex(QObject *parent = nullptr);
    ~Pagrex() override;

    PagrexDef *reportDef() const { return m_definition; }

    // With deleteOld, the current output goes first when its auto-delete flag is on.
    void setOutput(PagrexOutput *output, bool deleteOld = false);
    PagrexOutput *output() const;

    // Shading of alternate detail rows that ask for the default colour.
    QColor defaultAltBackRowColor() const { return m_defaultAltBackRowColor; }

public slots:
    void setLastPagePositionMM(const QPointF &position);
    QPointF lastPagePositionMM() const;

private:
    void deleteOutputIfOwned();

    PagrexDef *m_definition;
    QPointer<PagrexOutput> m_output;
    QColor m_defaultAltBackRowColor = QColor(220, 220, 220);
    QPointF m_lastPagePositionMM;
};
