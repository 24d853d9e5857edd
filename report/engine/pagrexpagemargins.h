/*
 * Holds the four page margins with their defaults and compares them exactly, without a tolerance
 * for rounding.
 */
#pragma once

// The paper's margins in millimetres.
struct PagrexPageMargins
{
    double top = 15;
    double bottom = 15;
    double left = 20;
    double right = 20;

    bool operator==(const PagrexPageMargins &other) const
    {
        return top == other.top && bottom == other.bottom && left == other.left && right == other.right;
    }
};
