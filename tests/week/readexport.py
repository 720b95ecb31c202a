#!/usr/bin/python3
"""Reads an export back with real parsers and prints what they found as JSON.

readexport.py csv FILE  -> a list of rows (lists of texts), the header first
readexport.py ics FILE  -> {"tzids": [...], "events": [{uid, start, end, tzid, summary, description}]}
"""
import csv
import json
import sys


def read_csv(path):
    # utf-8-sig: the byte order mark is for spreadsheets, not part of the first field.
    with open(path, newline="", encoding="utf-8-sig") as f:
        return [row for row in csv.reader(f, strict=True)]


def read_ics(path):
    import icalendar

    with open(path, "rb") as f:
        calendar = icalendar.Calendar.from_ical(f.read())
    events = []
    for event in calendar.walk("VEVENT"):
        start = event.decoded("DTSTART")
        end = event.decoded("DTEND")
        events.append(
            {
                "uid": str(event["UID"]),
                "start": start.isoformat(),
                "end": end.isoformat(),
                "startUtc": start.astimezone(__import__("datetime").timezone.utc).isoformat(),
                "endUtc": end.astimezone(__import__("datetime").timezone.utc).isoformat(),
                "tzid": str(event["DTSTART"].params.get("TZID", "")),
                "summary": str(event["SUMMARY"]),
                "description": str(event["DESCRIPTION"]),
            }
        )
    tzids = [str(tz["TZID"]) for tz in calendar.walk("VTIMEZONE")]
    return {"tzids": tzids, "events": events}


if __name__ == "__main__":
    kind, path = sys.argv[1], sys.argv[2]
    result = read_csv(path) if kind == "csv" else read_ics(path)
    json.dump(result, sys.stdout, ensure_ascii=True)
