"""Reads workbooks side by side with openpyxl and prints "equal" with the
number of cells compared when every one holds the same cells as the first
(the same values and number formats, row by row), else the first cell that
differs.

    samecells.py first.xlsx other.xlsx ...
"""
import itertools
import sys

import openpyxl


def cells(path):
    sheet = openpyxl.load_workbook(path, read_only=True).active
    for row in sheet.iter_rows():
        yield [(cell.value, cell.number_format) for cell in row]


def main(paths):
    rows = [cells(path) for path in paths]
    compared = 0
    for number, row_set in enumerate(itertools.zip_longest(*rows), start=1):
        first = row_set[0]
        for path, row in zip(paths[1:], row_set[1:]):
            if row != first:
                print("NO: row %d of %s differs from %s: %r against %r" % (number, path, paths[0], row, first))
                return 1
        compared += len(first or [])
    print("equal (%d cells)" % compared)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
