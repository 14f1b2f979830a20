"""Reading the C++ sources as code: comments and literals blanked, the comments kept by line. Used by
scripts/check-rules, scripts/include-figures and scripts/ownership."""
import re

# The lower modules: they reach the rules and the window (src/game, src/ui) only through state headers, the code
# headers, the table's surface and the calls header.
LOWER_DIRS = ("table", "prefs", "media", "online", "shell")
# The shell's wiring builds, starts, reports on and ends the whole program, puts it to sleep and greys it for a
# switch: it reaches every layer.
SHELL_WIRING = frozenset({"shell/main.cpp", "shell/entry.cpp", "shell/startup.cpp", "shell/shutdown.cpp",
                          "shell/diagnostic.cpp", "shell/tray.cpp", "shell/monochrome.cpp"})
# Headers of src/game that hold only codes and include nothing of the project.
CODE_HEADERS = frozenset({"game/seats.h", "game/cardcodes.h", "game/scoring/scoringtypes.h",
                          "game/scoring/skillnames.h"})


def strip_code(text):
    """The text with comments, string and character literals blanked (newlines kept), and the comments by line."""
    out, comments, i, n, line = [], {}, 0, len(text), 1
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            comments.setdefault(line, []).append(text[i + 2:j])
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            body = text[i:j]
            for k, part in enumerate(body.split("\n")):
                comments.setdefault(line + k, []).append(part)
            out.append(re.sub(r"[^\n]", " ", body))
            line += body.count("\n")
            i = j
        elif c == '"' or c == "'":
            raw = c == '"' and re.search(r'R$', "".join(out[-1:]))
            if raw:
                m = re.match(r'"([^(]*)\(', text[i:])
                end = text.find(")" + m.group(1) + '"', i) if m else -1
                j = n if end < 0 else end + len(m.group(1)) + 2
            else:
                j = i + 1
                while j < n and text[j] != c and text[j] != "\n":
                    j += 2 if text[j] == "\\" else 1
                j += 1
            body = text[i:j]
            out.append(c + re.sub(r"[^\n]", " ", body[1:-1]) + c if len(body) >= 2 else body)
            line += body.count("\n")
            i = j
        else:
            out.append(c)
            line += c == "\n"
            i += 1
    return "".join(out), comments


def body_of(code, start):
    """The text between the brace at or after start and its match."""
    i = code.index("{", start)
    depth = 0
    for j in range(i, len(code)):
        depth += {"{": 1, "}": -1}.get(code[j], 0)
        if depth == 0:
            return code[i + 1:j]
    return code[i + 1:]


def line_of(code, pos):
    return code.count("\n", 0, pos) + 1
