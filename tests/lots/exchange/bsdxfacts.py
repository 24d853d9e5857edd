# Reads a lot exchange file as an outside reader would and prints what the
# tests check, as one JSON object: the archive's entry names, whether the
# document is indented, the path and type of every value that is not a
# string, and the document itself.
import json
import re
import sys
import zipfile


def non_strings(value, path, found):
    if isinstance(value, dict):
        for key, item in value.items():
            non_strings(item, path + "." + key, found)
    elif isinstance(value, list):
        for item in value:
            non_strings(item, path + "[]", found)
    elif not isinstance(value, str):
        found.add(path + ":" + type(value).__name__)


with zipfile.ZipFile(sys.argv[1]) as archive:
    if archive.testzip() is not None:
        sys.exit("damaged archive")
    names = archive.namelist()
    text = archive.read("Lot.json").decode("utf-8")

document = json.loads(text)
# The indented form, four spaces a level, as Python writes it too; empty
# arrays and objects may be split over two lines.
empty = re.compile(r"([\[{])\s+([\]}])")
indented = empty.sub(r"\1\2", text.rstrip("\n")) == json.dumps(document, indent=4, ensure_ascii=False)
found = set()
non_strings(document, "", found)
print(json.dumps({
    "names": names,
    "indented": indented,
    "nonStrings": sorted(found),
    "document": document,
}))
