#pragma once

#include "report/engine/pagrexdatareference.h"

#include <QCoreApplication>
#include <QHash>
#include <QString>
#include <QVariant>

#include <initializer_list>
#include <memory>

class QScriptEngine;
class PagrexDataSource;
class PagrexDef;
class PagrexDirectorInterface;
class PagrexGroup;
class PagrexItem;
class PagrexSection;
class PagrexVariable;

// Turns a report's textual references into values for the current row:
// data-source columns $D{}, parameters $P{}, variables $V{}, field items
// $F{}, named scripts $S{}, inline "<% %>" script blocks, $SCAN{} blocks,
// condition keywords and system variables. One evaluator serves one run;
// script globals persist from one script to the next within it.
class PagrexEvaluator
{
    Q_DECLARE_TR_FUNCTIONS(PagrexEvaluator)

public:
    // Token kinds; the numbers are the item resource kinds.
    enum TokenKind { DataSourceToken = 1, ParameterToken = 4, VariableToken = 8, FieldToken = 12 };
    enum SystemVariableKind { SystemVariableToken = 9 };

    PagrexEvaluator();
    virtual ~PagrexEvaluator();

    // Whether the text holds a script block ("<%").
    static bool hasScript(const QString &text);

    // Replaces every token of one kind; the result is that of the last token.
    virtual bool replaceTokens(QString &text, int kind);
    // Script blocks, scan blocks, then the tokens $D, $P, $V, $F.
    virtual bool evaluate(QString &text);
    virtual bool evaluateScriptBlocks(QString &text);
    virtual bool expandScanBlocks(QString &text);
    // False for an undefined result (out unchanged) or an error (out = its text).
    virtual bool evaluateScript(const QString &code, QVariant &out);
    virtual bool evaluateScript(const QString &code, double &out);
    virtual bool evaluateScript(const QString &code, bool &out);
    virtual bool evaluateScript(const QString &code, QString &out);
    virtual bool evaluateVariable(PagrexVariable *variable);
    virtual bool evaluateGroup(PagrexGroup *group);
    // Stores and returns whether the item prints; a printed item runs its assignments.
    virtual bool evaluatePrintWhen(PagrexItem *item);
    virtual bool evaluateCondition(const QString &text);
    virtual bool dataSourceValue(const QString &reference, QVariant &out);
    // Value of a field item by its resource kind, then formatted by the item.
    virtual bool evaluateFieldItem(PagrexItem *item);
    virtual bool fieldValue(const QString &reference, QVariant &out, PagrexItem *item);
    // Value of a barcode item by its resource kind; a changed value is encoded anew.
    virtual bool evaluateBarcodeItem(PagrexItem *item);
    // Value of a graph item by its resource kind; a data-source value's text
    // also becomes the content its renderer draws.
    virtual bool evaluateGraphItem(PagrexItem *item);
    // Content of a rich-text item by its resource kind, into out when given,
    // else into the item's document; a file or parameter that cannot be
    // found gives a message, which always goes into the document.
    virtual bool evaluateTextItem(PagrexItem *item, QString *out = nullptr);
    // Looks an image item's source up; a new or changed value reloads the picture.
    virtual bool evaluateImageItem(PagrexItem *item);

    bool parameterValue(const QString &name, QVariant &out) const;
    bool variableValue(const QString &name, QVariant &out) const;
    bool systemVariableValue(const QString &name, QVariant &out) const;
    QString fieldItemText(const QString &id);
    void applyFormatRoles(PagrexItem *item);

    PagrexDef *reportDef() const { return m_reportDef; }
    // A new definition brings sources of its own: what was resolved is forgotten.
    void setReportDef(PagrexDef *definition);
    // Forgets the resolved references; a run starts with this.
    void forgetReferences() { m_references.clear(); }
    PagrexDirectorInterface *director() const { return m_director; }
    void setDirector(PagrexDirectorInterface *director) { m_director = director; }
    PagrexSection *currentSection() const { return m_currentSection; }
    void setCurrentSection(PagrexSection *section) { m_currentSection = section; }
    PagrexDataSource *lastDataSource() const { return m_lastDataSource; }
    int lastColumnIndex() const { return m_lastColumnIndex; }
    int lastRole() const { return m_lastRole; }

private:
    // The reference's parts, split on its first use in the run.
    PagrexDataReference &parsedReference(const QString &reference, PagrexDataReference &uncached);
    bool columnValue(PagrexDataSource *source, PagrexDataReference &reference, QVariant &out);

    // How an item kind reads its reference for one resource kind.
    enum ReadHow {
        ReadColumn,
        ReadFieldColumn,
        ReadParameter,
        ReadFieldParameter,
        ReadVariable,
        ReadSystemVariable,
        ReadExpression,
        ReadTemplate,
        ReadEvaluatedName,
        ReadTokenName,
    };
    struct ResourceReading {
        int resource;
        ReadHow how;
    };
    // Reads the item's reference the way its resource's entry says; read
    // stays false when the kind reads no such resource.
    bool readReference(PagrexItem *item, std::initializer_list<ResourceReading> readings, QVariant &value,
                       bool &read);
    bool replaceTokensOf(QString &text, int kind, bool escapeForScript);
    bool resolveToken(int kind, const QString &name, QVariant &value);
    bool parameterFieldValue(PagrexItem *item, QVariant &out);
    bool expressionFieldValue(const QString &expression, QVariant &out);
    bool templateText(const QString &text, QString &out);
    bool textItemContent(PagrexItem *item, QString &content, QString &error);
    bool imageSourceValue(PagrexItem *item, QVariant &value);
    QString runScriptBlock(const QString &body, bool &ok);
    bool expandScanBlock(QString &text, int start, int &resumeAt, bool &result);
    bool conditionKeyword(const QString &text, bool &result);
    bool stepToNextRow(const QString &keyword);
    PagrexDataSource *findDataSource(const QString &sourceId) const;
    QVariant applyTextFunction(PagrexDataSource *source, const QString &function, const QVariant &value) const;
    bool applySourceFunction(PagrexDataSource *source, const QString &function, QVariant &out);
    QString scriptCode(const QString &code);
    QScriptEngine *scriptEngine();

    std::unique_ptr<QScriptEngine> m_scriptEngine;
    PagrexDef *m_reportDef = nullptr;
    PagrexDirectorInterface *m_director = nullptr;
    PagrexSection *m_currentSection = nullptr;
    PagrexDataSource *m_lastDataSource = nullptr;
    int m_lastColumnIndex = -1;
    int m_lastRole = -1;
    QHash<QString, PagrexDataReference> m_references;
};
