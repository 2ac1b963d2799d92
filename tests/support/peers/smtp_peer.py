#!/usr/bin/env python3
"""Local SMTP peer for the mail tests (aiosmtpd).

Listens on a free port of 127.0.0.1 with TLS (STARTTLS required, or implicit
TLS with --implicit), prints "PORT <n>" and writes each message it accepts to
--out as <n>.eml with a JSON line (sender, recipients, file) in --out/log.

  smtp_peer.py --cert server.pem --key server.key --out DIR [--implicit]
"""
import argparse
import json
import os
import socket
import ssl
import threading
import time

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import SMTP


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
    def __init__(self, handler, ctx, **kw):
        self.ctx = ctx
        super().__init__(handler, **kw)

    def factory(self):
        return SMTP(self.handler, tls_context=self.ctx, require_starttls=True)


def main():
    p = argparse.ArgumentParser()
    p.add_argument('--cert', required=True)
    p.add_argument('--key', required=True)
    p.add_argument('--out', required=True)
    p.add_argument('--implicit', action='store_true')
    a = p.parse_args()
    os.makedirs(a.out, exist_ok=True)
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.load_cert_chain(a.cert, a.key)
    port = free_port()
    if a.implicit:
        ctrl = Controller(Saver(a.out), hostname='127.0.0.1', port=port, ssl_context=ctx)
    else:
        ctrl = StartTlsController(Saver(a.out), ctx, hostname='127.0.0.1', port=port)
    ctrl.start()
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
