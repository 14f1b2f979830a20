#!/usr/bin/python3
"""An FTP server for the forum tests, on 127.0.0.1 at a free port (printed as "PORT n" once it listens).

Usage: ftpserver.py ROOT USER PASSWORD MODE [CERTFILE]
Every mode but "plain" offers TLS (AUTH TLS) with the certificate CERTFILE, for the control connection only.
  normal  an ordinary server (pyftpdlib) with the account's login folder ROOT
  plain   an ordinary server that offers no TLS at all
  paths   NLST answers with path-like and malformed names beside one good announcement
  huge    NLST answers with 200,000 announcement names (several megabytes)
  drop    after the login, RNFR, DELE, STOR and NLST close the connection without an answer
  nodata  passive mode names a port where nothing listens: every data connection fails
  slow    an ordinary server that takes 300 ms over each NLST, DELE and RNFR
  slowpost  an ordinary server whose answer to a finished upload comes 1.5 s after the file is there
  junk    NLST answers with 150 names the game does not show (not letters in the online name), then two good ones
  tls     the same as normal
Every command that reaches the server is written to ROOT/../ftp-commands.log, a password as "PASS ***" (as
"PASS *** (TLS)" when it came over TLS).
"""
import os
import socket
import sys
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer

root, user, password, mode = sys.argv[1:5]
cert = sys.argv[5] if len(sys.argv) > 5 else None
log_path = os.path.join(os.path.dirname(os.path.abspath(root)), "ftp-commands.log")

def closed_port():
    """A loopback port that was free a moment ago, so a connection to it is refused."""
    probe = socket.socket()
    probe.bind(("127.0.0.1", 0))
    port = probe.getsockname()[1]
    probe.close()
    return port


tls = mode != "plain"
base = TLS_FTPHandler if tls else FTPHandler


class Handler(base):
    def pre_process_command(self, line, cmd, arg):
        with open(log_path, "a") as log:
            secure = " (TLS)" if getattr(self, "_ssl_established", False) else ""
            log.write(("PASS ***" + secure if cmd == "PASS" else line) + "\n")
        if mode == "drop" and self.authenticated and cmd in ("RNFR", "DELE", "STOR", "NLST"):
            self.close()
            return
        self._last_command = cmd
        if mode == "slow" and cmd in ("NLST", "DELE", "RNFR"):
            time.sleep(0.3)
        return super().pre_process_command(line, cmd, arg)

    def respond(self, resp, logfun=None):
        if mode == "slowpost" and resp.startswith("226") and getattr(self, "_last_command", "") == "STOR":
            time.sleep(1.5)
        kwargs = {} if logfun is None else {"logfun": logfun}
        return super().respond(resp, **kwargs)

    def ftp_PROT(self, line):
        # This pyftpdlib drops a protected data connection as it comes: the data stays in the clear, as a
        # client that protects only its login and commands accepts.
        if tls:
            self.respond("536 Data protection is not offered.")
            return
        return super().ftp_PROT(line)

    def ftp_PASV(self, line):
        if mode == "nodata":
            port = closed_port()
            self.respond("227 Entering passive mode (127,0,0,1,%d,%d)." % (port // 256, port % 256))
            return
        return super().ftp_PASV(line)

    def ftp_EPSV(self, line):
        if mode == "nodata":
            self.respond("229 Entering extended passive mode (|||%d|)." % closed_port())
            return
        return super().ftp_EPSV(line)

    def ftp_NLST(self, path):
        if mode == "paths":
            names = ["../evil.tvh", "/etc/evil.tvh", "forum/10d0d0d2c54001XSub.tvh", "..\\10d0d0d3c54001XBack.tvh",
                     "10d0d0d4c54001X../up.tvh", "10d0d0d5c54001X\x1bcontrol.tvh", "10d0d0d1c54001XGood.tvh"]
        elif mode == "junk":
            names = ["10d0d0d%dc54001X%s%d.tvh" % (i % 200, junk, i)
                     for i in range(150) for junk in ["\u2215up", "\u00b7", "\u202eevil", "a\u00a0b", "\u2603"][i % 5:i % 5 + 1]]
            names += ["10d0d0d1c54001XGood.tvh", "10d0d0d2c54001X\u00c9lodie.tvh"]
        elif mode == "huge":
            names = ["10d0d%dd%dc54001XHost%d.tvh" % (i // 256 % 256, i % 256, i) for i in range(200000)]
        else:
            return super().ftp_NLST(path)
        self.push_dtp_data(("\r\n".join(names) + "\r\n").encode("utf8"), cmd="NLST")
        return path


authorizer = DummyAuthorizer()
authorizer.add_user(user, password, root, perm="elradfmw")
Handler.authorizer = authorizer
Handler.passive_ports = None
if tls:
    Handler.certfile = cert
    Handler.tls_control_required = False
    Handler.tls_data_required = False
server = FTPServer(("127.0.0.1", 0), Handler)
print("PORT %d" % server.address[1], flush=True)
server.serve_forever(handle_exit=True)
