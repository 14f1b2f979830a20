#!/usr/bin/env python3
"""A small HTTP server on 127.0.0.1 for the download tests: serves ROOT (GET and HEAD with Content-Length),
prints its port on the first line, logs every request path to ROOT/.requests, and follows the rules in
ROOT/.rules, one a line:
  stall NAME BYTES        sends the full Content-Length but only BYTES of the body, then waits without end
  drop NAME BYTES         sends BYTES of the body, then closes the connection (a cut transfer)
  slow NAME MS            waits MS milliseconds between chunks of 1024 bytes
  nolength NAME           answers HEAD without a Content-Length
  size NAME BYTES         answers HEAD with a Content-Length of BYTES, whatever the file holds
  overlong NAME BYTES     answers GET with a Content-Length of BYTES and sends that many: the file, then filler
  unannounced NAME BYTES  answers GET without a Content-Length: the file, then filler up to BYTES, then closes
A name may have a rule for HEAD and one for GET; of several lines for the same, the last counts. The filler is generated as it is sent, so BYTES may be far
larger than memory; the sending ends when the client goes away.
"""
import http.server
import os
import socketserver
import sys
import time

root = os.path.abspath(sys.argv[1])


HEAD_RULES = ("size", "nolength")
BODY_RULES = ("stall", "drop", "slow", "overlong", "unannounced")


def rule(name, kinds):
    """The last rule line of NAME whose kind is one of KINDS, as its words, or None."""
    found = None
    try:
        with open(os.path.join(root, ".rules")) as f:
            for line in f:
                parts = line.split()
                if len(parts) >= 2 and parts[1] == name and parts[0] in kinds:
                    found = parts
    except OSError:
        pass
    return found


FILLER = bytes(range(256)) * 256  # 64 KiB


def send_stream(out, data, total):
    """Sends data, then filler, TOTAL bytes in all; quietly stops when the client has gone."""
    try:
        out.write(data[:total])
        sent = min(len(data), total)
        while sent < total:
            block = FILLER[: min(len(FILLER), total - sent)]
            out.write(block)
            sent += len(block)
        out.flush()
    except (BrokenPipeError, ConnectionResetError):
        pass


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    # The header and the body go out as separate writes: without this a small answer waits for the client's
    # delayed acknowledgement (40 ms), as no web server makes it wait.
    disable_nagle_algorithm = True

    def log_message(self, *args):
        pass

    def target(self):
        name = self.path.split("?", 1)[0].lstrip("/")
        with open(os.path.join(root, ".requests"), "a") as log:
            log.write(self.command + " " + name + "\n")
        path = os.path.normpath(os.path.join(root, name))
        if not path.startswith(root + os.sep) or not os.path.isfile(path):
            return name, None
        return name, path

    def missing(self):
        body = b"<html><body>Not Found</body></html>"
        self.send_response(404)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if self.command == "GET":
            self.wfile.write(body)

    def do_HEAD(self):
        name, path = self.target()
        if path is None:
            return self.missing()
        head = rule(name, HEAD_RULES)
        self.send_response(200)
        if head and head[0] == "size":
            self.send_header("Content-Length", head[2])
        elif not head:
            self.send_header("Content-Length", str(os.path.getsize(path)))
        self.end_headers()

    def do_GET(self):
        name, path = self.target()
        if path is None:
            return self.missing()
        with open(path, "rb") as f:
            data = f.read()
        body = rule(name, BODY_RULES)
        self.send_response(200)
        if body and body[0] == "overlong":
            total = int(body[2])
            self.send_header("Content-Length", str(total))
            self.end_headers()
            send_stream(self.wfile, data, total)
            self.close_connection = True
            return
        if body and body[0] == "unannounced":
            self.send_header("Connection", "close")
            self.end_headers()
            send_stream(self.wfile, data, int(body[2]))
            self.close_connection = True
            return
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        if body and body[0] in ("stall", "drop"):
            self.wfile.write(data[: int(body[2])])
            self.wfile.flush()
            if body[0] == "stall":
                while True:
                    time.sleep(1)
            self.close_connection = True
            return
        if body and body[0] == "slow":
            for at in range(0, len(data), 1024):
                self.wfile.write(data[at:at + 1024])
                self.wfile.flush()
                time.sleep(int(body[2]) / 1000.0)
            return
        self.wfile.write(data)


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


server = Server(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
