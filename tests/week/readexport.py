#!/usr/bin/python3
"""Reads an export back with real parsers and prints what they found as JSON.

readexport.py csv FILE  -> a list of rows (lists of texts), the header first
readexport.py ics FILE  -> {"tzids": [...], "events": [{uid, start, end, tzid, summary, description}]}
readexport.py tz FILE   -> the first VTIMEZONE as the parser builds a zone from it:
                           [[transition instant in UTC, offset after it in seconds], ...]
"""
import csv
import datetime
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
        if not isinstance(start, datetime.datetime):  # a whole day: its date at midnight UTC
            start = datetime.datetime.combine(start, datetime.time(), datetime.timezone.utc)
            end = datetime.datetime.combine(end, datetime.time(), datetime.timezone.utc)
        events.append(
            {
                "uid": str(event["UID"]),
                "start": start.isoformat(),
                "end": end.isoformat(),
                "startUtc": start.astimezone(datetime.timezone.utc).isoformat(),
                "endUtc": end.astimezone(datetime.timezone.utc).isoformat(),
                "tzid": str(event["DTSTART"].params.get("TZID", "")),
                "summary": str(event["SUMMARY"]),
                "description": str(event["DESCRIPTION"]),
            }
        )
    tzids = [str(tz["TZID"]) for tz in calendar.walk("VTIMEZONE")]
    return {"tzids": tzids, "events": events}


def read_tz(path):
    import icalendar

    with open(path, "rb") as f:
        calendar = icalendar.Calendar.from_ical(f.read())
    zone = calendar.walk("VTIMEZONE")[0].to_tz()
    return [
        [at.isoformat() + "+00:00", int(info[0].total_seconds())]
        for at, info in zip(zone._utc_transition_times, zone._transition_info)
    ]


if __name__ == "__main__":
    kind, path = sys.argv[1], sys.argv[2]
    result = {"csv": read_csv, "ics": read_ics, "tz": read_tz}[kind](path)
    json.dump(result, sys.stdout, ensure_ascii=True)
