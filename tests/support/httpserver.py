#!/usr/bin/env python3
"""A small HTTP server on 127.0.0.1 for the download tests: serves ROOT (GET and HEAD with Content-Length),
prints its port on the first line, logs every request path to ROOT/.requests, and follows the rules in
ROOT/.rules, one a line:
  stall NAME BYTES   sends the full Content-Length but only BYTES of the body, then waits without end
  drop NAME BYTES    sends BYTES of the body, then closes the connection
  slow NAME MS       waits MS milliseconds between chunks of 1024 bytes
  nolength NAME      answers HEAD without a Content-Length
"""
import http.server
import os
import socketserver
import sys
import time

root = os.path.abspath(sys.argv[1])


def rules():
    found = {}
    try:
        with open(os.path.join(root, ".rules")) as f:
            for line in f:
                parts = line.split()
                if len(parts) >= 2:
                    found[parts[1]] = parts
    except OSError:
        pass
    return found


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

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
        rule = rules().get(name)
        self.send_response(200)
        if not (rule and rule[0] == "nolength"):
            self.send_header("Content-Length", str(os.path.getsize(path)))
        self.end_headers()

    def do_GET(self):
        name, path = self.target()
        if path is None:
            return self.missing()
        with open(path, "rb") as f:
            data = f.read()
        rule = rules().get(name)
        self.send_response(200)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        if rule and rule[0] in ("stall", "drop"):
            self.wfile.write(data[: int(rule[2])])
            self.wfile.flush()
            if rule[0] == "stall":
                while True:
                    time.sleep(1)
            self.close_connection = True
            return
        if rule and rule[0] == "slow":
            for at in range(0, len(data), 1024):
                self.wfile.write(data[at:at + 1024])
                self.wfile.flush()
                time.sleep(int(rule[2]) / 1000.0)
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
