#!/usr/bin/env python3
"""Local HTTPS peer for the transport and SOAP tests.

Listens on a free port of 127.0.0.1, prints "PORT <n>" on its first line and
records every request (path, headers, body, client certificate subject) as one
JSON line in the --log file. Each path is answered by one handler from
HANDLERS; later services add their own handler there.

  soap_peer.py --cert server.pem --key server.key --ca ca.pem --log FILE
               [--no-client-cert | --optional-client-cert] [--tls10-only]
  soap_peer.py --proxy --log FILE      plain CONNECT proxy that records the
                                       Proxy-Authorization header it receives

With --schemas FOLDER (the official CT-e schemas) it also answers the CT-e
reception and status services under /ws/cte/ (see cte_sefaz.py):
  [--tpamb 1|2] [--sem-checagem]

It always answers the reform classification service (RT_DATA below) under
/api/v1/consultas/ and, with its test scenarios, under /rt/.

A time-out is met by a path that never answers (/ws/silent, the "silent"
behaviour of /rt/, "mudo" of the CT-e services): the peer reads the request and
holds the connection without a byte until the client closes it, so that the
client's limit alone ends the exchange, however busy the machine.
"""
import argparse
import json
import select
import socket
import ssl
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

LOG_LOCK = threading.Lock()
ARGS = None
SEFAZ = None

SOAP_OK = ('<?xml version="1.0" encoding="utf-8"?>'
           '<soap:Envelope xmlns:soap="http://www.w3.org/2003/05/soap-envelope">'
           '<soap:Body><cteResultMsg xmlns="http://www.portalfiscal.inf.br/cte/wsdl/CTeStatusServicoV4">'
           '<retConsStatServCTe xmlns="http://www.portalfiscal.inf.br/cte" versao="4.00">'
           '<tpAmb>2</tpAmb><verAplic>PEER</verAplic><cStat>107</cStat>'
           '<xMotivo>Servico em Operacao</xMotivo><cUF>35</cUF></retConsStatServCTe>'
           '</cteResultMsg></soap:Body></soap:Envelope>')

SOAP_FAULT = ('<?xml version="1.0" encoding="utf-8"?>'
              '<soap:Envelope xmlns:soap="http://www.w3.org/2003/05/soap-envelope"><soap:Body>'
              '<soap:Fault><soap:Code><soap:Value>soap:Receiver</soap:Value></soap:Code>'
              '<soap:Reason><soap:Text xml:lang="pt">Falha no servidor</soap:Text></soap:Reason>'
              '</soap:Fault></soap:Body></soap:Envelope>')


def reply(h, status, body, ctype='application/soap+xml; charset=utf-8', extra=()):
    data = body.encode('utf-8') if isinstance(body, str) else body
    h.send_response(status)
    h.send_header('Content-Type', ctype)
    h.send_header('Content-Length', str(len(data)))
    for k, v in extra:
        h.send_header(k, v)
    h.end_headers()
    h.wfile.write(data)


def ok(h):
    reply(h, 200, SOAP_OK)


def fault(h):
    reply(h, 500, SOAP_FAULT)


def empty(h):
    reply(h, 200, b'')


def not_xml(h):
    reply(h, 200, 'isto nao e xml', 'text/plain')


def trickle(h):
    # A live but slow reply: forty pieces a quarter of a second apart, ten
    # seconds in all, never silent for long (the test's limit is far longer
    # than a pause, and shorter than the whole).
    data = SOAP_OK.encode('utf-8')
    h.send_response(200)
    h.send_header('Content-Type', 'application/soap+xml; charset=utf-8')
    h.send_header('Content-Length', str(len(data)))
    h.end_headers()
    step = max(1, -(-len(data) // 40))
    for i in range(0, len(data), step):
        h.wfile.write(data[i:i + step])
        h.wfile.flush()
        time.sleep(0.25)


def drop(h):
    h.close_connection = True
    try:
        h.connection.shutdown(socket.SHUT_RDWR)
    except OSError:
        pass


def redirect(h):
    reply(h, 302, b'', 'text/html', [('Location', 'https://127.0.0.1:1/elsewhere')])


def redirect_here(h):
    port = h.server.server_address[1]
    reply(h, 302, b'', 'text/html', [('Location', 'https://127.0.0.1:%d/ws/ok' % port)])


def huge(h):
    # Claims nothing about its length and never stops: the client must cut it.
    h.send_response(200)
    h.send_header('Content-Type', 'application/soap+xml')
    h.end_headers()
    chunk = b'<a>' + b'x' * 65536 + b'</a>'
    try:
        for _ in range(100000):
            h.wfile.write(chunk)
    except OSError:
        pass
    h.close_connection = True


def many_headers(h):
    h.send_response(200)
    try:
        for i in range(100000):
            h.send_header('X-Filler-%d' % i, 'y' * 100)
            if i % 1000 == 0:
                h.flush_headers()
        h.end_headers()
    except OSError:
        pass
    h.close_connection = True


HANDLERS = {
    '/ws/ok': ok,
    '/ws/fault': fault,
    '/ws/empty': empty,
    '/ws/notxml': not_xml,
    '/ws/silent': lambda h: h.silenciar(),
    '/ws/trickle': trickle,
    '/ws/drop': drop,
    '/ws/redirect': redirect,
    '/ws/redirect-here': redirect_here,
    '/ws/huge': huge,
    '/ws/headers': many_headers,
    '/ws/cte/recepcao': lambda h: SEFAZ.recepcao(h, 'CTe'),
    '/ws/cte/recepcaoOS': lambda h: SEFAZ.recepcao(h, 'CTeOS'),
    '/ws/cte/status': lambda h: SEFAZ.status(h),
    '/ws/cte/evento': lambda h: SEFAZ.evento(h),
    '/ws/cte/consulta': lambda h: SEFAZ.consulta(h),
    '/ws/cte/distribuicao': lambda h: SEFAZ.distribuicao(h),
    '/ws/cte/recepcaolote': lambda h: SEFAZ.recepcao_lote(h),
    '/ws/cte/retrecepcao': lambda h: SEFAZ.ret_recepcao(h),
    '/ws/cad/consulta': lambda h: SEFAZ.cadastro(h),
    '/ws/cte/inutilizacao': lambda h: SEFAZ.inutilizacao(h),
}


# The tax authority's classification service: JSON arrays shaped like the
# official ones, members in mixed letter case, holding the public codes the
# tests and the README's first CT-e use (CST 000 with classification 000001,
# CST 200 with 200001 and 200002). Paths are
# /rt/<scenario>/api/v1/consultas/<resource>; the scenario "ok" serves every
# resource, "<resource>-<behaviour>" changes that one resource, and "auth401" /
# "auth403" refuse a request that came without a client certificate. The
# service's own path, /api/v1/consultas/<resource>, is the scenario "ok": the
# program's address setting names the peer as it names the real service.
RT_DATA = {
    'classTrib': [
        {'CST': '000', 'DescricaoCST': 'Tributação integral', 'IndIBSCBS': True, 'IndRedBC': False,
         'IndRedAliq': False, 'IndTransfCred': False, 'IndDif': False, 'IndAjusteCompet': False,
         'IndIBSCBSMono': False, 'IndCredPresIBSZFM': False, 'Publicacao': '2025-10-30',
         'InicioVigencia': '2026-01-01', 'FimVigencia': None,
         'classificacoesTributarias': [
             {'cClassTrib': '000001', 'CST': '999', 'DescricaoClassTrib': 'Situações tributadas integralmente',
              'pRedIBS': 0, 'pRedCBS': 0, 'IndTribRegular': False, 'IndNFe': True, 'IndCTe': True,
              'IndNovoDocumento': True, 'TipoAliquota': 'Padrão', 'Publicacao': '2025-10-30',
              'InicioVigencia': '2026-01-01', 'Link': 'https://exemplo.invalid/000001'}]},
        {'CST': '200', 'DescricaoCST': 'Alíquota reduzida', 'IndIBSCBS': True, 'IndRedBC': False,
         'IndRedAliq': True, 'Publicacao': '2025-10-30', 'InicioVigencia': '2026-01-01',
         'classificacoesTributarias': [
             {'cClassTrib': '200001', 'DescricaoClassTrib': 'Redução de 60%', 'pRedIBS': 60, 'pRedCBS': 60,
              'IndCTe': True, 'Anexo': 1},
             {'cClassTrib': '200002', 'DescricaoClassTrib': 'Redução de 30%', 'pRedIBS': 30, 'pRedCBS': 30,
              'IndCTe': False, 'Anexo': 2}]},
    ],
    'anexos': [
        {'NroAnexo': 1, 'CodNcmNbs': '01012100', 'TipoNomenclatura': 'NCM', 'tipoanexo': 'XXX',
         'DthIniVig': '2026-01-01', 'DescrAnexo': 'Anexo I', 'DescrItemAnexo': 'Cavalos reprodutores'},
        {'NroAnexo': 2, 'CodNcmNbs': '1.0101', 'TipoNomenclatura': 'NBS', 'DthIniVig': '2026-01-01',
         'NroItemAnexoLei': 7, 'DescrAnexo': 'Anexo II'},
    ],
    'credPresumido': [
        {'CodCredPres': 1, 'DescrCredPres': 'Aquisição de produtor rural', 'IndApropriaDFe': True,
         'IndIBS': True, 'IndCBS': True, 'DthIniVigIBS': '2026-01-01', 'CtrDthInc': '2025-11-01 10:00:00'},
    ],
    'indOper': [
        {'CodOperacao': '020101', 'NomeOperacao': 'Fornecimento de bem móvel', 'DthIniVig': '2026-01-01'},
        {'CodOperacao': '030101', 'NomeOperacao': 'Prestação de serviço de transporte', 'DthIniVig': '2026-01-01'},
        {'CodOperacao': '040101', 'NomeOperacao': 'Outras', 'DthIniVig': '2026-01-01'},
    ],
}


def rt_json(h, status, data, reason=None):
    body = json.dumps(data, ensure_ascii=False).encode('utf-8')
    if reason is None:
        h.send_response(status)
    else:
        h.send_response(status, reason)
    h.send_header('Content-Type', 'application/json; charset=utf-8')
    h.send_header('Content-Length', str(len(body)))
    h.end_headers()
    h.wfile.write(body)


def rt_behaviour(h, behaviour, resource):
    if behaviour == '500':
        rt_json(h, 500, {'erro': 'falha'}, 'Erro Interno Simulado')
    elif behaviour in ('400', '404', '401', '403'):
        rt_json(h, int(behaviour), {'erro': behaviour})
    elif behaviour == '302':
        reply(h, 302, b'', 'text/html', [('Location', 'https://127.0.0.1:1/api/v1/consultas/' + resource)])
    elif behaviour == 'drop':
        drop(h)
    elif behaviour == 'silent':
        h.silenciar()
    elif behaviour == 'empty':
        rt_json(h, 200, [])
    elif behaviour == 'huge':
        huge(h)
    elif behaviour == 'deep':
        body = b'[' * 100000 + b']' * 100000
        reply(h, 200, body, 'application/json')
    elif behaviour == 'wrongtype':
        rt_json(h, 200, [{'CST': '000', 'IndIBSCBS': {'sim': True}, 'classificacoesTributarias': 'nenhuma'}])
    elif behaviour == 'object':
        rt_json(h, 200, {'CST': '000'})
    elif behaviour == 'longcode':
        data = json.loads(json.dumps(RT_DATA[resource]))
        data[0]['classificacoesTributarias'][0]['cClassTrib'] = '0000011'
        rt_json(h, 200, data)
    else:
        rt_json(h, 200, RT_DATA[resource])


def rt_service(h, path, client):
    parts = path.split('/')
    # ['', 'rt', scenario, 'api', 'v1', 'consultas', resource]
    if len(parts) != 7 or parts[3:6] != ['api', 'v1', 'consultas'] or parts[6] not in RT_DATA:
        rt_json(h, 404, {'erro': 'sem servico'})
        return
    scenario, resource = parts[2], parts[6]
    if scenario in ('auth401', 'auth403') and not client:
        rt_json(h, int(scenario[4:]), {'erro': 'certificado'})
        return
    behaviour = ''
    if scenario.startswith(resource + '-'):
        behaviour = scenario[len(resource) + 1:]
    rt_behaviour(h, behaviour, resource)


def silenciar(h):
    """Never answers: reads until the client closes the connection (the other
    peers of the tests take it from here)."""
    h.close_connection = True
    try:
        h.connection.settimeout(None)
        while h.connection.recv(4096):
            pass
    except OSError:
        pass


def record(entry):
    with LOG_LOCK, open(ARGS.log, 'a', encoding='utf-8') as f:
        f.write(json.dumps(entry) + '\n')


class Handler(BaseHTTPRequestHandler):
    protocol_version = 'HTTP/1.1'

    def log_message(self, *a):
        pass

    def responder(self, status, body, ctype='application/soap+xml; charset=utf-8'):
        # The peer's own time on the request, for the benchmark to set apart.
        ms = '%.3f' % ((time.perf_counter() - self.inicio) * 1000)
        reply(self, status, body, ctype, [('X-Peer-Ms', ms)])

    def silenciar(self):
        silenciar(self)

    def registrar(self, entry):
        record(dict(entry, path=self.path))

    def handle_one(self):
        length = int(self.headers.get('Content-Length') or 0)
        body = self.rfile.read(min(length, 16 * 1024 * 1024)) if length else b''
        subject = ''
        try:
            cert = self.connection.getpeercert()
            if cert:
                subject = ', '.join('%s=%s' % kv for rdn in cert.get('subject', ()) for kv in rdn)
        except (AttributeError, ValueError):
            pass
        path = self.path.split('?', 1)[0]
        self.corpo = body
        self.inicio = time.perf_counter()
        record({'method': self.command, 'path': self.path, 'headers': [[k, v] for k, v in self.headers.items()],
                'body': body.decode('utf-8', 'replace'), 'client': subject})
        if path.startswith('/rt/'):
            rt_service(self, path, subject)
            return
        if path.startswith('/api/v1/consultas/'):
            rt_service(self, '/rt/ok' + path, subject)
            return
        HANDLERS.get(path, lambda h: reply(h, 404, 'sem servico', 'text/plain'))(self)

    do_POST = handle_one
    do_GET = handle_one


class ProxyHandler(BaseHTTPRequestHandler):
    protocol_version = 'HTTP/1.1'

    def log_message(self, *a):
        pass

    def do_CONNECT(self):
        record({'method': 'CONNECT', 'path': self.path,
                'proxy_authorization': self.headers.get('Proxy-Authorization', '')})
        host, port = self.path.rsplit(':', 1)
        try:
            upstream = socket.create_connection((host, int(port)), timeout=10)
        except OSError:
            self.send_error(502)
            return
        self.send_response(200, 'Connection established')
        self.end_headers()
        conns = [self.connection, upstream]
        try:
            while True:
                r, _, _ = select.select(conns, [], [], 10)
                if not r:
                    break
                for s in r:
                    data = s.recv(65536)
                    if not data:
                        return
                    (upstream if s is self.connection else self.connection).sendall(data)
        finally:
            upstream.close()
            self.close_connection = True


class TlsServer(ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, addr, handler, context):
        super().__init__(addr, handler)
        self.context = context

    def get_request(self):
        sock, addr = self.socket.accept()
        # Headers and body go out as separate writes; without this the body
        # waits for the client's delayed acknowledgement (about 40 ms).
        sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        # The handshake runs in the handler thread, so a client that fails it
        # cannot stall the others.
        return self.context.wrap_socket(sock, server_side=True, do_handshake_on_connect=False), addr

    def finish_request(self, request, client_address):
        try:
            request.do_handshake()
        except (ssl.SSLError, OSError):
            request.close()
            return
        super().finish_request(request, client_address)


def main():
    global ARGS
    p = argparse.ArgumentParser()
    p.add_argument('--cert')
    p.add_argument('--key')
    p.add_argument('--ca')
    p.add_argument('--log', required=True)
    p.add_argument('--no-client-cert', action='store_true')
    p.add_argument('--optional-client-cert', action='store_true')
    p.add_argument('--tls10-only', action='store_true')
    p.add_argument('--proxy', action='store_true')
    p.add_argument('--schemas')
    p.add_argument('--tpamb', default='1')
    p.add_argument('--sem-checagem', action='store_true')
    ARGS = p.parse_args()
    if ARGS.schemas:
        global SEFAZ
        import cte_sefaz
        SEFAZ = cte_sefaz.Sefaz(ARGS.schemas, ARGS.ca, ARGS.tpamb, not ARGS.sem_checagem, ARGS.log)
    if ARGS.proxy:
        server = ThreadingHTTPServer(('127.0.0.1', 0), ProxyHandler)
        server.daemon_threads = True
    else:
        ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        ctx.load_cert_chain(ARGS.cert, ARGS.key)
        if ARGS.tls10_only:
            ctx.set_ciphers('DEFAULT:@SECLEVEL=0')
            ctx.minimum_version = ssl.TLSVersion.TLSv1
            ctx.maximum_version = ssl.TLSVersion.TLSv1
        if not ARGS.no_client_cert:
            # Optional: the certificate is asked for, and a request without one
            # still reaches the handler (which may answer 401 or 403).
            ctx.verify_mode = ssl.CERT_OPTIONAL if ARGS.optional_client_cert else ssl.CERT_REQUIRED
            ctx.load_verify_locations(ARGS.ca)
        server = TlsServer(('127.0.0.1', 0), Handler, ctx)
    print('PORT %d' % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    main()
