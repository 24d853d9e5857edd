#pragma once

#include <QDate>

// The workstation's date as the advanced search reads it: the month and
// year keywords and the date dialog's "today". Tests fix it; the server's
// date (CURDATE()) is the server's business.
class ZlcSearchClock
{
public:
    static QDate today();
    // An invalid date gives the real clock back.
    static void setTodayForTests(const QDate &date);
};
