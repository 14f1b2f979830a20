"""Reading the C++ sources as code: comments and literals blanked, the comments kept by line. Used by
scripts/check-rules and scripts/ownership."""
import re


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
