/*
 * Gives the system date unless a valid fixed date was set process-wide.
 */
#include "selection/zlcsearchclock.h"

namespace {
QDate g_fixedToday;
}

QDate ZlcSearchClock::today()
{
    return g_fixedToday.isValid() ? g_fixedToday : QDate::currentDate();
}

void ZlcSearchClock::setTodayForTests(const QDate &date)
{
    g_fixedToday = date;
}
