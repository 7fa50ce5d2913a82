#!/usr/bin/python3
"""Makes one language's manual page, a standalone HTML file, from the user's part of a
Markdown text: the lines between each "<!-- manual -->" and the "<!-- /manual -->" after
it. Run by the build, with the system's Python and its python3-markdown: the English page
from README.md, the German one from docs/manual.de.md.

    manual.py LANGUAGE SOURCE.md OUTPUT.html
"""

import html
import re
import sys

import markdown

TITLES = {"de": "Scrawlpad: Handbuch", "en": "Scrawlpad: manual"}
PART = re.compile(r"^<!-- manual -->\n(.*?)^<!-- /manual -->\n", re.DOTALL | re.MULTILINE)
STYLE = ("body { max-width: 46em; margin: 2em auto; padding: 0 1em; font-family: sans-serif; "
         "line-height: 1.45; } pre, code { font-family: monospace; } "
         "pre { background: #f3f4f6; padding: 0.6em 0.8em; overflow-x: auto; }")


def user_part(text):
    parts = PART.findall(text)
    if not parts:
        sys.exit("the source marks no part for the manual")
    return "\n".join(parts)


def page(language, body):
    return (f'<!DOCTYPE html>\n<html lang="{language}">\n<head>\n<meta charset="utf-8">\n'
            f"<title>{html.escape(TITLES[language])}</title>\n<style>{STYLE}</style>\n"
            f"</head>\n<body>\n{body}\n</body>\n</html>\n")


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in TITLES:
        sys.exit(__doc__)
    language, source, output = sys.argv[1:]
    with open(source, encoding="utf-8") as f:
        body = markdown.markdown(user_part(f.read()), extensions=["tables"])
    with open(output, "w", encoding="utf-8") as f:
        f.write(page(language, body))


if __name__ == "__main__":
    main()
