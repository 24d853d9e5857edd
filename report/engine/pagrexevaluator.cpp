/*
 * Turns the text of report items, groups, variables and conditions into values for the current
 * row. A text passes through evaluate(), which runs its script blocks, repeats its scan blocks for
 * each row of a source and then replaces the tokens left; a scan body goes back through evaluate()
 * for each row. Item methods pick a way to read by the item's resource, through readReference(),
 * and column references are resolved by dataSourceValue(). That call leaves the source and column
 * it read in the m_last members, which evaluateVariable() and fieldValue() read straight after it,
 * before another lookup overwrites them.
 */
#include "report/engine/pagrexevaluator.h"

#include "report/engine/pagrexbarcodeiteminterface.h"
#include "report/engine/pagrexdatareference.h"
#include "report/engine/pagrexdatasource.h"
#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexdirectorinterface.h"
#include "report/engine/pagrexerror.h"
#include "report/engine/pagrexexpressionnames.h"
#include "report/engine/pagrexfielditeminterface.h"
#include "report/engine/pagrexgraphiteminterface.h"
#include "report/engine/pagrexgroup.h"
#include "report/engine/pagreximageiteminterface.h"
#include "report/engine/pagrexitem.h"
#include "report/engine/pagrexitemdata.h"
#include "report/engine/pagrexreportoptions.h"
#include "report/engine/pagrexscriptquoting.h"
#include "report/engine/pagrexsection.h"
#include "report/engine/pagrexsourceappearance.h"
#include "report/engine/pagrextextiteminterface.h"
#include "report/engine/pagrexutils.h"
#include "report/engine/pagrexvariable.h"

#include <QDate>
#include <QDateTime>
#include <QScriptEngine>
#include <QScriptValue>

namespace {

const QString kScriptOpen = QStringLiteral("<%");
const QString kScriptClose = QStringLiteral("%>");
const QString kScanOpen = QStringLiteral("$SCAN{");
const QString kScanEnd = QStringLiteral("$ENDSCAN{");
const QString kNamedScript = QStringLiteral("$S{");
// Wraps the name inside a token whose value may span several lines; replaceTokensOf() strips the
// wrapper and joins the lines of the value.
const QString kMultiLine = QStringLiteral("MLTXT(");
// A reference that needs no data source: dataSourceValue() answers it with the text "0".
const QString kConstReference = QStringLiteral("%CONST");
// Printed in place of a token whose lookup failed.
const QString kNotAvailable = QStringLiteral("N/A");
// Given for a name that is neither a report variable nor a system variable; the lookup still
// counts as successful, so the text shows this marker instead of kNotAvailable.
const QString kUnknownVariable = QStringLiteral("#VAR#");
// Becomes the value of a group whose reference could not be read, so rows without a value share
// one group value.
const QString kGroupLookupFailed = QStringLiteral("NULL");
// Limits the blocks expanded by one expandScanBlocks() call; blocks left in place do not count
// towards it.
constexpr int kMaxScanBlocks = 100;
// The source looks such a column up by its name.
constexpr int kColumnByName = -2;

} // namespace

PagrexEvaluator::PagrexEvaluator() = default;

// Defined where QScriptEngine is a complete type, which deleting the owned engine needs.
PagrexEvaluator::~PagrexEvaluator() = default;

void PagrexEvaluator::setReportDef(PagrexDef *definition)
{
    m_reportDef = definition;
    // Parsed references remember a pointer to the source they were indexed on, and those sources
    // belong to the previous definition.
    forgetReferences();
}

QScriptEngine *PagrexEvaluator::scriptEngine()
{
    // Created on first use, so a report without scripts never builds an engine. The same engine
    // then serves later scripts, and globals set by one stay visible to the next.
    if (!m_scriptEngine)
        m_scriptEngine.reset(new QScriptEngine);
    return m_scriptEngine.get();
}

// Tokens.

bool PagrexEvaluator::replaceTokens(QString &text, int kind)
{
    return replaceTokensOf(text, kind, false);
}

// Replaces the tokens of one kind in place, each resolved by name through resolveToken(). With
// escapeForScript the values are made fit to stand inside script code; the text around the tokens
// is left alone in both modes.
bool PagrexEvaluator::replaceTokensOf(QString &text, int kind, bool escapeForScript)
{
    const QString opener = PagrexExpressionNames::tokenOpener(kind);
    // A kind without an opener cannot occur in a text, and counting an empty string below would
    // make no sense.
    if (opener.isEmpty())
        return false;
    const int count = text.count(opener);
    bool result = true;
    // A value that brings an opener of its own is met again, within the count
    // taken here, so that a value can never make this loop run for ever.
    for (int i = 0; i < count; ++i) {
        const int start = text.indexOf(opener);
        const int close = start < 0 ? -1 : text.indexOf(QLatin1Char('}'), start + opener.size());
        // An opener without its closing brace ends the search and stays in the text as written.
        if (close < 0)
            break;
        QString name = text.mid(start + opener.size(), close - start - opener.size());
        // With the name "MLTXT(note)" the wrapper takes 6 characters and the bracket is found at
        // 10, so the 4 characters between them, "note", are looked up. Without a closing bracket
        // the rest of the name is taken.
        const bool multiLine = name.startsWith(kMultiLine);
        if (multiLine) {
            const int end = name.indexOf(QLatin1Char(')'), kMultiLine.size());
            name = name.mid(kMultiLine.size(), end < 0 ? -1 : end - kMultiLine.size());
        }
        QVariant value;
        result = resolveToken(kind, name, value);
        QString replacement = kNotAvailable;
        if (result) {
            replacement = value.toString();
            // Escaped before the lines are joined, so the joining backslash stays a line feed.
            if (escapeForScript)
                PagrexScriptQuoting::escapeScriptValue(replacement);
            if (multiLine)
                PagrexScriptQuoting::joinLines(replacement);
        }
        text.replace(start, close + 1 - start, replacement);
    }
    return result;
}

// Only data-source tokens can really fail here. Parameters and variables answer true even for a
// name nobody defined, and a field item that is not found gives an empty text.
bool PagrexEvaluator::resolveToken(int kind, const QString &name, QVariant &value)
{
    switch (kind) {
    case DataSourceToken:
        return dataSourceValue(name, value);
    case ParameterToken:
        return parameterValue(name, value);
    case VariableToken:
        return variableValue(name, value);
    case FieldToken:
        value = fieldItemText(name);
        return true;
    default:
        return false;
    }
}

// The order matters. Script blocks come first because they replace their own tokens with escaped
// values; run later, they would find plain values already pasted into their code. Scan blocks come
// before the tokens because a token in a scan body must be read on each scanned row, not once on
// the current row. When a step fails the text keeps what the earlier steps changed.
bool PagrexEvaluator::evaluate(QString &text)
{
    if (!evaluateScriptBlocks(text))
        return false;
    if (!expandScanBlocks(text))
        return false;
    for (int kind : {DataSourceToken, ParameterToken, VariableToken, FieldToken}) {
        if (!replaceTokens(text, kind))
            return false;
    }
    return true;
}

// Script blocks.

bool PagrexEvaluator::evaluateScriptBlocks(QString &text)
{
    // Blocks are handled from left to right, and an opening mark without a closing one ends the
    // search. Since the text changes length with each replacement, positions are looked up again
    // on each pass.
    bool result = true;
    int from = 0;
    for (;;) {
        const int start = text.indexOf(kScriptOpen, from);
        const int end = start < 0 ? -1 : text.indexOf(kScriptClose, start + kScriptOpen.size());
        if (end < 0)
            break;
        const QString body = text.mid(start + kScriptOpen.size(), end - start - kScriptOpen.size());
        // An empty block has nothing to run and simply disappears from the text; the search goes
        // on at the place where it stood.
        if (body.isEmpty()) {
            text.remove(start, end + kScriptClose.size() - start);
            from = start;
            continue;
        }
        const QString output = runScriptBlock(body, result);
        text.replace(start, end + kScriptClose.size() - start, output);
        // A block's output is data, never run again as script.
        from = start + output.size();
    }
    return result;
}

// Returns what takes the block's place in the text. When the script throws, that is the
// exception's message, so the error shows up in the printed output; when it yields undefined, it
// is an empty text and ok is false.
QString PagrexEvaluator::runScriptBlock(const QString &body, bool &ok)
{
    // Each substituted value is escaped as it goes in; the template's own
    // code, quotes and backslashes stay as written.
    QString code = body;
    for (int kind : {DataSourceToken, ParameterToken, VariableToken})
        replaceTokensOf(code, kind, true);
    QVariant out;
    ok = evaluateScript(code, out);
    const QString output = out.toString();
    // The message reaches the definition's error only when the run switch asks for it. A script
    // that merely yields undefined has no message and reports nothing, since an empty one would
    // clear an earlier error.
    if (!ok && !output.isEmpty() && m_reportDef && m_reportDef->options().runSwitches().varErrorAlert)
        m_reportDef->error().setError(output, -1);
    return output;
}

// Scripts.

QString PagrexEvaluator::scriptCode(const QString &code)
{
    // A named script replaces the whole code, not just its own reference: in "1 + $S{total}" only
    // the script stored as "total" is run. Code without such a reference is returned untouched,
    // with no tokens replaced here.
    const int at = code.indexOf(kNamedScript);
    if (at < 0)
        return code;
    const QString name = PagrexExpressionNames::enclosedName(code, at, kNamedScript.size());
    QString script = m_reportDef && !name.isNull() ? m_reportDef->script(name) : QString();
    if (!script.isEmpty()) {
        // The stored script has not been through evaluate(), so its tokens are replaced here, just
        // before it runs.
        for (int kind : {DataSourceToken, ParameterToken, VariableToken, FieldToken})
            replaceTokens(script, kind);
    }
    return script;
}

// The other overloads build on this one. On an exception out receives the message; on an undefined
// result out is not touched, which lets a caller seed it with a fallback.
bool PagrexEvaluator::evaluateScript(const QString &code, QVariant &out)
{
    const QString script = scriptCode(code);
    QScriptEngine *engine = scriptEngine();
    const QScriptValue result = engine->evaluate(script, QString(), 1);
    if (engine->hasUncaughtException()) {
        out = result.toString();
        // The engine is shared, so a pending exception must not be left for the next script to
        // find.
        engine->clearExceptions();
        return false;
    }
    if (result.isUndefined())
        return false;
    out = result.toVariant();
    return true;
}

bool PagrexEvaluator::evaluateScript(const QString &code, double &out)
{
    // Seeded with the caller's number, which therefore survives a script that yields undefined. A
    // result or message that is not a number converts to 0.
    QVariant value(out);
    const bool ok = evaluateScript(code, value);
    out = value.toDouble();
    return ok;
}

bool PagrexEvaluator::evaluateScript(const QString &code, bool &out)
{
    QVariant value(out);
    const bool ok = evaluateScript(code, value);
    // Needs ok as well: an exception leaves its message in value, and a non-empty text would
    // convert to true.
    out = ok && value.toBool();
    return ok;
}

bool PagrexEvaluator::evaluateScript(const QString &code, QString &out)
{
    // After an exception out holds the message, so a caller has to check the returned flag before
    // using it as a result.
    QVariant value(out);
    const bool ok = evaluateScript(code, value);
    out = value.toString();
    return ok;
}

// Scan blocks.

bool PagrexEvaluator::expandScanBlocks(QString &text)
{
    // Texts without both marks are the usual case and count as success without any search for
    // blocks.
    if (!text.contains(kScanOpen) || !text.contains(kScanEnd))
        return true;
    bool result = true;
    int from = 0;
    int expandedBlocks = 0;
    while (expandedBlocks < kMaxScanBlocks && from >= 0) {
        const int start = text.indexOf(kScanOpen, from);
        if (start < 0)
            break;
        // The position to go on from comes back in from, which also ends the loop when it turns
        // negative.
        if (expandScanBlock(text, start, from, result))
            ++expandedBlocks;
    }
    return result;
}

// Expands the block at start; true when it was expanded. Searching resumes
// after the inserted text, or after a block left in place, so that no block
// is expanded twice; -1 stops it at an unclosed block. result takes the
// outcome of every body evaluated.
bool PagrexEvaluator::expandScanBlock(QString &text, int start, int &resumeAt, bool &result)
{
    // The four positions are found in order: the end of the head, the end marker and the brace
    // that closes it. The first end marker after the head closes the block, whatever lies between.
    const int specEnd = text.indexOf(QLatin1Char('}'), start + kScanOpen.size());
    const int marker = specEnd < 0 ? -1 : text.indexOf(kScanEnd, specEnd);
    const int blockEnd = marker < 0 ? -1 : text.indexOf(QLatin1Char('}'), marker + kScanEnd.size());
    if (blockEnd < 0) {
        resumeAt = -1;
        return false;
    }
    QString id = text.mid(start + kScanOpen.size(), specEnd - start - kScanOpen.size());
    const QString body = text.mid(specEnd + 1, marker - specEnd - 1);
    QChar option;
    // A single character after a comma is an option. From "orders,U" the option is 'U', and
    // chopping 2 characters leaves the id "orders"; a longer option or a space after the comma
    // would not be cut off correctly, so the form is strict.
    if (id.contains(QLatin1Char(','))) {
        option = id.at(id.size() - 1);
        id.chop(2);
    }
    // A head such as "$SCAN{}" or "$SCAN{,U}" has no id left and scans the definition's default
    // source.
    if (id.isEmpty() && m_reportDef)
        id = m_reportDef->defaultDataSourceId();
    PagrexDataSource *source = m_reportDef ? m_reportDef->sources().dataSource(id) : nullptr;
    if (!source) {
        // An unknown source leaves its block in the text as written, and the search goes on behind
        // it so that it is not met again.
        resumeAt = blockEnd + 1;
        return false;
    }
    // Asks for fresh data before the scan: the source's spec is evaluated with this evaluator,
    // then the source is updated.
    if (option == QLatin1Char('U')) {
        source->evaluateSpec(this);
        source->update();
    }
    QString joined;
    // Position -1 lies before the first row, so the first next() lands on row 0. The scan moves
    // the source's own cursor, which is what makes tokens in the body read the scanned row.
    source->seek(-1);
    while (source->next()) {
        // Each row works on a fresh copy, because evaluate() overwrites the tokens it replaces. A
        // source without rows gives an empty text and the block vanishes.
        QString copy = body;
        result = evaluate(copy);
        joined += copy;
    }
    text.replace(start, blockEnd + 1 - start, joined);
    resumeAt = start + joined.size();
    return true;
}

// Conditions.

bool PagrexEvaluator::evaluateCondition(const QString &text)
{
    // No condition means no restriction.
    if (text.isEmpty())
        return true;
    bool keywordResult = false;
    // Keywords depend on the state of a running report; without a director they are treated like
    // any other text.
    if (m_director && conditionKeyword(text, keywordResult))
        return keywordResult;
    QString evaluated = text;
    if (!evaluate(evaluated))
        return false;
    // Plain results are answered without the script engine. Anything else is run as script: "5 >
    // 3" matches none of the four words and becomes true there.
    if (evaluated == QLatin1String("1") || evaluated == QLatin1String("true"))
        return true;
    if (evaluated == QLatin1String("0") || evaluated == QLatin1String("false"))
        return false;
    bool value = false;
    // The outcome needs no check, as a failed script already sets value to false.
    evaluateScript(evaluated, value);
    return value;
}

// Returns whether text is a keyword, and puts the condition's answer in result only then. The
// match is exact, including case, so a keyword with spaces or other text around it goes to
// evaluate() instead.
bool PagrexEvaluator::conditionKeyword(const QString &text, bool &result)
{
    if (text == QLatin1String("@EVEN") || text == QLatin1String("%2")) {
        // The counter starts at 0, so the first row is odd.
        result = m_director->rowCounter() % 2 != 0;
    } else if (text == QLatin1String("@ODD") || text == QLatin1String("!%2")) {
        result = m_director->rowCounter() % 2 == 0;
    } else if (text == QLatin1String("@ISFINISHED")) {
        result = m_director->isFinished();
    } else if (text == QLatin1String("@ISNOTFINISHED")) {
        result = !m_director->isFinished();
    } else if (text == QLatin1String("@SKIP_NEXT") || text == QLatin1String("@NEXT")
               || text == QLatin1String("@NEXT_TRUE") || text == QLatin1String("@NEXT_FALSE")) {
        // These keywords act as well as answer: testing the condition moves the source, so each
        // test costs one row.
        result = stepToNextRow(text);
    } else if (text == QLatin1String("@DS2")) {
        const PagrexSection *detail = m_director->currentDetail();
        const QString id = detail ? detail->dataSource2Id() : QString();
        // findDataSource() takes an empty id as the current source, so the empty case is caught
        // first; a detail without a second source answers false.
        const PagrexDataSource *source = id.isEmpty() ? nullptr : findDataSource(id);
        result = source && source->cursor().available;
    } else {
        return false;
    }
    return true;
}

// Returns whether the item asking is to be printed. Running out of rows marks the report finished
// and answers false for all of the keywords.
bool PagrexEvaluator::stepToNextRow(const QString &keyword)
{
    if (!m_director->nextRow()) {
        m_director->setFinished(true);
        return false;
    }
    // The other keywords only consume a row and print nothing themselves. With @NEXT_TRUE the
    // items and variables still hold the previous row, so they are refreshed before the item is
    // printed.
    if (keyword != QLatin1String("@NEXT_TRUE"))
        return false;
    m_director->updateDetailItems();
    m_director->updateVariables();
    return true;
}

// Groups, variables and items.

bool PagrexEvaluator::evaluateGroup(PagrexGroup *group)
{
    if (group->isScriptExpression()) {
        QString value = group->groupExp();
        const bool ok = evaluate(value);
        // Stored even if the evaluation failed, so the group then holds the partly replaced text.
        group->setValue(value);
        return ok;
    }
    const int datePart = group->datePart();
    QVariant value;
    QString text = kGroupLookupFailed;
    // A failed lookup is not reported to the caller: the group takes the "NULL" text and the
    // method returns true.
    if (dataSourceValue(group->valueReference(), value)) {
        // Only a date group reads its value as a date.
        const QDate date = datePart != PagrexGroup::NoDatePart ? value.toDate() : QDate();
        // For 15 March 2024 the parts read "2024", "3", "11" and "5". The week is the ISO week
        // number, and the day is the day of the week, from 1 for Monday to 7 for Sunday, not the
        // day of the month.
        switch (datePart) {
        case PagrexGroup::YearPart: text = QString::number(date.year()); break;
        case PagrexGroup::MonthPart: text = QString::number(date.month()); break;
        case PagrexGroup::WeekPart: text = QString::number(date.weekNumber()); break;
        case PagrexGroup::DayPart: text = QString::number(date.dayOfWeek()); break;
        default: text = value.toString(); break;
        }
    }
    group->setValue(text);
    return true;
}

bool PagrexEvaluator::hasScript(const QString &text)
{
    // Tells an expression to be evaluated from a plain data-source reference; evaluateVariable()
    // chooses its path by this.
    return text.contains(kScriptOpen);
}

bool PagrexEvaluator::evaluateVariable(PagrexVariable *variable)
{
    const QString expression = variable->expression();
    QVariant value;
    bool ok = false;
    bool current = true;
    if (!hasScript(expression)) {
        ok = dataSourceValue(expression, value);
        if (ok) {
            // Taken right after the lookup that set it. It is null when the reference was a
            // constant or a function, as only plain columns name their source.
            variable->setDataSource(m_lastDataSource);
            current = m_director && m_lastDataSource == m_director->currentDataSource();
        }
    } else {
        QString text = expression;
        ok = evaluate(text);
        // A script variable is numeric: a result that does not read as a number counts as 0. Its
        // current flag stays true, since no single source stands behind it.
        value = text.toDouble();
    }
    // With this switch on, a variable read from another source than the director's current one is
    // left as it is, though the lookup still counts as successful. This keeps a row step in one
    // source from updating variables fed by another.
    const bool onlyCurrent = m_reportDef && m_reportDef->options().runSwitches().updateOnlyCurrentDataSourceVariables;
    if (ok && (!onlyCurrent || current))
        variable->update(value);
    return ok;
}

bool PagrexEvaluator::evaluatePrintWhen(PagrexItem *item)
{
    PagrexItemData *data = item->itemData();
    // A condition of its own replaces the emptiness test, so an empty item whose condition holds
    // is printed.
    const bool printed = data->printWhen.isEmpty() ? !item->isEmpty()
                                                   : evaluateCondition(data->printWhen);
    data->printable = printed;
    // Assignments belong to the printing of the item and do not run for one that is held back.
    if (printed)
        item->runAssignments(this);
    return printed;
}

// Data-source references.

bool PagrexEvaluator::dataSourceValue(const QString &reference, QVariant &out)
{
    // Cleared first, so that after a failed or special lookup callers do not take over the source
    // of an earlier one.
    m_lastDataSource = nullptr;
    m_lastColumnIndex = -1;
    if (reference.isEmpty())
        return false;
    if (reference == kConstReference) {
        out = QStringLiteral("0");
        return true;
    }
    PagrexDataReference uncached;
    PagrexDataReference &parsed = parsedReference(reference, uncached);
    if (!parsed.valid)
        return false;
    m_lastRole = parsed.role;
    // Sources may evaluate while they answer, which can add to the table
    // that parsed lives in: what is needed after that is taken first.
    const int kind = parsed.kind;
    const QString function = parsed.function;
    PagrexDataSource *source = findDataSource(parsed.sourceId);
    if (!source)
        return false;
    // A closed source is not an error: the value stays as it was.
    if (!source->cursor().opened)
        return true;
    // A reference that names a row moves the source there before reading, and the cursor stays on
    // that row afterwards. Anything below -1 means no row was given and the current one is read.
    if (parsed.row >= -1)
        source->seek(parsed.row);
    // Leaves m_lastDataSource null, so these values are not tied to a column by callers.
    if (kind == PagrexDataReference::SourceFunctionReference)
        return applySourceFunction(source, function, out);
    const bool found = columnValue(source, parsed, out);
    if (found && kind == PagrexDataReference::TextFunctionReference)
        out = applyTextFunction(source, function, out);
    // Only a plain column lookup tells callers which source the value came from.
    m_lastDataSource = found && kind == PagrexDataReference::ColumnReference ? source : nullptr;
    return found;
}

// Rows read the same references again and again; one that starts with a
// parameter token can name another column each time and is split anew.
PagrexDataReference &PagrexEvaluator::parsedReference(const QString &reference,
                                                      PagrexDataReference &uncached)
{
    if (reference.startsWith(PagrexExpressionNames::tokenOpener(ParameterToken))) {
        QString resolved = reference;
        replaceTokens(resolved, ParameterToken);
        uncached = PagrexDataReference::parse(resolved);
        return uncached;
    }
    // Split once and kept under the reference's text. The result points into the table, so it
    // holds only until another reference is added.
    auto it = m_references.find(reference);
    if (it == m_references.end())
        it = m_references.insert(reference, PagrexDataReference::parse(reference));
    return it.value();
}

PagrexDataSource *PagrexEvaluator::findDataSource(const QString &sourceId) const
{
    // No id means the director's current source, which changes as the report runs; without a
    // director there is none.
    if (sourceId.isEmpty())
        return m_director ? m_director->currentDataSource() : nullptr;
    return m_reportDef ? m_reportDef->sources().dataSource(sourceId) : nullptr;
}

// A source's columns stand while it is open, so the index is looked up once
// for each source the reference reads from.
bool PagrexEvaluator::columnValue(PagrexDataSource *source, PagrexDataReference &reference, QVariant &out)
{
    // The table entry can be shared by references read from different current sources, so an index
    // counts only for the source it was found on. A negative index is not kept either: a column
    // missing now is searched again next time.
    if (reference.indexedSource != source || reference.index < 0) {
        reference.index = source->indexOfColumn(reference.column);
        reference.indexedSource = reference.index >= 0 ? source : nullptr;
    }
    // Copied before value() is called, because that call may evaluate further references and move
    // the table entry this reference points to.
    const int index = reference.index;
    const int role = reference.role;
    m_lastColumnIndex = index;
    bool found = false;
    // Passes a copy of the name for the same reason. An index of -1 matches neither branch, so out
    // stays as it was and the column counts as not found.
    if (index == kColumnByName)
        out = source->value(QString(reference.column), &found, role);
    else if (index >= 0)
        out = source->value(index, &found, role);
    return found;
}

QVariant PagrexEvaluator::applyTextFunction(PagrexDataSource *source, const QString &function,
                                            const QVariant &value) const
{
    // Takes what stands between the brackets. "MID(2, 3)" leaves "2, 3", which gives first 2 and
    // second 3; applied to "abcdef" this returns "cde", as positions count from 0. An argument
    // that is not a number reads as 0.
    QString arguments = function.mid(function.indexOf(QLatin1Char('(')) + 1);
    arguments.chop(1);
    arguments = arguments.trimmed();
    const int comma = arguments.indexOf(QLatin1Char(','));
    const int first = (comma < 0 ? arguments : arguments.left(comma)).trimmed().toInt();
    const int second = comma < 0 ? 0 : arguments.mid(comma + 1).trimmed().toInt();
    const QString text = value.toString();
    if (function.startsWith(QLatin1String("MID"), Qt::CaseInsensitive))
        return text.mid(first, second);
    if (function.startsWith(QLatin1String("LEFT"), Qt::CaseInsensitive))
        return text.left(first);
    if (function.startsWith(QLatin1String("RIGHT"), Qt::CaseInsensitive))
        return text.right(first);
    // The source gets the whole argument text, commas included, and the untouched value. A
    // function name matching none of these tests returns the value unchanged.
    if (function.startsWith(QLatin1String("USERFUNC"), Qt::CaseInsensitive))
        return source->userFunction(value, arguments);
    return value;
}

// Function names here are matched exactly: "RowCount()" leaves the value alone.
bool PagrexEvaluator::applySourceFunction(PagrexDataSource *source, const QString &function,
                                          QVariant &out)
{
    if (function == QLatin1String("rowCount()")) {
        out = source->rowCount();
    } else if (function == QLatin1String("isAvailable()")) {
        out = source->cursor().available;
    } else if (function == QLatin1String("isValid()")) {
        out = source->isValid();
    } else if (function == QLatin1String("isEmpty()")) {
        out = source->rowCount() == 0;
    } else if (function == QLatin1String("isNotEmpty()")) {
        out = source->rowCount() > 0;
    } else if (function == QLatin1String("update()")) {
        // The reference itself prints nothing; it is written for its effect. The spec is evaluated
        // before the update, and only an updated source is moved to its first row.
        out = QString();
        source->evaluateSpec(this);
        if (source->update())
            source->first();
    }
    return true;
}

// Parameters, variables, system variables, field items.

bool PagrexEvaluator::parameterValue(const QString &name, QVariant &out) const
{
    // Reports success even without a definition, with an invalid value that prints as empty text.
    // Callers that must tell a missing parameter apart have to check the definition's parameters
    // themselves.
    out = m_reportDef ? m_reportDef->parameter(name) : QVariant();
    return true;
}

bool PagrexEvaluator::variableValue(const QString &name, QVariant &out) const
{
    // Report variables win over system ones: a variable called "date" hides the current date.
    const PagrexVariable *variable = m_reportDef ? m_reportDef->variables().value(name) : nullptr;
    if (!variable)
        return systemVariableValue(name, out);
    out = variable->value();
    return true;
}

bool PagrexEvaluator::systemVariableValue(const QString &name, QVariant &out) const
{
    const PagrexDirectorInterface *director = m_director;
    // Reads one counter through a member pointer, with 0 when no director is set.
    const auto counter = [director](int (PagrexDirectorInterface::*get)() const) {
        return director ? (director->*get)() : 0;
    };
    // Never below 1 while a director runs: a page number of 0, before the first page is counted,
    // reads as 1. Names are compared exactly, in lower case.
    if (name == QLatin1String("pageno") || name == QLatin1String("pagenum"))
        out = director ? qMax(1, director->pageNumber()) : 0;
    else if (name == QLatin1String("gpageno"))
        out = counter(&PagrexDirectorInterface::globalPageNumber);
    else if (name == QLatin1String("pagecount"))
        out = counter(&PagrexDirectorInterface::pageCount);
    else if (name == QLatin1String("reportno") || name == QLatin1String("reportnum"))
        out = counter(&PagrexDirectorInterface::reportNumber);
    else if (name == QLatin1String("reportcount"))
        out = counter(&PagrexDirectorInterface::reportCount);
    else if (name == QLatin1String("forcecopies"))
        out = counter(&PagrexDirectorInterface::forcedCopies);
    else if (name == QLatin1String("currentcopy"))
        out = counter(&PagrexDirectorInterface::currentCopy);
    else if (name == QLatin1String("currentrow"))
        out = counter(&PagrexDirectorInterface::rowCounter);
    else if (name == QLatin1String("date"))
        out = QDate::currentDate();
    else if (name == QLatin1String("time"))
        out = QTime::currentTime();
    else if (name == QLatin1String("datetime"))
        out = QDateTime::currentDateTime();
    else if (name == QLatin1String("coreappname"))
        out = QCoreApplication::applicationName();
    else if (name == QLatin1String("coreappversion"))
        out = QCoreApplication::applicationVersion();
    else if (name == QLatin1String("coreorgname"))
        out = QCoreApplication::organizationName();
    else if (name == QLatin1String("coreorgdomain"))
        out = QCoreApplication::organizationDomain();
    else if (name == QLatin1String("appname"))
        out = QStringLiteral("Pagrex");
    else if (name == QLatin1String("applongname"))
        out = QStringLiteral("Pagrex Report Generator");
    else if (name == QLatin1String("appinfo"))
        out = QStringLiteral("Pagrex 2.20.1");
    else if (name == QLatin1String("appversion"))
        out = QStringLiteral("2.20.1");
    else if (name == QLatin1String("qtversion"))
        out = QString::fromLatin1(qVersion());
    else if (name == QLatin1String("os"))
        out = 0; // Windows version codes have no counterpart here.
    else if (name == QLatin1String("lang") || name == QLatin1String("language"))
        out = m_reportDef ? QVariant(m_reportDef->options().languages().current()) : QVariant();
    else
        out = kUnknownVariable;
    return true;
}

// The display text is the field kind's; until that kind is registered no
// item of the definition is a field item, and the reference reads empty.
QString PagrexEvaluator::fieldItemText(const QString &id)
{
    // The current section's items are searched when one is set; only without one are all field
    // items of the definition considered. The first item with a matching id decides.
    const QList<PagrexItem *> items = m_currentSection ? m_currentSection->reportItems()
        : m_reportDef ? m_reportDef->lookups().fieldItems() : QList<PagrexItem *>();
    for (PagrexItem *item : items) {
        PagrexItemData *data = item->itemData();
        if (data->itemType != PagrexFieldItemType || data->id() != id)
            continue;
        // The referenced item may not have been evaluated for this row yet, so it is brought up to
        // date before its text is taken. A constant value needs no refresh.
        if (!data->constantValue)
            item->updateDynamicProperties(nullptr, this);
        auto *field = item->fieldInterface();
        return field ? field->fieldDisplayText() : QString();
    }
    return QString();
}

// Every item kind reads its reference through this one table walk; what
// differs between the kinds is which resources they read and how.
bool PagrexEvaluator::readReference(PagrexItem *item, std::initializer_list<ResourceReading> readings,
                                    QVariant &value, bool &read)
{
    PagrexItemData *data = item->itemData();
    // Tells a resource this item kind does not handle from a lookup that found nothing, as both
    // return false.
    read = false;
    for (const ResourceReading &reading : readings) {
        if (reading.resource != data->resource)
            continue;
        read = true;
        switch (reading.how) {
        case ReadColumn:
            return dataSourceValue(data->text, value);
        case ReadFieldColumn:
            return fieldValue(data->text, value, item);
        case ReadParameter:
            return parameterValue(data->text, value);
        case ReadFieldParameter:
            return parameterFieldValue(item, value);
        case ReadVariable:
            return variableValue(data->text, value);
        case ReadSystemVariable:
            return systemVariableValue(data->text, value);
        case ReadExpression:
            return expressionFieldValue(data->text, value);
        // Evaluated into a text of its own and handed over even when the evaluation failed, so a
        // partly replaced template still reaches the item.
        case ReadTemplate: {
            QString text;
            const bool found = templateText(data->text, text);
            value = text;
            return found;
        }
        case ReadEvaluatedName: {
            QString name = data->text;
            const bool found = evaluate(name);
            value = name;
            return found;
        }
        case ReadTokenName: {
            // A name without tokens is the item's own, read where it is used.
            if (!data->text.contains(QLatin1Char('$')))
                return true;
            QString name = data->text;
            for (int kind : {DataSourceToken, ParameterToken, VariableToken})
                replaceTokens(name, kind);
            value = name;
            return true;
        }
        }
    }
    return false;
}

// Field items.

bool PagrexEvaluator::evaluateFieldItem(PagrexItem *item)
{
    PagrexItemData *data = item->itemData();
    if (data->text.isEmpty())
        return false;
    // Starts from the item's present value, because some lookups succeed without writing one: a
    // closed source or a parameter already read leaves it as it was.
    QVariant value = data->value();
    bool read = false;
    const bool found = readReference(item,
                                     {{PagrexDataSourceResource, ReadFieldColumn},
                                      {PagrexParameterResource, ReadFieldParameter},
                                      {PagrexVariableResource, ReadVariable},
                                      {PagrexSystemVariableResource, ReadSystemVariable},
                                      {PagrexExpressionResource, ReadExpression},
                                      {PagrexTemplateResource, ReadTemplate}},
                                     value, read);
    if (!read)
        return false;
    data->setValue(value, data->dataType());
    // Formatting has to follow setValue(), as it works on the value just stored.
    if (auto *field = item->fieldInterface())
        field->formatValue();
    // The new value may need another size than the one measured for the previous row.
    data->measuredSizeValid = false;
    return found;
}

// The template's own quotes come back as written; values are not escaped.
bool PagrexEvaluator::templateText(const QString &text, QString &out)
{
    out = text;
    // Hides the template's quotes while evaluate() works on the text; they are restored whether or
    // not it succeeds.
    PagrexScriptQuoting::protectQuotes(out);
    const bool ok = evaluate(out);
    PagrexScriptQuoting::restoreQuotes(out);
    return ok;
}

// The symbol is encoded only when the row brings a value of its own.
bool PagrexEvaluator::evaluateBarcodeItem(PagrexItem *item)
{
    PagrexItemData *data = item->itemData();
    QVariant value = data->value();
    bool read = false;
    readReference(item,
                  {{PagrexDataSourceResource, ReadColumn},
                   {PagrexParameterResource, ReadParameter},
                   {PagrexExpressionResource, ReadExpression},
                   {PagrexTemplateResource, ReadTemplate}},
                  value, read);
    // An unchanged value keeps the symbol already encoded. A resource outside the table leaves the
    // item alone, and neither case is a failure.
    if (!read || value == data->value())
        return true;
    data->setValue(value, data->dataType());
    if (auto *barcode = dynamic_cast<PagrexBarcodeItemInterface *>(item))
        barcode->updateBarcode();
    return true;
}

// The reference stays the item's text: only the content follows the row.
bool PagrexEvaluator::evaluateGraphItem(PagrexItem *item)
{
    PagrexItemData *data = item->itemData();
    QVariant value = data->value();
    bool read = false;
    readReference(item,
                  {{PagrexDataSourceResource, ReadColumn},
                   {PagrexParameterResource, ReadParameter},
                   {PagrexVariableResource, ReadVariable},
                   {PagrexSystemVariableResource, ReadSystemVariable}},
                  value, read);
    if (!read)
        return true;
    data->setValue(value, data->dataType());
    // Values from other resources are only stored on the item; its content is not touched.
    if (data->resource == PagrexDataSourceResource) {
        if (auto *graph = dynamic_cast<PagrexGraphItemInterface *>(item))
            graph->setContent(value.toString());
    }
    return true;
}

// Text items.

bool PagrexEvaluator::evaluateTextItem(PagrexItem *item, QString *out)
{
    auto *textItem = dynamic_cast<PagrexTextItemInterface *>(item);
    if (!textItem)
        return false;
    QString content;
    QString error;
    if (!textItemContent(item, content, error)) {
        // Printed in place of the content, so the item is not empty.
        textItem->setSourceText(error);
        textItem->setDocumentContent(error);
        return false;
    }
    // A caller that passes out gets the content and the document stays as it is; otherwise the
    // content goes straight into the document.
    if (out)
        *out = content;
    else
        textItem->setDocumentContent(content);
    return true;
}

// False with the message to show when a file or parameter is missing.
bool PagrexEvaluator::textItemContent(PagrexItem *item, QString &content, QString &error)
{
    // evaluateTextItem() has already made this cast and returned on null, so it is used without a
    // check.
    auto *textItem = dynamic_cast<PagrexTextItemInterface *>(item);
    PagrexItemData *data = item->itemData();
    // The text already held is the fallback: it is what an item without an outside resource shows,
    // and what remains when no file name is given.
    content = textItem->sourceText();
    // Checked before reading, since parameterValue() succeeds for unknown names as well. The name
    // is escaped because the message is shown as document content.
    if (data->resource == PagrexParameterResource
        && (!m_reportDef || !m_reportDef->parameters().contains(data->text))) {
        error = tr("Parameter not found: %1").arg(data->text.toHtmlEscaped());
        return false;
    }
    // A column keeps its last value when the row has none; a file name starts empty.
    QVariant value = data->resource == PagrexDataSourceResource ? data->value() : QVariant();
    bool read = false;
    readReference(item,
                  {{PagrexDataSourceResource, ReadColumn},
                   {PagrexFileResource, ReadTokenName},
                   {PagrexFileFromDataSourceResource, ReadColumn},
                   {PagrexParameterResource, ReadParameter}},
                  value, read);
    const bool fromFile = data->resource == PagrexFileResource || data->resource == PagrexFileFromDataSourceResource;
    if (read && !fromFile) {
        content = value.toString();
        textItem->setSourceText(content);
    }
    if (data->resource == PagrexDataSourceResource)
        data->setValue(QVariant(), data->dataType());
    QString fileName = fromFile ? value.toString() : QString();
    // The two file resources treat an empty name differently. One from a data source must name a
    // file, so an empty one is an error; a fixed name without tokens comes back empty from
    // readReference(), and the text already held is used instead.
    if (data->resource == PagrexFileFromDataSourceResource
        || (data->resource == PagrexFileResource && !fileName.isEmpty())) {
        // Done after the tokens are replaced, so placeholders brought in by the data are expanded
        // too.
        PagrexUtils::expandFilePathPlaceholders(fileName);
        // Names come from the data: shown, never interpreted as markup.
        if (fileName.isEmpty() || !textItem->readSourceFile(fileName, content)) {
            error = tr("File not found: <i>%1</i>").arg(fileName.toHtmlEscaped());
            return false;
        }
        textItem->setSourceText(content);
    }
    // Runs on the local copy after the source text was stored, so the stored text keeps its tokens
    // and can be evaluated again for the next row. A failed evaluation still shows what it
    // produced.
    if (data->isTemplate)
        evaluate(content);
    return true;
}

// Image items.

bool PagrexEvaluator::evaluateImageItem(PagrexItem *item)
{
    auto *image = dynamic_cast<PagrexImageItemInterface *>(item);
    if (!image)
        return false;
    PagrexItemData *data = item->itemData();
    const QVariant previous = data->value();
    QVariant value = previous;
    // The outcome of the lookup is not used; only whether the value differs decides about loading.
    imageSourceValue(item, value);
    // Spares loading the same picture for each row. An item without a value yet always loads, even
    // if the value read is invalid too.
    if (previous.isValid() && value == previous)
        return true;
    data->setValue(value, data->dataType());
    return image->loadImage(this);
}

// What decides whether the picture changed: the column's or parameter's
// value, or the file name once its tokens are replaced.
bool PagrexEvaluator::imageSourceValue(PagrexItem *item, QVariant &value)
{
    bool read = false;
    const bool found = readReference(item,
                                     {{PagrexDataSourceResource, ReadColumn},
                                      {PagrexFileFromDataSourceResource, ReadColumn},
                                      {PagrexUrlFromDataSourceResource, ReadColumn},
                                      {PagrexParameterResource, ReadParameter},
                                      {PagrexFileResource, ReadEvaluatedName}},
                                     value, read);
    if (read)
        return found;
    // Resources outside the table use the item's own text, which does not depend on the row, so
    // the picture is loaded for the first row and then kept.
    value = item->itemData()->text;
    return true;
}

// A parameter is read once, unless its value brings tokens of its own.
bool PagrexEvaluator::parameterFieldValue(PagrexItem *item, QVariant &out)
{
    PagrexItemData *data = item->itemData();
    // Leaves out alone, which evaluateFieldItem() has filled with the value stored at the first
    // reading.
    if (data->constantValue)
        return true;
    if (!parameterValue(data->text, out))
        return false;
    // Tokens in the value may read differently on each row, so such a parameter is not marked
    // constant and comes through here again.
    if (out.type() == QVariant::String) {
        QString text = out.toString();
        if (text.contains(PagrexExpressionNames::tokenOpener(DataSourceToken))
            || text.contains(PagrexExpressionNames::tokenOpener(ParameterToken))
            || text.contains(PagrexExpressionNames::tokenOpener(VariableToken))) {
            for (int kind : {DataSourceToken, ParameterToken, VariableToken})
                replaceTokens(text, kind);
            out = text;
            return true;
        }
    }
    // Also tells fieldItemText() that this item needs no refresh before its text is read.
    data->constantValue = true;
    return true;
}

// Each value goes into the script escaped, backslashes before quotes; the
// expression's own code stays as written.
bool PagrexEvaluator::expressionFieldValue(const QString &expression, QVariant &out)
{
    // Blocks come before tokens, as in evaluate(), but the tokens are then escaped because the
    // whole result is run as script. If a step fails the script does not run and out keeps its
    // value.
    QString code = expression;
    if (!evaluateScriptBlocks(code) || !expandScanBlocks(code))
        return false;
    for (int kind : {DataSourceToken, ParameterToken, VariableToken, FieldToken}) {
        if (!replaceTokensOf(code, kind, true))
            return false;
    }
    return evaluateScript(code, out);
}

bool PagrexEvaluator::fieldValue(const QString &reference, QVariant &out, PagrexItem *item)
{
    auto *field = item ? item->fieldInterface() : nullptr;
    bool found = false;
    // The lookup was resolved on an earlier row, so the value is read directly, without splitting
    // the reference or searching the column again.
    if (field && field->lookupSource && field->lookupColumn >= 0) {
        out = field->lookupSource->value(field->lookupColumn, &found, field->lookupRole);
        m_lastDataSource = field->lookupSource;
        m_lastColumnIndex = field->lookupColumn;
        m_lastRole = field->lookupRole;
    } else {
        // The first reading goes through the reference. Functions leave the source null and
        // columns found by name have the index -2, so the test above sends both through here on
        // later rows as well.
        found = dataSourceValue(reference, out);
        if (found && field) {
            field->lookupSource = m_lastDataSource;
            field->lookupColumn = m_lastColumnIndex;
            field->lookupRole = m_lastRole;
        }
    }
    // Runs after the lookup members are set, since the roles are read from the same source and
    // column as the value.
    if (found && field && field->lookupSource && field->lookupSource->appearance().useFormatRoles)
        applyFormatRoles(item);
    return found;
}

void PagrexEvaluator::applyFormatRoles(PagrexItem *item)
{
    auto *field = item ? item->fieldInterface() : nullptr;
    if (!field || !field->lookupSource || field->lookupColumn < 0)
        return;
    // Goes back to the designed look first, so that a colour or font set by the previous row does
    // not carry over to a row that sets none.
    field->restoreDesignedStyle();
    for (int role : field->lookupSource->appearance().formatRoles) {
        bool found = false;
        const QVariant cell = field->lookupSource->value(field->lookupColumn, &found, role);
        // A role for which the cell has nothing keeps the designed style.
        if (cell.isValid())
            field->applyFormatRole(role, cell);
    }
}
