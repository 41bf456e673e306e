#!/usr/bin/env python3
"""Writes fuzz/vweaver.dict, the libFuzzer dictionary: every built-in word
(as `words` lists them), the pieces of the language's syntax, the file names
of the fuzz targets' fixtures, and the document tag syntax with the tags of
the document target's application.

    fuzz/make_dict.py build/vweaver fuzz/vweaver.dict
"""
import subprocess
import sys

SYNTAX = [" ", "\n", "\r\n", "\t", "\x1a", ": ", " ;", "{ ", "}", ".\" ", "\" ",
          "abort\" ", ".( ", ")", "( ", "\\ ", "-1", "65535", "2147483647",
          "-2147483648", "16777216", "92", "56", "1440", "496", "368", "112"]
FILES = ["lib.app", "text.txt", "app.bin", "script.app", "doc.sgm", "inner.sgm",
         "/dev/zero"]
TAGS = ["<", ">", "</", "/>", "&", ";", "=", "\"", "'", "<!--", "-->", "<!",
        "&amp;", "&lt;", "&gt;", "&pct;", "&none;", " name=\"", " href=\"",
        " src=\"", " class=", "<p>", "</p>", "<title>", "</title>", "<h1>",
        "</h1>", "<b>", "</b>", "<a href=\"", "</a>", "<img src=\"", "<hr>",
        "<verb>", "</verb>", "<prev>", "<next>", "<seek>", "<find>", "<key>",
        "<margin>", "<flags>", "<vec>", "<mark>", "<inner>", "<abort>", "<end>"]


def quoted(text):
    out = ""
    for c in text:
        if c in "\\\"":
            out += "\\" + c
        elif ord(c) < 32 or ord(c) > 126:
            out += "\\x%02X" % ord(c)
        else:
            out += c
    return '"' + out + '"'


def main(program, path):
    shown = subprocess.run([program], input=b"words\n", capture_output=True).stdout
    body = shown.decode("latin-1").split("Core:")[1].split("Read Error")[0]
    words = sorted({w for w in body.split() if w != "V-Weaver>"})
    lines = ["# vweaver.dict - libFuzzer dictionary, written by fuzz/make_dict.py:",
             "# the built-in words, the language's syntax, the fixtures' file names",
             "# and the document tag syntax.", ""]
    lines += ["w%d=%s" % (i, quoted(w)) for i, w in enumerate(words)]
    lines += [""] + ["s%d=%s" % (i, quoted(s)) for i, s in enumerate(SYNTAX + FILES + TAGS)]
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")
    print("%d words, %d other entries" % (len(words), len(SYNTAX + FILES + TAGS)))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
