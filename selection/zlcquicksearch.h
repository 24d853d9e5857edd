#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include "lots/zlcownerlimit.h"

// The statement of the "Selected units" tab's quick search for one line
// of text: a value (or a comma list of values) looked for in the UnitID,
// serial, asset tag and model, optionally in the devices' serials, or a
// condition the user wrote after "sql:". The owner limit stands outside
// the user's condition, which is one checked term in parentheses, so that
// nothing the user writes can widen it; for a limited user the condition
// is tested on the user's own units only (ZlcOwnerLimit::unitsTable).
class ZlcQuickSearch
{
public:
    enum Outcome { Ready, RefusedWords, RefusedShape, RefusedOtherRows };

    ZlcQuickSearch(const QString &sText, bool bDeviceSerials, const ZlcOwnerLimit &limit);

    Outcome outcome() const { return m_outcome; }
    // Why a condition of a user under an owner limit was refused.
    QString refusal() const { return m_sRefusal; }
    // "SELECT UnitID FROM Units WHERE ..." with "?" for each value, in order,
    // under the search time limit.
    QString statement() const { return m_sStatement; }
    // The grid's units statement for the units found, and for the units of
    // sKeptList (whole numbers joined by commas, or empty) within the same
    // limit whatever they match, in UnitID order under the same time limit;
    // the same values bind.
    QString gridStatement(const QString &sKeptList) const;
    QVariantList values() const { return m_lValues; }

private:
    QString valueCondition(const QStringList &lTerms);

    Outcome m_outcome = Ready;
    QString m_sRefusal;
    QString m_sStatement;
    QString m_sCondition;
    QString m_sUnits; // what the statements read in place of Units
    QString m_sSettings; // the statements' settings besides the time limit
    QVariantList m_lValues;
};
