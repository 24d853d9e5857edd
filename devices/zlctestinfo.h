#pragma once

#include <QString>

// The readable texts of one decoded test record.
struct ZlcTestInfo
{
    QString testName;
    QString model;
    QString serial;
    QString result;
    QString time;
    QString comments;
    QString user;

    bool isEmpty() const
    {
        return testName.isEmpty() && model.isEmpty() && serial.isEmpty() && result.isEmpty()
               && time.isEmpty() && comments.isEmpty() && user.isEmpty();
    }
};
