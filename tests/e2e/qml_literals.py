#!/usr/bin/env python3
"""Fails when a view or kit piece holds a colour or a size literal: those live in the theme (shell/Tema.qml).

Usage: qml_literals.py FILE_OR_FOLDER...   (folders are searched for *.qml; the theme itself,
Tema.qml, is where the literals belong and is passed over)

A colour literal is a "#..." string, a quoted colour name given to a colour property, or a
Qt.rgba/rgb/hsla/hsva/tint/lighter/darker call. A size literal is a number other than 0 and 1 in
the value of a size property (widths, heights, x/y, margins, paddings, spacings, radii, font sizes,
and the views' own altura*/largura*/raio*/margem*/espaco* properties); a number that multiplies or
divides (2 * Tema.margem, (parent.width - width) / 2) is structure, not a size, and passes.
A drawn picture (IconeRelogio, IconeLupa) takes its size from the theme and draws on its own grid:
each coordinate is a count of its `unidade` (`x: 37.5 * relogio.unidade`, with `unidade` the
picture's size over the grid's side), so the drawing scales with the size and passes as a factor.
Prints file:line: what, for each one found, and exits 1 if there was any.
"""
import re
import sys

from qml_views import views

SIZE_NAME = re.compile(
    r"^(x|y|width|height|implicitwidth|implicitheight|contentwidth|contentheight|spacing|rowspacing"
    r"|columnspacing|radius|margins|leftmargin|rightmargin|topmargin|bottommargin|padding|leftpadding"
    r"|rightpadding|toppadding|bottompadding|horizontalpadding|verticalpadding|leftinset|rightinset"
    r"|topinset|bottominset|horizontalcenteroffset|verticalcenteroffset|preferredwidth|preferredheight"
    r"|minimumwidth|minimumheight|maximumwidth|maximumheight|pixelsize|pointsize|letterspacing"
    r"|wordspacing|cellwidth|cellheight|(altura|largura|raio|margem|espaco|tamanho)\w*)$")
COLOR_NAME = re.compile(r"(^|\.)(color|\w*Color|cor\w*)$")
COLOR_CALL = re.compile(r"\bQt\.(rgba|rgb|hsla|hsva|tint|lighter|darker)\s*\(")
THEME = "Tema.qml"
HEX_COLOR = re.compile(r"^#[0-9A-Fa-f]{3,8}$")
NUMBER = re.compile(r"(?<![\w.])(\d+(?:\.\d+)?)(?![\w.])")
STRING = re.compile(r'"(?:[^"\\]|\\.)*"|\'(?:[^\'\\]|\\.)*\'')
# A regular expression literal after '(' ',' ':' '=' (validators): its digits are no sizes.
REGEX = re.compile(r"(?<=[(,:=])\s*/(?:[^/\\\n]|\\.)+/[gimsuy]*")
ASSIGN = re.compile(r"^\s*(?:readonly\s+)?(?:required\s+)?(?:property\s+[\w<>.]+\s+)?([A-Za-z_][\w.]*)\s*:(?!:)\s*(.*)$")
CONTINUATION = re.compile(r"^\s*([?:+\-*/|&]|\)|\.)")


def strip_comment(line):
    """The line without its // comment, strings kept (a // inside a string is not a comment)."""
    out, i, quote = [], 0, None
    while i < len(line):
        c = line[i]
        if quote:
            out.append(c)
            if c == "\\" and i + 1 < len(line):
                out.append(line[i + 1])
                i += 1
            elif c == quote:
                quote = None
        elif c in "\"'":
            quote = c
            out.append(c)
        elif line.startswith("//", i):
            break
        else:
            out.append(c)
        i += 1
    return "".join(out)


def segments(code):
    """The `name: value` pieces of a line: `Text { x: 4; width: 8 }` gives two."""
    for part in re.split(r"[;{}]", code):
        m = ASSIGN.match(part)
        if m:
            yield m.group(1), m.group(2)


def size_numbers(value):
    bare = STRING.sub('""', value)
    for m in NUMBER.finditer(bare):
        number = m.group(1)
        if float(number) in (0.0, 1.0):
            continue
        before = bare[:m.start()].rstrip()
        after = bare[m.end():].lstrip()
        if before.endswith(("*", "/")) or after.startswith("*"):
            continue
        yield number


def check(path):
    problems = []
    in_block_comment = False
    last_name = None
    for number, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = raw
        if in_block_comment:
            if "*/" not in line:
                continue
            line = line.split("*/", 1)[1]
            in_block_comment = False
        if "/*" in line and "*/" not in line.split("/*", 1)[1]:
            line = line.split("/*", 1)[0]
            in_block_comment = True
        code = REGEX.sub(' ""', strip_comment(line))
        if not code.strip():
            continue
        for s in STRING.finditer(code):
            if HEX_COLOR.match(s.group(0)[1:-1]):
                problems.append((number, f"colour literal {s.group(0)}"))
        if COLOR_CALL.search(code):
            problems.append((number, "colour literal " + COLOR_CALL.search(code).group(0) + "...)"))
        pieces = list(segments(code))
        if not pieces and last_name and CONTINUATION.match(code):
            pieces = [(last_name, code)]
        for name, value in pieces:
            last_name = name
            short = name.split(".")[-1]
            if COLOR_NAME.search(name):
                for s in STRING.finditer(value):
                    text = s.group(0)[1:-1]
                    # A colour name ("white", "transparent"), not a key (dados["status.Color"]).
                    if re.fullmatch(r"[A-Za-z]+", text) and not value[:s.start()].rstrip().endswith("["):
                        problems.append((number, f"colour literal {s.group(0)} in {name}"))
            if SIZE_NAME.match(short.lower()):
                for n in size_numbers(value):
                    problems.append((number, f"size literal {n} in {name}"))
    return problems


def main(args):
    files = [f for f in views(args) if f.name != THEME]
    found = 0
    for f in files:
        for number, what in check(f):
            print(f"{f}:{number}: {what} (take it from Tema)")
            found += 1
    if found:
        print(f"{found} literal(s) in views; name them in shell/Tema.qml", file=sys.stderr)
        return 1
    print(f"{len(files)} views without colour or size literals")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
