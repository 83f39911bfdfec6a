#!/usr/bin/env python3
"""Prints the tree Python's plistlib reads from each property list as canonical JSON.

Usage: plist_to_json.py FILE...
One output line per file: the file name as given, a tab, then either the JSON or
"ERROR: " and plistlib's message. The JSON tags every value with its type and keeps
dictionary order, so our reader's dump of the same file must be the identical text:
  {"dict":[[key,value],...]}  {"array":[value,...]}  {"string":text}
  {"integer":n}  {"real":"<16 hex digits of the IEEE bits>" or "nan"}  {"bool":b}
  {"date":"YYYY-MM-DDTHH:MM:SSZ"}  {"data":"<hex>"}
JSON is written with json.dumps(ensure_ascii=True, separators=(",", ":")).
"""
import datetime
import json
import math
import plistlib
import struct
import sys


def canonical(value):
    if isinstance(value, bool):
        return {"bool": value}
    if isinstance(value, int):
        return {"integer": value}
    if isinstance(value, float):
        return {"real": "nan" if math.isnan(value) else struct.pack(">d", value).hex()}
    if isinstance(value, str):
        return {"string": value}
    if isinstance(value, bytes):
        return {"data": value.hex()}
    if isinstance(value, datetime.datetime):
        return {"date": "%04d-%02d-%02dT%02d:%02d:%02dZ" % (
            value.year, value.month, value.day, value.hour, value.minute, value.second)}
    if isinstance(value, list):
        return {"array": [canonical(item) for item in value]}
    if isinstance(value, dict):
        return {"dict": [[key, canonical(item)] for key, item in value.items()]}
    raise TypeError("unexpected %s" % type(value).__name__)


def main(paths):
    for path in paths:
        try:
            with open(path, "rb") as handle:
                text = json.dumps(canonical(plistlib.load(handle)), ensure_ascii=True,
                                  separators=(",", ":"))
        except Exception as error:  # report, keep going with the other files
            text = "ERROR: %s" % str(error).replace("\n", " ")
        print("%s\t%s" % (path, text))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
