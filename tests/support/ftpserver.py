#!/usr/bin/python3
"""An FTP server for the forum tests, on 127.0.0.1 at a free port (printed as "PORT n" once it listens).

Usage: ftpserver.py ROOT USER PASSWORD MODE [CERTFILE]
  normal  an ordinary server (pyftpdlib) with the account's login folder ROOT
  paths   NLST answers with path-like and malformed names beside one good announcement
  huge    NLST answers with 200,000 announcement names (several megabytes)
  drop    after the login, RNFR, DELE, STOR and NLST close the connection without an answer
  nodata  passive mode names a port where nothing listens: every data connection fails
  slow    an ordinary server that takes 300 ms over each NLST, DELE and RNFR
  tls     the server offers TLS (AUTH TLS) with the certificate CERTFILE, for the control connection only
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


base = TLS_FTPHandler if mode == "tls" else FTPHandler


class Handler(base):
    def pre_process_command(self, line, cmd, arg):
        with open(log_path, "a") as log:
            secure = " (TLS)" if getattr(self, "_ssl_established", False) else ""
            log.write(("PASS ***" + secure if cmd == "PASS" else line) + "\n")
        if mode == "drop" and self.authenticated and cmd in ("RNFR", "DELE", "STOR", "NLST"):
            self.close()
            return
        if mode == "slow" and cmd in ("NLST", "DELE", "RNFR"):
            time.sleep(0.3)
        return super().pre_process_command(line, cmd, arg)

    def ftp_PROT(self, line):
        # This pyftpdlib drops a protected data connection as it comes: the data stays in the clear, as a
        # client that only tries TLS accepts (the login and the commands are protected all the same).
        if mode == "tls":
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
if mode == "tls":
    Handler.certfile = cert
    Handler.tls_control_required = False
    Handler.tls_data_required = False
server = FTPServer(("127.0.0.1", 0), Handler)
print("PORT %d" % server.address[1], flush=True)
server.serve_forever(handle_exit=True)
