#pragma once

#include "report/program/zlbrowtablesource.h"

#include <QStringList>

#include <memory>

class OwnerCodeTables;

// The defect-code tables of the owners a source has met, read once per
// owner for the source's whole life; a table that failed to read is tried
// again for the owner's next unit.
class ExpCodeTables
{
public:
    ExpCodeTables();
    ~ExpCodeTables();

    bool isLoaded(const QString &owner) const;
    bool loadOwnerCodes(const QString &connectionName, const QString &owner);
    // Description for transform 0, Transform1 to Transform10 for 1 to 10.
    QString codeDescription(const QString &module, const QString &code, int transform, const QString &owner) const;
    double codeValue(const QString &module, const QString &code, const QString &owner) const;

private:
    std::unique_ptr<OwnerCodeTables> m_tables;
};

// The report source "ExpCodesData": one row per unit the source query
// selects, with the unit's observation codes in the wording of the
// description column the Transform option chooses, from the owner's own
// code table when there is one, and the codes' values and their sum.
class ZLBExpCodesDs : public ZlbRowTableSource
{
    Q_OBJECT

public:
    enum Column { ColUnitID = 0, ColDescription, ColValue, ColValueTotal, ColumnCount };

    static constexpr char kId[] = "ExpCodesData";
    static constexpr char kLineBreaksFunction[] = "ExpCodesWithLineBreaks";

    explicit ZLBExpCodesDs(PagrexDef *definition);

    int transform() const { return optionValue(); }
    // The codes are loaded at open only; a re-query keeps them.
    bool update() override;
    // "ExpCodesWithLineBreaks" breaks a text's line after every full stop
    // that a blank follows; any other function or value gives null.
    QVariant userFunction(const QVariant &value, const QString &function) override;

    QString codeDescriptionsText(const QString &module, const QString &codes, int transform) const;
    QString codeValuesText(const QString &module, const QString &codes) const;
    double codeValuesTotal(const QString &module, const QString &codes) const;

protected:
    const ColumnInfo *columnTable() const override;
    bool loadUnit(const UnitRow &unit, QString *error) override;
    QString emptyResultMessage() const override;
    bool honoursAllowEmpty() const override { return false; }
    bool takesTransformOption() const override { return true; }
    PagrexBoundQuery::Tokens boundTokens() const override { return PagrexBoundQuery::ParameterTokens; }

private:
    // The owner of the unit's lot; false with the database's text when the
    // statement fails.
    bool lotOwner(uint lotId, QString *owner, QString *error);
    // The code's value for the module, or for detached devices when it has none.
    double valueOf(const QString &module, const QString &code) const;

    ExpCodeTables m_tables;
    QString m_currentOwner;
};
