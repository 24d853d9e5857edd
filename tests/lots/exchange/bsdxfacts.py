# Reads a lot exchange file as an outside reader would and prints what the
# tests check, as one JSON object: the archive's entry names, whether the
# document is indented, the path and type of every value that is not a
# string, and the document itself.
import json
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
found = set()
non_strings(document, "", found)
print(json.dumps({
    "names": names,
    "indented": text.startswith("{\n") and "\n    " in text,
    "nonStrings": sorted(found),
    "document": document,
}))
