#!/usr/bin/env python3
"""gendoc.py - writes the viewer benchmark's HTML document.

    bench/gendoc.py [-s MEGABYTES] [-o FILE]

The document (10 MB unless -s says otherwise; standard output unless -o)
is made of chapters (h1), sections (h2) and subsections (h3) holding
paragraphs with links, bold and emphasised words and the entities
&amp; &lt; &gt; &quot; &nbsp; &copy;, lists, <pre> blocks and rules, in
<div> wrappers carrying class and id attributes, some of them split over
lines as real pages have them. The same size gives the same bytes on every
run: the words come from a fixed linear congruential generator, not from
the random module.
"""
import argparse
import sys

WORDS = (
    "the of and to in is that for it as with was on be by this are from at or "
    "an which have not has but all were when there can more if will one about "
    "their time so some what up out would them into other than then these two "
    "document viewer script tag entity attribute margin console layout word "
    "dictionary stack list heading paragraph chapter section screen window line "
    "column cursor mark search page reader author printer keyboard terminal file "
    "text value number name table index block cell field buffer record report"
).split()

ENTITIES = ("&amp;", "&lt;", "&gt;", "&quot;", "&nbsp;", "&copy;")

CODE_LINES = (
    ": square ( n -- n*n ) dup * ;",
    "if (a &lt; b &amp;&amp; b &gt; c) return &quot;between&quot;;",
    "    for (i = 0; i &lt; n; i++) total += cell[i];",
    "<b>not a tag here</b> is written &lt;b&gt; in a pre block",
    "10 0 do i . loop cr",
    "    printf(&quot;%d items\\n&quot;, count);",
)


class Lcg:
    """A 32-bit linear congruential generator (Numerical Recipes constants)."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def below(self, n):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return (self.state >> 8) % n


def sentence(rng, serial):
    """One sentence of 6 to 20 words, with the odd entity, link or bold word."""
    out = []
    for k in range(6 + rng.below(15)):
        w = WORDS[rng.below(len(WORDS))]
        roll = rng.below(40)
        if roll == 0:
            w = ENTITIES[rng.below(len(ENTITIES))] + w
        elif roll == 1:
            w = f'<a href="https://example.org/{w}/{serial}.html" class="ref">{w}</a>'
        elif roll == 2:
            w = f"<b>{w}</b>"
        elif roll == 3:
            w = f"<em>{w}</em>"
        elif roll == 4:
            w = w + " " + ENTITIES[rng.below(len(ENTITIES))]
        out.append(w)
    text = " ".join(out)
    return text[0].upper() + text[1:] + "."


def wrap(text, width=72):
    """Breaks text at blanks into lines of about `width` characters."""
    lines, line = [], ""
    for w in text.split(" "):
        if line and len(line) + 1 + len(w) > width:
            lines.append(line)
            line = w
        else:
            line = f"{line} {w}" if line else w
    if line:
        lines.append(line)
    return "\n".join(lines)


def paragraph(rng, serial):
    body = " ".join(sentence(rng, serial) for _ in range(2 + rng.below(5)))
    return f'<p id="p{serial}">\n{wrap(body)}\n</p>\n'


def items(rng, serial):
    tag = "ul" if rng.below(2) else "ol"
    lis = "".join(f"<li>{sentence(rng, serial)}</li>\n" for _ in range(2 + rng.below(5)))
    return f'<{tag} class="list">\n{lis}</{tag}>\n'


def pre_block(rng):
    lines = [CODE_LINES[rng.below(len(CODE_LINES))] for _ in range(3 + rng.below(8))]
    return '<pre class="code">\n' + "\n".join(lines) + "\n</pre>\n"


def block(rng, serial):
    """One element of a subsection's body."""
    roll = rng.below(10)
    if roll < 6:
        return paragraph(rng, serial)
    if roll < 8:
        return items(rng, serial)
    if roll < 9:
        return pre_block(rng)
    return "<hr>\n<p>\n" + wrap(sentence(rng, serial)) + "<br>\n" + \
        wrap(sentence(rng, serial)) + "\n</p>\n"


def document(limit):
    """Yields the document in pieces until about `limit` bytes are written."""
    rng = Lcg(11)
    yield ('<!DOCTYPE html>\n<html lang="en">\n<head>\n'
           '<title>vweaver viewer benchmark &copy; generated</title>\n'
           '<meta charset="us-ascii">\n</head>\n<body>\n')
    size, serial, chapter = 0, 0, 0
    while size < limit:
        chapter += 1
        piece = [f'<div\nclass="chapter"\nid="c{chapter}"\n>\n'
                 f"<h1>Chapter {chapter}: {sentence(rng, serial)[:-1]}</h1>\n"]
        for s in range(1, 4 + rng.below(3)):
            piece.append(f'<h2 id="s{chapter}-{s}">{chapter}.{s} '
                         f"{WORDS[rng.below(len(WORDS))].title()} &amp; "
                         f"{WORDS[rng.below(len(WORDS))]}</h2>\n")
            for t in range(1, 2 + rng.below(3)):
                piece.append(f"<h3>{chapter}.{s}.{t} The {WORDS[rng.below(len(WORDS))]}</h3>\n")
                piece.append('<div class="body">\n')
                for _ in range(3 + rng.below(6)):
                    serial += 1
                    piece.append(block(rng, serial))
                piece.append("</div>\n")
        piece.append("</div>\n")
        text = "".join(piece)
        size += len(text)
        yield text
    yield "<p>&copy; the end.</p>\n</body>\n</html>\n"


def main():
    ap = argparse.ArgumentParser(description="Writes the viewer benchmark's HTML document.")
    ap.add_argument("-s", "--size", type=float, default=10.0, help="size in MB (default 10)")
    ap.add_argument("-o", "--output", help="file to write (default: standard output)")
    args = ap.parse_args()
    limit = int(args.size * 1_000_000)
    out = open(args.output, "w", encoding="ascii", newline="\n") if args.output else sys.stdout
    with out:
        for piece in document(limit):
            out.write(piece)


if __name__ == "__main__":
    main()
