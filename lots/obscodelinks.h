#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// How the grids show a unit's observation codes: one link per code, blue
// where the code has defect pictures, black otherwise, and how a picture
// row is keyed for that look-up.
namespace ObsCodeLinks {

// UnitID, HwID, code and audit number (0 or 1) run together, e.g.
// "1207ABC3B10".
QString pictureKey(quint32 nUnitID, const QString &sHwID, const QString &sCode, int nAudit);

// The picture keys of the units that sUnitsSelect (a sub-select of UnitIDs)
// lists, read in one statement on the shared connection. Without double
// auditing every key ends in 0. Empty when the statement fails.
QStringList readPictureKeys(const QString &sUnitsSelect, bool bDoubleAuditing);
// The statement readPictureKeys runs.
QString pictureKeysStatement(const QString &sUnitsSelect, bool bDoubleAuditing);

// The links joined by single spaces. The code is the link's target and text,
// escaped for HTML in both places.
QString links(const QStringList &codes, const std::function<bool(const QString &)> &hasPictures);

// The code a clicked link's target stands for. The grid hands the target
// over as written in the HTML, entities included.
QString codeOfLink(const QString &sHref);

} // namespace ObsCodeLinks
