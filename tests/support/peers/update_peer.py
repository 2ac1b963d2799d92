#!/usr/bin/env python3
"""Local HTTPS peer of the application-update tests.

Listens on a free port of 127.0.0.1 with the test CA's server certificate,
prints "PORT <n>" and serves, below a mode prefix:

  /ok/getversao?projeto=P   the JSON file <dir>/P.json (basic auth checked)
  /nf/getversao             404
  /vazio/getversao          200 with an empty body
  /mudo/getversao           never answers: holds the connection until the
                            client gives up (what its time-out meets)
  /arquivos/NAME            the file <dir>/NAME (404 when missing)

Every request is appended to --log as one JSON line (path and whether the
Authorization header matched).

  update_peer.py --cert server.pem --key server.key --dir DIR --log FILE
                 --user U --password P
"""
import argparse
import base64
import json
import os
import ssl
import sys
import threading
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

from soap_peer import silenciar

ARGS = None
LOCK = threading.Lock()


class Handler(BaseHTTPRequestHandler):
    protocol_version = 'HTTP/1.1'

    def log_message(self, *a):
        pass

    def send(self, status, body=b'', ctype='application/json'):
        self.send_response(status)
        self.send_header('Content-Type', ctype)
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        expected = 'Basic ' + base64.b64encode(f'{ARGS.user}:{ARGS.password}'.encode()).decode()
        auth_ok = self.headers.get('Authorization') == expected
        with LOCK, open(ARGS.log, 'a') as f:
            f.write(json.dumps({'path': self.path, 'auth': auth_ok}) + '\n')
        parts = url.path.strip('/').split('/')
        mode = parts[0] if parts else ''
        if mode == 'arquivos' and len(parts) == 2:
            name = os.path.join(ARGS.dir, os.path.basename(parts[1]))
            if os.path.isfile(name):
                with open(name, 'rb') as f:
                    return self.send(200, f.read(), 'application/zip')
            return self.send(404)
        if len(parts) != 2 or parts[1] != 'getversao':
            return self.send(404)
        if mode == 'nf':
            return self.send(404)
        if mode == 'vazio':
            return self.send(200)
        if mode == 'mudo':
            return silenciar(self)
        if not auth_ok:
            return self.send(401)
        projeto = urllib.parse.parse_qs(url.query).get('projeto', [''])[0]
        name = os.path.join(ARGS.dir, os.path.basename(projeto) + '.json')
        if not os.path.isfile(name):
            return self.send(404)
        with open(name, 'rb') as f:
            return self.send(200, f.read())


def main():
    global ARGS
    p = argparse.ArgumentParser()
    p.add_argument('--cert', required=True)
    p.add_argument('--key', required=True)
    p.add_argument('--dir', required=True)
    p.add_argument('--log', required=True)
    p.add_argument('--user', required=True)
    p.add_argument('--password', required=True)
    ARGS = p.parse_args()
    server = ThreadingHTTPServer(('127.0.0.1', 0), Handler)
    server.daemon_threads = True
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.minimum_version = ssl.TLSVersion.TLSv1_2
    ctx.load_cert_chain(ARGS.cert, ARGS.key)
    server.socket = ctx.wrap_socket(server.socket, server_side=True)
    print(f'PORT {server.server_address[1]}', flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    sys.exit(main())
