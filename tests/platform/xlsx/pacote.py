#!/usr/bin/python3
"""Checks a one-sheet .xlsx package part by part with zipfile and lxml.

Usage: pacote.py FILE [CHECK ...]

Every package is checked for what holds for all of them: the six entries in
order, Deflate, no byte-order mark, one line of XML each after the exact
declaration, and the fixed parts (content types, relationships, styles) as
they must stand. Each CHECK adds one case-specific fact:

  PART|XPATH|EXPECTED   the XPath (prefix m: main, r: relationships) gives EXPECTED
  PART|~|TEXT           the part's raw text contains TEXT
  PART|!~|TEXT          the part's raw text does not contain TEXT

PART is one of types, rels, workbook, workbookrels, styles, sheet. EXPECTED
and TEXT take \\t, \\n, \\r and \\\\ escapes. Prints one line per failure and
exits 1 when any check failed.
"""
import re
import sys
import zipfile

from lxml import etree

MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PKG_REL = "http://schemas.openxmlformats.org/package/2006/relationships"
CT = "http://schemas.openxmlformats.org/package/2006/content-types"
NS = {"m": MAIN, "r": REL}
DECL = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'

PARTS = [
    ("types", "[Content_Types].xml"),
    ("rels", "_rels/.rels"),
    ("workbook", "xl/workbook.xml"),
    ("workbookrels", "xl/_rels/workbook.xml.rels"),
    ("styles", "xl/styles.xml"),
    ("sheet", "xl/worksheets/sheet1.xml"),
]

# Each element as (tag, attributes in order, children): what the fixed parts
# must hold, tag by tag and attribute by attribute.
TYPES = (f"{{{CT}}}Types", [], [
    (f"{{{CT}}}Default", [("Extension", "rels"), ("ContentType", "application/vnd.openxmlformats-package.relationships+xml")], []),
    (f"{{{CT}}}Default", [("Extension", "xml"), ("ContentType", "application/xml")], []),
    (f"{{{CT}}}Override", [("PartName", "/xl/workbook.xml"), ("ContentType", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml")], []),
    (f"{{{CT}}}Override", [("PartName", "/xl/worksheets/sheet1.xml"), ("ContentType", "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml")], []),
    (f"{{{CT}}}Override", [("PartName", "/xl/styles.xml"), ("ContentType", "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml")], []),
])


def rel(id_, kind, target):
    return (f"{{{PKG_REL}}}Relationship", [("Id", id_), ("Type", f"{REL}/{kind}"), ("Target", target)], [])


RELS = (f"{{{PKG_REL}}}Relationships", [], [rel("rId1", "officeDocument", "xl/workbook.xml")])
WORKBOOK_RELS = (f"{{{PKG_REL}}}Relationships", [], [
    rel("rId1", "worksheet", "worksheets/sheet1.xml"),
    rel("rId2", "styles", "styles.xml"),
])


def m(tag, attrs=(), children=()):
    return (f"{{{MAIN}}}{tag}", list(attrs), list(children))


FONT = [m("sz", [("val", "11")]), m("name", [("val", "Calibri")]), m("family", [("val", "2")])]


def xf(fmt, font, fill, flags=()):
    return m("xf", [("numFmtId", fmt), ("fontId", font), ("fillId", fill), ("borderId", "0"), ("xfId", "0")] + list(flags))


NUMBER = [("applyNumberFormat", "1")]
STYLES = m("styleSheet", [], [
    m("numFmts", [("count", "1")], [m("numFmt", [("numFmtId", "164"), ("formatCode", "dd/mm/yyyy hh:mm")])]),
    m("fonts", [("count", "2")], [m("font", [], FONT), m("font", [], [m("b")] + FONT)]),
    m("fills", [("count", "3")], [
        m("fill", [], [m("patternFill", [("patternType", "none")])]),
        m("fill", [], [m("patternFill", [("patternType", "gray125")])]),
        m("fill", [], [m("patternFill", [("patternType", "solid")], [
            m("fgColor", [("rgb", "FFD9E1F2")]), m("bgColor", [("indexed", "64")])])]),
    ]),
    m("borders", [("count", "1")], [m("border", [], [m("left"), m("right"), m("top"), m("bottom"), m("diagonal")])]),
    m("cellStyleXfs", [("count", "1")], [m("xf", [("numFmtId", "0"), ("fontId", "0"), ("fillId", "0"), ("borderId", "0")])]),
    m("cellXfs", [("count", "7")], [
        xf("0", "0", "0"),
        xf("0", "1", "2", [("applyFont", "1"), ("applyFill", "1")]),
        xf("1", "0", "0", NUMBER),
        xf("4", "0", "0", NUMBER),
        xf("14", "0", "0", NUMBER),
        xf("164", "0", "0", NUMBER),
        xf("0", "1", "0", [("applyFont", "1")]),
    ]),
    m("cellStyles", [("count", "1")], [m("cellStyle", [("name", "Normal"), ("xfId", "0"), ("builtinId", "0")])]),
])

failures = []


def fail(text):
    failures.append(text)


def same_tree(el, expected, where):
    tag, attrs, children = expected
    if el.tag != tag:
        fail(f"{where}: element {el.tag}, expected {tag}")
        return
    got = list(el.attrib.items())
    if got != attrs:
        fail(f"{where}/{etree.QName(tag).localname}: attributes {got}, expected {attrs}")
    kids = [c for c in el if isinstance(c.tag, str)]
    if len(kids) != len(children):
        fail(f"{where}/{etree.QName(tag).localname}: {len(kids)} children, expected {len(children)}")
        return
    if (el.text or "").strip() or any((c.tail or "").strip() for c in kids):
        fail(f"{where}/{etree.QName(tag).localname}: unexpected text")
    for i, (c, e) in enumerate(zip(kids, children)):
        same_tree(c, e, f"{where}/{etree.QName(tag).localname}[{i + 1}]")


def unescape(text):
    return re.sub(r"\\(.)", lambda mt: {"t": "\t", "n": "\n", "r": "\r", "\\": "\\"}.get(mt.group(1), mt.group(0)), text)


def value(result):
    if isinstance(result, float):
        return str(int(result)) if result.is_integer() else repr(result)
    if isinstance(result, bool):
        return "true" if result else "false"
    if isinstance(result, list):
        return "|".join(r if isinstance(r, str) else etree.tostring(r, encoding="unicode") for r in result)
    return str(result)


def main():
    path = sys.argv[1]
    with zipfile.ZipFile(path) as z:
        if z.testzip() is not None:
            fail("corrupt entry " + z.testzip())
        infos = z.infolist()
        names = [i.filename for i in infos]
        if names != [p for _, p in PARTS]:
            fail(f"entries {names}")
            return
        raw = {}
        for (key, name), info in zip(PARTS, infos):
            if info.compress_type != zipfile.ZIP_DEFLATED:
                fail(f"{name}: compression {info.compress_type}, expected Deflate")
            data = z.read(info)
            if data.startswith(b"\xef\xbb\xbf"):
                fail(f"{name}: byte-order mark")
            text = data.decode("utf-8")
            raw[key] = text
            if not text.startswith(DECL + "<"):
                fail(f"{name}: does not start with the declaration and the root: {text[:80]!r}")
            # Line breaks may only stand inside cell texts.
            outside = re.sub(r"<t xml:space=\"preserve\">[^<]*</t>", "", text)
            if "\n" in outside or "\r" in outside:
                fail(f"{name}: more than one line")
    trees = {k: etree.fromstring(v.encode("utf-8")) for k, v in raw.items()}
    same_tree(trees["types"], TYPES, "")
    same_tree(trees["rels"], RELS, "")
    same_tree(trees["workbookrels"], WORKBOOK_RELS, "")
    same_tree(trees["styles"], STYLES, "")

    wb = trees["workbook"]
    if wb.tag != f"{{{MAIN}}}workbook" or wb.nsmap.get("r") != REL:
        fail(f"workbook root {wb.tag} {wb.nsmap}")
    kids = [c.tag for c in wb]
    if kids != [f"{{{MAIN}}}sheets"]:
        fail(f"workbook children {kids}")
    sheets = wb.findall("m:sheets/m:sheet", NS)
    if len(sheets) != 1 or list(sheets[0].attrib.keys()) != ["name", "sheetId", f"{{{REL}}}id"] \
            or sheets[0].get("sheetId") != "1" or sheets[0].get(f"{{{REL}}}id") != "rId1":
        fail("workbook sheet " + etree.tostring(wb, encoding="unicode"))

    ws = trees["sheet"]
    if ws.tag != f"{{{MAIN}}}worksheet" or ws.nsmap.get("r") != REL:
        fail(f"sheet root {ws.tag} {ws.nsmap}")
    kids = [etree.QName(c).localname for c in ws]
    if kids not in (["sheetViews", "sheetData"], ["sheetViews", "cols", "sheetData"]):
        fail(f"sheet children {kids}")
    views = ws.findall("m:sheetViews/m:sheetView", NS)
    if len(views) != 1 or list(views[0].attrib.items()) != [("tabSelected", "1"), ("workbookViewId", "0")]:
        fail("sheetView " + etree.tostring(ws.find("m:sheetViews", NS), encoding="unicode"))

    for check in sys.argv[2:]:
        part, expr, expected = check.split("|", 2)
        expected = unescape(expected)
        if expr == "~":
            if expected not in raw[part]:
                fail(f"{part} lacks {expected!r}")
        elif expr == "!~":
            if expected in raw[part]:
                fail(f"{part} holds {expected!r}")
        else:
            got = value(trees[part].xpath(expr, namespaces=NS))
            if got != expected:
                fail(f"{part} {expr}: {got!r}, expected {expected!r}")


if __name__ == "__main__":
    try:
        main()
    except Exception as e:  # a package that cannot even be opened is one failure
        fail(f"{type(e).__name__}: {e}")
    for f in failures:
        print(f)
    sys.exit(1 if failures else 0)
