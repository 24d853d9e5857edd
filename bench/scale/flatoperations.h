#pragma once

// The everyday operations whose cost follows what they show, not what the
// shop holds: each run through the program's own view or writer as a user
// starts it, against the statements it runs read raw. Every one works on
// rows of the same size at every scale (the 5,000-unit lot, one lot laid
// for the bin, one user), so that their times can be set against the times
// at the smallest scale.

#include <QString>

#include <functional>

#include "benchrounds.h"

namespace ScaleFlat {

// One round of an operation at one scale: the program's side and its raw
// statements, in ms (-1 where there is none).
struct Round {
    double program = -1;
    double raw = -1;
};

// Runs fProgram and fRaw once each, the program first in even rounds and
// second in odd ones, into *pRound; false, naming sName on stderr, when
// either fails.
bool oneRound(int nRound, const QString &sName, const std::function<double()> &fProgram,
              const std::function<double()> &fRaw, Round *pRound);

// What the operations need to know of the filled database.
struct Setup {
    quint32 nBigLot = 0;   // the 5,000-unit lot
    quint32 nFirstUnit = 0; // its first UnitID, the rest following on
    int nBigLotUnits = 0;
    QString sUser;     // a user with every right, in the program's globals
    QString sPassword; // and his password
};

// Each runs round nRound of the program's side and the raw side on the
// database the shared connection holds, so that the rounds of the scales
// can take turns, and returns false (with the reason on stderr) when it
// failed.

// The rounds an operation gets at every scale: more than the screens with
// targets of their own, since the figure is set against another scale's,
// and enough that the median of the rounds' ratios holds still: with seven,
// one run in two put one operation or another past its target and the next
// back within it.
const int kFlatRounds = 15;

// The units pane given the big lot, reloaded until its model holds every unit.
bool unitsPane(const Setup &setup, int nRound, Round *pRound);
// The devices pane given one unit after another of the big lot.
bool devicesPane(const Setup &setup, int nRound, Round *pRound);
// The big lot's units written to a workbook through the program's XLSX export.
bool exportLot(const Setup &setup, int nRound, Round *pRound);
// A lot of 500 units moved into the recycle bin.
bool recycleBinMove(int nRound, Round *pRound);
// The erasable devices tab of the big lot loaded and painted.
bool erasableDevices(const Setup &setup, int nRound, Round *pRound);
// A login through the login page, from the button to the open session.
bool login(const Setup &setup, int nRound, Round *pRound);
// The "Selected units" tab's quick search for a serial's part, until the
// found units are in the grid, on one scale alone: kFlatRounds paired
// rounds into *pRounds, each side the mean of a few calls where one takes
// a few milliseconds; *pFound is how many.
bool quickSearch(BenchRounds::Paired *pRounds, int *pFound);

} // namespace ScaleFlat
