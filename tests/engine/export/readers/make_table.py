"""Writes the table the reader tests export: accents, the euro sign, characters
Windows-1252 lacks (in the UTF-8 table only), markup characters, fields over 255
bytes, numbers, dates and codes with leading zeros; or, with "wide", 250 columns.

usage: make_table.py ENCODING CSV_PATH JSON_PATH RECORDS [wide]
The JSON file holds the column names and the records as the table means them.
"""
import json
import sys

encoding, csv_path, json_path, count = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
wide = len(sys.argv) > 5 and sys.argv[5] == "wide"
utf8 = encoding.lower().replace("-", "") == "utf8"

if wide:
    names = ["Column number %d" % (j + 1) for j in range(250)]
    rows = [["r%dc%d" % (i, j) for j in range(250)] for i in range(count)]
else:
    names = ["Name", "Town", "Amount", "Day", "Code", "Note", "Long", "Ortsteil_ü"]
    rows = [
        ["Müller", "Straße €", "12.5", "05/03/2001", "007", "<b>\"x\" & y</b>", "é" * 300, "Čech ü" if utf8 else "Šech ü"],
        ["Åsa Ω 中" if utf8 else "Åsa Œ", "Zürich 😀" if utf8 else "Zürich ‰", "-3", "sometime", "0123",
         "=1+2", "x" * 254 + "üy" + "ü" * 40000, "a < b & c > d"],
        ["", "", "", "", "", "", "", ""],
    ]
    for k in range(3, count):
        rows.append(["Name %d" % k, "Town é %d" % k, str(k * 1.25),
                     "%02d/%02d/%d" % (k % 28 + 1, k % 12 + 1, 1990 + k % 30),
                     "%05d" % k, "n'%d" % k, "long %d" % k, "o%d" % k])
    rows = rows[:count]

def field(v):
    assert ";" not in v and "\n" not in v  # read without a quote character
    return v

with open(csv_path, "wb") as f:
    for r in [names] + rows:
        f.write((";".join(field(v) for v in r) + "\r\n").encode("utf-8" if utf8 else "cp1252"))
with open(json_path, "w", encoding="utf-8") as f:
    json.dump({"names": names, "rows": rows}, f)
