#!/usr/bin/env python3
"""Rewrites the README's settings section from the game's own listing.

    scripts/readme-settings.py [BUILD]    (default: build)

The section sits between the marker lines below; the test
SettingsFile.TheReadmeListsEverySettingTheGameDeclaresAndNoOther fails
until it matches `brindlewisp --list-settings`.
"""
import os
import subprocess
import sys

BEGIN = "<!-- settings: the output of brindlewisp --list-settings -->\n"
END = "<!-- end of settings -->"

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build")
listing = subprocess.run([os.path.join(build, "app", "brindlewisp"), "--list-settings"],
                         check=True, capture_output=True, text=True).stdout
path = os.path.join(root, "README.md")
text = open(path, encoding="utf-8").read()
start, stop = text.find(BEGIN), text.find(END)
if start < 0 or stop < start:
    sys.exit("README.md: the settings markers are missing")
open(path, "w", encoding="utf-8").write(text[:start + len(BEGIN)] + listing + text[stop:])
