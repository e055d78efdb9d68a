"""Reads an export back with an independent reader and compares every cell with
the table's values (make_table.py), as the format documents them: Windows-1252
formats write '?' for characters that code page lacks and cut a field to the
format's limit; UTF-8 formats give every character back.

usage: check_export.py FORMAT FILE JSON_PATH [MAX_RECORDS]
Prints "OK" and the number of records checked, or what differs.
"""
import datetime
import json
import subprocess
import sys
import xml.etree.ElementTree as ET

fmt, path, json_path = sys.argv[1], sys.argv[2], sys.argv[3]
max_records = int(sys.argv[4]) if len(sys.argv) > 4 else None
data = json.load(open(json_path, encoding="utf-8"))
names, rows = data["names"], data["rows"]
if max_records is not None:
    rows = rows[:max_records]
problems = []


def to1252(v):
    out = []
    for c in v:
        try:
            c.encode("cp1252")
            out.append(c)
        except UnicodeEncodeError:
            out.append("?")
    return "".join(out)


def cut_utf8(v, limit):
    b = v.encode("utf-8")
    if len(b) <= limit:
        return v
    return b[:limit].decode("utf-8", errors="ignore")


def same(where, got, want):
    if got != want and len(problems) < 10:
        problems.append("%s: got %r, want %r" % (where, str(got)[:80], str(want)[:80]))


def number_column(j):
    values = [r[j] for r in rows if r[j] != ""]
    def plain(v):
        s = v[1:] if v.startswith("-") else v
        if not s or (len(s.split(".")[0]) > 1 and s.startswith("0")):
            return False
        try:
            float(v)
        except ValueError:
            return False
        return all(c.isdigit() or c in ".-" for c in v)
    return bool(values) and all(plain(v) for v in values)


def BARE(text):
    """An unquoted field of LibreOffice's CSV that is no plain number (a date as its format shows it)."""
    return ("bare", text)


def typed_csv(text):
    """Rows of LibreOffice's CSV: quoted fields as texts, unquoted ones as numbers
    (or BARE when they are not plain numbers, "" when empty)."""
    rows, row, i, n = [], [], 0, len(text)
    while i < n:
        if text[i] == '"':
            j, value = i + 1, []
            while True:
                k = text.index('"', j)
                value.append(text[j:k])
                if text.startswith('""', k):
                    value.append('"')
                    j = k + 2
                else:
                    i = k + 1
                    break
            row.append("".join(value))
        else:
            j = i
            while j < n and text[j] not in ",\r\n":
                j += 1
            field = text[i:j]
            try:
                row.append(float(field) if field else "")
            except ValueError:
                row.append(BARE(field))
            i = j
        if i >= n or text[i] in "\r\n":
            rows.append(row)
            row = []
            i += 2 if text.startswith("\r\n", i) else 1
        else:
            i += 1  # the comma
    return rows


def check_grid(grid, expect):
    same("rows", len(grid), len(rows) + 1)
    for j, n in enumerate(names):
        same("name %d" % j, grid[0][j] if j < len(grid[0]) else None, expect(n, -1, j))
    for i, r in enumerate(rows):
        if i + 1 >= len(grid):
            break
        for j, v in enumerate(r):
            got = grid[i + 1][j] if j < len(grid[i + 1]) else None
            same("cell %d,%d" % (i, j), got, expect(v, i, j))


if fmt == "xls":
    import xlrd
    book = xlrd.open_workbook(path)
    s = book.sheet_by_index(0)
    grid = [[c.value for c in s.row(i)] for i in range(s.nrows)]
    check_grid(grid, lambda v, i, j: to1252(v)[:255])
elif fmt == "dbf":
    import dbfread
    t = dbfread.DBF(path, char_decode_errors="strict")
    field_names = [f.name for f in t.fields]
    same("field count", len(field_names), len(names))
    same("unique names", len(set(n.upper() for n in field_names)), len(names))
    for n, want in zip(field_names, names):
        if not (len(n.encode("cp1252")) <= 10 and to1252(want)[:10].startswith(n[:6].rstrip("0123456789"))):
            same("field name", n, to1252(want)[:10])
    grid = [[to1252(n)[:10] for n in names]] + [list(rec.values()) for rec in t]
    check_grid(grid, lambda v, i, j: to1252(v)[:10] if i < 0 else to1252(v)[:254].rstrip(" "))
elif fmt == "xlsx":
    import openpyxl
    book = openpyxl.load_workbook(path, read_only=True)
    s = book.worksheets[0]
    grid = [list(r) for r in s.iter_rows(values_only=True)]
    book.close()
    full = openpyxl.load_workbook(path) if len(rows) < 100 else None
    if full is not None:
        ws = full.worksheets[0]
        same("frozen", ws.freeze_panes, "A2")
        same("filter", ws.auto_filter.ref is not None, True)
        same("bold header", all(c.font.b for c in ws[1] if c.value is not None), True)
    numbers = [number_column(j) for j in range(len(names))]

    def expect(v, i, j):
        if i < 0:
            return v
        if v == "":
            return None
        if names[j] == "Day":
            try:
                return datetime.datetime.strptime(v, "%d/%m/%Y")
            except ValueError:
                return v
        if numbers[j]:
            return float(v) if "." in v or "e" in v.lower() else int(v)
        return cut_utf8(v, 32767)
    check_grid(grid, expect)
elif fmt in ("html", "xml"):
    if fmt == "html":
        # xmllint reads the page by its META charset and hands it on as UTF-8 XML.
        out = subprocess.run(["/usr/bin/xmllint", "--html", "--xmlout", "--encode", "UTF-8", path],
                             capture_output=True)
        root = ET.fromstring(out.stdout)
        trs = root.iter("tr")
        grid = [["".join(td.itertext()) for td in tr.iter("td")] for tr in trs]
    else:
        lint = subprocess.run(["/usr/bin/xmllint", "--noout", path], capture_output=True, text=True)
        same("well-formed", lint.returncode, 0)
        root = ET.parse(path).getroot()
        records = list(root.iter("record"))
        grid = [[c.tag for c in records[0]] if records else []]
        grid += [[c.text or "" for c in rec] for rec in records]
    check_grid(grid, lambda v, i, j: v.replace(" ", "_") if (i < 0 and fmt == "xml") else v)
elif fmt.startswith("ssconvert-"):
    # Gnumeric's own reader, by way of its CSV output; the text columns only.
    import csv
    import io
    out = subprocess.run(["ssconvert", "--export-type=Gnumeric_stf:stf_csv", path, "fd://1"],
                         capture_output=True)
    # Gnumeric shows a dBase file's field names with their bytes undecoded.
    errors = "replace" if fmt == "ssconvert-dbf" else "strict"
    grid = list(csv.reader(io.StringIO(out.stdout.decode("utf-8", errors=errors))))
    # A page carries no cell types: Gnumeric reads 007 and =1+2 in one as a number and a formula.
    kept = ("Name", "Town") if fmt == "ssconvert-html" else ("Name", "Town", "Note", "Code")
    text_columns = [j for j, n in enumerate(names) if n in kept]
    limit = {"ssconvert-xls": 255, "ssconvert-dbf": 254}.get(fmt)
    conv = to1252 if fmt in ("ssconvert-xls", "ssconvert-dbf") else (lambda v: v)
    grid = [[g[j] if j < len(g) else None for j in text_columns] for g in grid]
    names = [names[j] for j in text_columns]
    rows = [[r[j] for j in text_columns] for r in rows]
    check_grid(grid, lambda v, i, j: conv(v)[:limit] if limit else conv(v))
elif fmt.startswith("soffice-"):
    # LibreOffice's own readers, by way of its CSV output in UTF-8, in which text
    # cells are quoted and number cells are not: a number column must come back
    # as numbers (they sum), a text column as texts.
    import os
    import tempfile
    ext = fmt[len("soffice-"):]
    with tempfile.TemporaryDirectory() as tmp:
        args = ["soffice", "--headless", "-env:UserInstallation=file://" + tmp + "/profile"]
        # A page opens in the spreadsheet only when asked; a dBase file is read in
        # the code page given here (without it, in DOS Latin-1 whatever the file says).
        args += {"html": ["--infilter=HTML (StarCalc)"], "dbf": ["--infilter=dBase:ANSI"]}.get(ext, [])
        args += ["--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76,1", "--outdir", tmp, path]
        run = subprocess.run(args, capture_output=True, timeout=900)
        converted = os.path.join(tmp, os.path.splitext(os.path.basename(path))[0] + ".csv")
        if not os.path.exists(converted):
            problems.append("soffice: %r" % run.stderr[-300:])
            grid = []
        else:
            with open(converted, encoding="utf-8", newline="") as f:
                grid = typed_csv(f.read())
    if ext == "html":
        # The page's title comes before the table and its footer after it; a page
        # carries no cell types (007 is read as 7).
        while grid and grid[0][:1] != [names[0]]:
            grid.pop(0)
        while len(grid) > len(rows) + 1 and all(v in ("", BARE("")) for v in grid[-1][1:]):
            grid.pop()
        text_columns = [j for j, n in enumerate(names) if n in ("Name", "Town")]
        grid = [[g[j] if j < len(g) else None for j in text_columns] for g in grid]
        names = [names[j] for j in text_columns]
        rows = [[r[j] for j in text_columns] for r in rows]
        check_grid(grid, lambda v, i, j: v)
    elif ext == "dbf":
        # The header row holds "NAME,C,WIDTH".
        if grid:
            grid[0] = [n.rsplit(",", 2)[0] for n in grid[0]]
        check_grid(grid, lambda v, i, j: to1252(v)[:10] if i < 0 else to1252(v)[:254].rstrip(" "))
    elif ext == "xls":
        check_grid(grid, lambda v, i, j: to1252(v)[:255])
    else:
        numbers = [number_column(j) for j in range(len(names))]

        def expect(v, i, j):
            if i < 0 or v == "":
                return v
            if names[j] == "Day":
                try:
                    return BARE(datetime.datetime.strptime(v, "%d/%m/%Y").strftime("%d/%m/%Y"))
                except ValueError:
                    return v
            return float(v) if numbers[j] else cut_utf8(v, 32767)
        check_grid(grid, expect)
else:
    problems.append("unknown format " + fmt)

print("\n".join(problems) if problems else "OK %d" % len(rows))
