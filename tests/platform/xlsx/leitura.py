#!/usr/bin/python3
"""Prints what openpyxl reads from a .xlsx file, one fact per line (tab-separated):

  aba NAME | congelado CELL | largura LETTER WIDTH
  celula REF TYPE VALUE NUMBER_FORMAT BOLD FILL

TYPE is the Python type openpyxl gives (datetime for date cells), BOLD is
"negrito" or "-", FILL the solid fill's colour or "-". Empty cells are skipped;
carriage returns, line feeds and tabs of texts are shown as \\r, \\n and \\t.
"""
import sys

import openpyxl


def number(v):
    return ("%.15g" % v) if isinstance(v, float) else str(v)


def main():
    wb = openpyxl.load_workbook(sys.argv[1])
    ws = wb.active
    print("abas", len(wb.sheetnames), sep="\t")
    print("aba", ws.title, sep="\t")
    print("congelado", ws.freeze_panes or "-", sep="\t")
    for letter, dim in sorted(ws.column_dimensions.items(), key=lambda kv: (len(kv[0]), kv[0])):
        if dim.customWidth:
            print("largura", letter, number(dim.width), sep="\t")
    for row in ws.iter_rows():
        for c in row:
            if c.value is None:
                continue
            v = c.value
            kind = type(v).__name__
            text = v.isoformat(" ") if kind == "datetime" else number(v) if kind in ("int", "float") else v
            fill = c.fill.fgColor.rgb if c.fill.fill_type == "solid" else "-"
            print("celula", c.coordinate, kind, text.replace("\r", "\\r").replace("\n", "\\n").replace("\t", "\\t"), c.number_format,
                  "negrito" if c.font.b else "-", fill, sep="\t")


if __name__ == "__main__":
    main()
