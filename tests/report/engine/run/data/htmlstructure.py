"""Reads an HTML document with Python's own parser and prints its structure
as JSON: the document type, every element with its attributes, parent and
text, the comments, and the style rules (those of the inline style element,
or of the style-sheet file given as the second argument)."""

import json
import re
import sys
from html.parser import HTMLParser

VOID = {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "param", "source"}


class Structure(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.elements = []
        self.stack = []
        self.comments = []
        self.doctype = ""
        self.style = ""

    def handle_decl(self, decl):
        self.doctype = decl

    def handle_starttag(self, tag, attrs):
        parent = self.stack[-1] if self.stack else -1
        self.elements.append({"tag": tag, "attrs": {k: (v if v is not None else "") for k, v in attrs},
                              "parent": parent, "text": ""})
        if tag not in VOID:
            self.stack.append(len(self.elements) - 1)

    def handle_startendtag(self, tag, attrs):
        self.handle_starttag(tag, attrs)
        if tag not in VOID:
            self.stack.pop()

    def handle_endtag(self, tag):
        for i in range(len(self.stack) - 1, -1, -1):
            if self.elements[self.stack[i]]["tag"] == tag:
                del self.stack[i:]
                return

    def handle_data(self, data):
        for index in self.stack:
            self.elements[index]["text"] += data
        if self.stack and self.elements[self.stack[-1]]["tag"] == "style":
            self.style += data

    def handle_comment(self, data):
        self.comments.append(data)


def rules(css):
    found = {}
    for selector, declarations in re.findall(r"([^{}]+)\{([^{}]*)\}", css):
        found[selector.strip()] = declarations
    return found


def main():
    with open(sys.argv[1], encoding="utf-8") as document:
        parser = Structure()
        parser.feed(document.read())
        parser.close()
    css = parser.style
    if len(sys.argv) > 2:
        with open(sys.argv[2], encoding="utf-8") as sheet:
            css = sheet.read()
    print(json.dumps({"doctype": parser.doctype, "elements": parser.elements, "comments": parser.comments,
                      "rules": rules(css)}))


main()
