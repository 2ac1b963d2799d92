#!/usr/bin/env python3
"""Local SMTP peer for the mail tests (aiosmtpd).

Listens on a free port of 127.0.0.1 with TLS (STARTTLS required, or implicit
TLS with --implicit), prints "PORT <n>" and writes each message it accepts to
--out as <n>.eml with a JSON line (sender, recipients, file) in --out/log.

  smtp_peer.py --cert server.pem --key server.key --out DIR [--implicit]
               [--auth USER:PASSWORD]   require that login (after TLS)
"""
import argparse
import errno
import json
import os
import socket
import ssl
import threading
import time

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import SMTP, AuthResult


class Saver:
    def __init__(self, out):
        self.out = out
        self.count = 0
        self.lock = threading.Lock()

    async def handle_DATA(self, server, session, envelope):
        with self.lock:
            self.count += 1
            name = os.path.join(self.out, '%d.eml' % self.count)
            with open(name, 'wb') as f:
                f.write(envelope.original_content or envelope.content)
            with open(os.path.join(self.out, 'log'), 'a') as f:
                f.write(json.dumps({'from': envelope.mail_from, 'to': envelope.rcpt_tos, 'file': name}) + '\n')
        return '250 OK'


def free_port():
    s = socket.socket()
    s.bind(('127.0.0.1', 0))
    port = s.getsockname()[1]
    s.close()
    return port


class StartTlsController(Controller):
    def __init__(self, handler, ctx, auth, **kw):
        self.ctx = ctx
        self.auth = auth
        super().__init__(handler, **kw)

    def factory(self):
        return SMTP(self.handler, tls_context=self.ctx, require_starttls=True, **self.auth)


def authenticator(expected):
    user, password = expected.split(':', 1)

    def check(server, session, envelope, mechanism, data):
        ok = data.login.decode() == user and data.password.decode() == password
        return AuthResult(success=ok)
    return check


def main():
    p = argparse.ArgumentParser()
    p.add_argument('--cert', required=True)
    p.add_argument('--key', required=True)
    p.add_argument('--out', required=True)
    p.add_argument('--implicit', action='store_true')
    p.add_argument('--auth')
    a = p.parse_args()
    os.makedirs(a.out, exist_ok=True)
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.load_cert_chain(a.cert, a.key)
    auth = {}
    if a.auth:
        # With implicit TLS the whole session is encrypted, but aiosmtpd only
        # counts STARTTLS for auth_require_tls.
        auth = {'authenticator': authenticator(a.auth), 'auth_required': True,
                'auth_require_tls': not a.implicit}
    # The controller answers once it is ready; a busy machine may take long, so
    # its wait is far longer than the default. The free port is chosen before
    # the server binds it, so another process may take it meanwhile: then
    # another one is tried.
    for tentativa in range(10):
        port = free_port()
        if a.implicit:
            ctrl = Controller(Saver(a.out), hostname='127.0.0.1', port=port, ssl_context=ctx, ready_timeout=60,
                              **auth)
        else:
            ctrl = StartTlsController(Saver(a.out), ctx, auth, hostname='127.0.0.1', port=port, ready_timeout=60)
        try:
            ctrl.start()
            break
        except OSError as e:
            if e.errno != errno.EADDRINUSE or tentativa == 9:
                raise
    print('PORT %d' % port, flush=True)
    try:
        while True:
            time.sleep(3600)
    except KeyboardInterrupt:
        pass
    finally:
        ctrl.stop()


if __name__ == '__main__':
    main()
